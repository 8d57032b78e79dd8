// engine/data/asset_files.h — read-only access to the game's asset tree (scenes, templates,
// sprites, sounds, fonts) by paths relative to its root, with "/" as separator.
// Paths are checked: no absolute paths, no "..", so data can never reach outside the tree.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

/// What the file system says of a file without opening it.
struct FileStamp {
  uint64_t bytes = 0;
  /// When the file's content or its entry last changed (its status change time, the later of a
  /// link's and its file's), in nanoseconds since the epoch. Every write, rename, new hard link or
  /// change of its times or permissions moves it to the present, so no copy or tool can give a
  /// changed file an older one. As fine as the file system keeps it (a browser's package: whole
  /// seconds).
  int64_t changed_ns = 0;
};

class AssetFiles {
 public:
  /// `root` is a folder on disk (or in a browser's virtual file system).
  explicit AssetFiles(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  /// The whole file, or nothing when it is absent, unreadable or the path is not a safe relative path.
  std::optional<std::string> read(std::string_view relative_path) const;
  /// The first `max_bytes` of the file (all of it when shorter), under the same rules as read():
  /// for what a header says without reading a whole file.
  std::optional<std::string> read_head(std::string_view relative_path, size_t max_bytes) const;
  /// The last `max_bytes` of the file (all of it when shorter), under the same rules as read():
  /// for what a file's end says (an Ogg stream's length) without reading it whole.
  std::optional<std::string> read_tail(std::string_view relative_path, size_t max_bytes) const;
  /// True when a file, not a folder, is at the path: also a FIFO or a device, which read() refuses,
  /// so that data naming one finds it and the reading is what fails (with its own log line), as it
  /// does for a file whose bytes are damaged.
  bool exists(std::string_view relative_path) const;
  /// The size and change time of the regular file at the path, or nothing; the file is not opened.
  std::optional<FileStamp> stamp(std::string_view relative_path) const;
  /// The files (not folders) under `folder` and its subfolders, as relative paths, in name order.
  std::vector<std::string> list(std::string_view folder) const;
  /// The on-disk path of a relative path (for libraries that open files themselves), or "" if unsafe.
  std::string full_path(std::string_view relative_path) const;
  /// True for a relative path without "..", empty parts, backslashes or a leading "/".
  static bool is_safe(std::string_view relative_path);

  /// Called with the relative path of every file read(), read_head() or read_tail() opens, before
  /// it reads: for counting what a start opens. Empty by default.
  void set_open_listener(std::function<void(std::string_view)> listener) { open_listener_ = std::move(listener); }

 private:
  /// The on-disk path of a regular file at the path (told to the open listener), or "".
  std::string file_to_open(std::string_view relative_path) const;

  std::string root_;
  std::function<void(std::string_view)> open_listener_;
};

}  // namespace tf
