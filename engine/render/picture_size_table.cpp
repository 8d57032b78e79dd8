/*
 * Writes and reads the text table of picture sizes, and answers lookups only after checking an
 * entry against the picture's present stamp. load() stamps the table, parses every line and builds
 * the map, giving up at the first thing wrong, so a table is never half used.
 * format_picture_size_table() and parse_picture_size_table() must change together: one strips
 * kFolder from the paths and the other puts it back, and both rest on kMagic, kVersion and the
 * order of the fields.
 */
#include "engine/render/picture_size_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tf {
namespace {

constexpr std::string_view kMagic = "picture-sizes";
constexpr int kVersion = 1;
constexpr std::string_view kFolder = "sprites/";

std::optional<uint64_t> read_count(std::string_view s) {
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars takes no leading space or sign here and reports overflow through ec; the test of
  // end refuses trailing characters, as in "12x".
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// A positive finite number of pixels, the whole field (strtod needs a terminated copy).
std::optional<float> read_pixels(std::string_view s) {
  if (s.empty() || s.size() > 32) return std::nullopt;
  std::string copy(s);
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(v) || !(v > 0) || v > 1e9) return std::nullopt;
  return static_cast<float>(v);
}

std::string format_pixels(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));  // enough digits to read back the same float
  return text;
}

// Splits off the text before the next space; false when there is none.
bool next_field(std::string_view& line, std::string_view& field) {
  size_t space = line.find(' ');
  if (space == std::string_view::npos) return false;
  field = line.substr(0, space);
  line.remove_prefix(space + 1);
  return true;
}

std::optional<PictureSizeEntry> parse_entry(std::string_view line, std::string& error) {
  std::string_view bytes, width, height;
  // The path is whatever follows the third space, so it may itself hold spaces. Two spaces in a
  // row give an empty field, which read_count() or read_pixels() then refuses.
  if (!next_field(line, bytes) || !next_field(line, width) || !next_field(line, height) || line.empty()) {
    error = "expected <bytes> <width> <height> <path>";
    return std::nullopt;
  }
  PictureSizeEntry entry;
  auto count = read_count(bytes);
  auto w = read_pixels(width), h = read_pixels(height);
  if (!count) error = "bad byte length \"" + std::string(bytes) + "\"";
  else if (!w || !h) error = "bad size " + std::string(width) + "x" + std::string(height);
  else if (!AssetFiles::is_safe(line)) error = "bad path \"" + std::string(line) + "\"";
  // The message doubles as the failure flag, so error must be empty on entry; text left from an
  // earlier call would refuse a good entry.
  if (!error.empty()) return std::nullopt;
  entry.file = std::string(kFolder) + std::string(line);
  entry.bytes = *count;
  entry.size = {*w, *h};
  return entry;
}

}  // namespace

std::string format_picture_size_table(const std::vector<PictureSizeEntry>& entries) {
  std::string out = std::string(kMagic) + " " + std::to_string(kVersion) + " " + std::to_string(entries.size()) + "\n";
  for (const PictureSizeEntry& e : entries) {
    std::string_view path = e.file;
    if (path.substr(0, kFolder.size()) == kFolder) path.remove_prefix(kFolder.size());
    out += std::to_string(e.bytes) + " " + format_pixels(e.size.width) + " " + format_pixels(e.size.height) + " ";
    out += path;
    out += "\n";
  }
  return out;
}

std::optional<std::vector<PictureSizeEntry>> parse_picture_size_table(std::string_view text, std::string& error) {
  std::vector<PictureSizeEntry> entries;
  std::optional<uint64_t> expected;
  size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    size_t end = text.find('\n');
    // Every line, the last included, must end in a newline, so a file cut off within a line is
    // noticed.
    if (end == std::string_view::npos) {
      error = "line " + std::to_string(line_number) + ": cut short (no end of line)";
      return std::nullopt;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line_number == 1) {
      std::string_view magic, version;
      // read_count() runs last, on what the two fields leave of the line, so expected is set only
      // when the magic and version match.
      if (!next_field(line, magic) || !next_field(line, version) || magic != kMagic ||
          version != std::to_string(kVersion) || !(expected = read_count(line))) {
        error = "line 1: expected \"" + std::string(kMagic) + " " + std::to_string(kVersion) + " <entries>\"";
        return std::nullopt;
      }
      continue;
    }
    auto entry = parse_entry(line, error);
    if (!entry) {
      error = "line " + std::to_string(line_number) + ": " + error;
      return std::nullopt;
    }
    entries.push_back(std::move(*entry));
  }
  // Only empty text gets here without a count, since a bad first line has already returned.
  if (!expected) {
    error = "empty";
    return std::nullopt;
  }
  // Catches a table cut off exactly between two lines, which the newline test above cannot see.
  if (entries.size() != *expected) {
    error = std::to_string(entries.size()) + " entries where the first line says " + std::to_string(*expected);
    return std::nullopt;
  }
  return entries;
}

std::optional<PictureSizeTable> PictureSizeTable::load(const AssetFiles& files, std::string& why) {
  // The stamp first: were the table rewritten while it is read, its pictures are then compared
  // with the older time, which can only find more of them stale.
  auto stamp = files.stamp(kFile);
  auto text = stamp ? files.read(kFile) : std::nullopt;
  if (!text) {
    why = kNone;
    return std::nullopt;
  }
  auto entries = parse_picture_size_table(*text, why);
  if (!entries) return std::nullopt;
  PictureSizeTable table;
  table.stamp_ = *stamp;
  for (PictureSizeEntry& e : *entries) {
    // A copy of its own, because e is moved into the map while its name serves as the key, and the
    // message below needs it as well.
    std::string file = e.file;
    if (!table.entries_.emplace(file, std::move(e)).second) {
      why = "two entries for " + file;
      return std::nullopt;
    }
  }
  return table;
}

PictureSizeTable::Lookup PictureSizeTable::find(const AssetFiles& files, std::string_view file, PictureSize& size) const {
  auto it = entries_.find(file);
  if (it == entries_.end()) return Lookup::Absent;
  auto now = files.stamp(file);
  // Equal times still count as fresh: with the table stamped at 100, a picture changed at 100 is
  // Found and one changed at 101 is Stale. size is left untouched unless the result is Found.
  if (!now || now->bytes != it->second.bytes || now->changed_ns > stamp_.changed_ns) return Lookup::Stale;
  size = it->second.size;
  return Lookup::Found;
}

}  // namespace tf
