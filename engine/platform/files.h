// engine/platform/files.h — how the engine reaches files.
// Everything above the platform opens, writes and moves files only through tf::FileSystem, so a test
// can count or fail file operations and a phone or browser build can put its own storage behind it.
// This header knows nothing of what the files hold (save data, assets) and nothing of SDL.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

/// The file operations the engine needs. Paths are plain strings ('/' separated); every call reports
/// failure through its result and never throws. After a failed call, last_error() says why.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Reads the whole file at `path`. Empty optional when it is missing, cannot be read, or is not a
  /// regular file (a FIFO or device there must not hang the game).
  virtual std::optional<std::string> read_file(const std::string& path) = 0;

  /// Replaces the file at `path` with `contents` so that a crash or power loss at any moment leaves
  /// either the old file or the new one, never a mix: writes a temporary file in the same folder,
  /// flushes it to the device, then renames it over `path`. The temporary file is created anew and
  /// exclusively (whatever was left at its name, a stale file or a planted link, is removed first, and
  /// a link is never followed), so nothing outside the folder is ever written through it. Returns
  /// false on any failure; the temporary file is then removed and `path` is untouched. The folder
  /// must exist.
  virtual bool write_file_atomic(const std::string& path, std::string_view contents) = 0;

  /// Renames `from` to `to`, replacing `to` if it exists. Both must be in the same file system.
  virtual bool rename_file(const std::string& from, const std::string& to) = 0;

  /// Removes the file at `path`. False when it could not be removed (a missing file counts as a
  /// failure).
  virtual bool remove_file(const std::string& path) = 0;

  /// True when something (file or folder) exists at `path`.
  virtual bool exists(const std::string& path) = 0;

  /// Creates the folder `path` and any missing parents. True when it exists afterwards. When a link
  /// that leads nowhere stands in the way, last_error() names the link and where it points.
  virtual bool create_directories(const std::string& path) = 0;

  /// The names of the entries directly in `folder`, in no particular order; empty when it cannot
  /// be read.
  virtual std::vector<std::string> list_folder(const std::string& folder) = 0;

  /// What lock_folder() found.
  enum class FolderLock {
    Held,         // this process holds the folder, and may write in it
    HeldElsewhere,  // another holder has it (another copy of the program)
    Unwritable,   // it cannot be held or written (a read-only folder, no permission, ".lock" not a file)
  };
  /// Takes this process's hold on `folder` (which must exist) for as long as this object lives, so
  /// that a second copy of the program on the same folder can tell, and checks that the folder can
  /// be written. Unless Held, last_error() says why. The default takes nothing and says Held.
  virtual FolderLock lock_folder(const std::string& folder) {
    (void)folder;
    return FolderLock::Held;
  }

  /// A short description of the last failure ("open /a/b: Permission denied"); empty when the
  /// implementation keeps none. Valid until the next call on this object.
  virtual std::string last_error() const = 0;
};

/// tf::FileSystem on the machine's own files (POSIX calls and std::filesystem).
/// lock_folder() holds an exclusive advisory lock (flock) on "<folder>/.lock", released when the
/// object is destroyed or the process ends, however it ends.
class NativeFileSystem : public FileSystem {
 public:
  NativeFileSystem() = default;
  NativeFileSystem(const NativeFileSystem&) = delete;
  NativeFileSystem& operator=(const NativeFileSystem&) = delete;
  ~NativeFileSystem() override;
  std::optional<std::string> read_file(const std::string& path) override;
  bool write_file_atomic(const std::string& path, std::string_view contents) override;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& path) override;
  bool exists(const std::string& path) override;
  bool create_directories(const std::string& path) override;
  std::vector<std::string> list_folder(const std::string& folder) override;
  FolderLock lock_folder(const std::string& folder) override;
  std::string last_error() const override { return last_error_; }

 private:
  bool fail(const std::string& what, const std::string& path, int error_number);

  std::string last_error_;
  std::vector<int> locks_;  // open lock files
};

/// The folder where a desktop build keeps `app_name`'s user data: $XDG_DATA_HOME/<app_name> when
/// that variable holds an absolute path, else ~/.local/share/<app_name>. The folder is not created.
/// Phone and browser builds pass their own folder (e.g. SDL's preference path) to the stores instead;
/// nothing else in the engine calls this.
std::string user_data_dir(const std::string& app_name);

/// The folder where a desktop build keeps what `app_name` can make again (rasters of its pictures):
/// $XDG_CACHE_HOME/<app_name> when that variable holds an absolute path, else ~/.cache/<app_name>.
/// The folder is not created.
std::string user_cache_dir(const std::string& app_name);

}  // namespace tf
