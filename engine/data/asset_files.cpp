#include "engine/data/asset_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

namespace tf {
namespace fs = std::filesystem;

bool AssetFiles::is_safe(std::string_view p) {
  if (p.empty()) return true;  // the root itself
  if (p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string AssetFiles::full_path(std::string_view relative_path) const {
  if (!is_safe(relative_path)) return "";
  return relative_path.empty() ? root_ : root_ + "/" + std::string(relative_path);
}

std::string AssetFiles::file_to_open(std::string_view relative_path) const {
  std::string path = full_path(relative_path);
  std::error_code ec;
  // Only regular files: opening a FIFO or a device where an asset should be would hang or never end.
  if (path.empty() || !fs::is_regular_file(path, ec)) return "";
  if (open_listener_) open_listener_(relative_path);
  return path;
}

std::optional<std::string> AssetFiles::read(std::string_view relative_path) const {
  std::string path = file_to_open(relative_path);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Block by block into the string: through a string stream the bytes go one at a time, which for
  // the files a start reads is a good part of the browser's time to the first frame.
  std::string bytes;
  std::error_code ec;
  if (uintmax_t size = fs::file_size(path, ec); !ec) bytes.reserve(static_cast<size_t>(size));
  char block[16384];
  while (in.read(block, sizeof block), in.gcount() > 0) bytes.append(block, static_cast<size_t>(in.gcount()));
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::string> AssetFiles::read_head(std::string_view relative_path, size_t max_bytes) const {
  std::string path = file_to_open(relative_path);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(max_bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(max_bytes));
  if (in.bad()) return std::nullopt;
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

std::optional<std::string> AssetFiles::read_tail(std::string_view relative_path, size_t max_bytes) const {
  std::string path = file_to_open(relative_path);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  const std::streamoff start = size > static_cast<std::streamoff>(max_bytes) ? size - static_cast<std::streamoff>(max_bytes) : 0;
  if (!in.seekg(start)) return std::nullopt;
  std::string tail(static_cast<size_t>(size - start), '\0');
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  if (in.bad()) return std::nullopt;
  tail.resize(static_cast<size_t>(in.gcount()));
  return tail;
}

bool AssetFiles::exists(std::string_view relative_path) const {
  std::string path = full_path(relative_path);
  std::error_code ec;
  if (path.empty()) return false;
  const fs::file_status status = fs::status(path, ec);
  return fs::exists(status) && !fs::is_directory(status);
}

std::optional<FileStamp> AssetFiles::stamp(std::string_view relative_path) const {
  std::string path = full_path(relative_path);
  auto changed_ns = [](const struct stat& st) {
    return static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + static_cast<int64_t>(st.st_ctim.tv_nsec);
  };
  struct stat link {};
  if (path.empty() || ::lstat(path.c_str(), &link) != 0) return std::nullopt;
  struct stat st = link;
  if (S_ISLNK(link.st_mode) && ::stat(path.c_str(), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  // A link pointed at another file is a change too, though the file it now names may be old.
  return FileStamp{static_cast<uint64_t>(st.st_size), std::max(changed_ns(link), changed_ns(st))};
}

std::vector<std::string> AssetFiles::list(std::string_view folder) const {
  std::vector<std::string> out;
  std::string base = full_path(folder);
  std::error_code ec;
  if (base.empty() || !fs::is_directory(base, ec)) return out;
  // Names are made from the walk's own path (folder + the names walked), never by resolving links:
  // a tree whose subfolders are links to elsewhere lists as the tree it is, and every name it gives
  // reads back through full_path(). A link that leads back into a folder already walked is not
  // walked again (a loop would never end).
  const fs::path base_path(base);
  std::set<std::pair<uintmax_t, uintmax_t>> walked;  // (device, inode) of the folders walked
  auto first_visit = [&walked](const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return false;
    return walked.insert({static_cast<uintmax_t>(st.st_dev), static_cast<uintmax_t>(st.st_ino)}).second;
  };
  first_visit(base_path);
  const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
  for (auto it = fs::recursive_directory_iterator(
           base_path, fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code entry_ec;  // a broken link or an unreadable entry is skipped, not the end of the walk
    if (it->is_directory(entry_ec)) {
      if (!first_visit(it->path())) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(entry_ec)) continue;
    std::string rel = prefix + it->path().lexically_relative(base_path).generic_string();
    if (is_safe(rel)) out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tf
