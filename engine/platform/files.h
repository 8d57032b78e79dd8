// engine/platform/files.h — how the engine reaches files.
// Everything above the platform opens, writes and moves files only through tf::FileSystem, so a test
// can count or fail file operations and a phone or browser build can put its own storage behind it.
// This header knows nothing of what the files hold (save data, assets) and nothing of SDL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tf {

/// The file operations the engine needs. Paths are plain strings ('/' separated); every call reports
/// failure through its result and never throws. After a failed call, last_error() says why.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  /// Reads the whole file at `path`. Empty optional when it is missing or cannot be read.
  virtual std::optional<std::string> read_file(const std::string& path) = 0;

  /// Replaces the file at `path` with `contents` so that a crash or power loss at any moment leaves
  /// either the old file or the new one, never a mix: writes a temporary file in the same folder,
  /// flushes it to the device, then renames it over `path`. Returns false on any failure; the
  /// temporary file is then removed and `path` is untouched. The folder must exist.
  virtual bool write_file_atomic(const std::string& path, std::string_view contents) = 0;

  /// Renames `from` to `to`, replacing `to` if it exists. Both must be in the same file system.
  virtual bool rename_file(const std::string& from, const std::string& to) = 0;

  /// Removes the file at `path`. False when it could not be removed (a missing file counts as a
  /// failure).
  virtual bool remove_file(const std::string& path) = 0;

  /// True when something (file or folder) exists at `path`.
  virtual bool exists(const std::string& path) = 0;

  /// Creates the folder `path` and any missing parents. True when it exists afterwards.
  virtual bool create_directories(const std::string& path) = 0;

  /// A short description of the last failure ("open /a/b: Permission denied"); empty when the
  /// implementation keeps none. Valid until the next call on this object.
  virtual std::string last_error() const = 0;
};

/// tf::FileSystem on the machine's own files (POSIX calls and std::filesystem).
class NativeFileSystem : public FileSystem {
 public:
  std::optional<std::string> read_file(const std::string& path) override;
  bool write_file_atomic(const std::string& path, std::string_view contents) override;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& path) override;
  bool exists(const std::string& path) override;
  bool create_directories(const std::string& path) override;
  std::string last_error() const override { return last_error_; }

 private:
  bool fail(const std::string& what, const std::string& path, int error_number);

  std::string last_error_;
};

/// The folder where a desktop build keeps `app_name`'s user data: $XDG_DATA_HOME/<app_name> when
/// that variable holds an absolute path, else ~/.local/share/<app_name>. The folder is not created.
/// Phone and browser builds pass their own folder (e.g. SDL's preference path) to the stores instead;
/// nothing else in the engine calls this.
std::string user_data_dir(const std::string& app_name);

}  // namespace tf
