// engine/render/picture_size_table.h — the pixel sizes of the sprite pictures, measured when the
// asset tree is built (tinyfarm-picture-sizes) and kept in one file beside them, so that a start
// learns them from one read instead of opening every picture (docs/art.md).
//
// The file, sprites/picture-sizes.txt, is text:
//   picture-sizes 1 <number of entries>
//   <bytes> <width> <height> <path under sprites/>          one line per picture, "\n" after each
// An entry is used only while it still describes the file: the file is as many bytes long as it
// says, and the file's status last changed no later than the table's did (see FileStamp). The
// build writes the table after the pictures and waits until the clock has moved past it, so any
// later write, rename or copy over a picture (even of a file of the same length, even one that
// keeps an older modification time) makes its entry stale. A table that does not parse whole is
// not used at all. Only the picture itself is compared, not the folders on the way to it: a link
// to a folder pointed elsewhere is not seen (the build never makes one).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/render/picture_size.h"

namespace tf {

struct PictureSizeEntry {
  std::string file;  // asset-relative path ("sprites/UI/star.svg")
  uint64_t bytes = 0;
  PictureSize size;
};

/// The table's text for `entries` (their files under sprites/), in the order given.
std::string format_picture_size_table(const std::vector<PictureSizeEntry>& entries);
/// The entries of a table's text, or nothing with `error` set when any of it is wrong or missing.
std::optional<std::vector<PictureSizeEntry>> parse_picture_size_table(std::string_view text, std::string& error);

class PictureSizeTable {
 public:
  /// Where the table lies in the asset tree.
  static constexpr std::string_view kFile = "sprites/picture-sizes.txt";

  /// What load() gives as the reason when the tree has no table.
  static constexpr std::string_view kNone = "there is none";

  enum class Lookup { Found, Absent, Stale };

  /// The table of `files`, or nothing with `why` set (kNone, or what is wrong: "line 3: ...").
  static std::optional<PictureSizeTable> load(const AssetFiles& files, std::string& why);

  /// The size of `file` when its entry still describes it (Found, `size` set); Absent when the
  /// table has no entry for it, Stale when the file is not what was measured (or is gone).
  Lookup find(const AssetFiles& files, std::string_view file, PictureSize& size) const;
  size_t size() const { return entries_.size(); }

 private:
  std::map<std::string, PictureSizeEntry, std::less<>> entries_;
  FileStamp stamp_;  // the table's own, taken before it was read
};

}  // namespace tf
