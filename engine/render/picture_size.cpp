/*
 * Finds a picture's pixel size by scanning the start of its file. For an SVG, root_element()
 * passes over the prolog, read_tag() collects the root's attributes as views into the text, and
 * size_from_attributes() turns them into pixels; for a PNG, two fixed header fields are read.
 * measure_picture() picks between them by the file's ending, and reads a whole SVG only when a
 * full head gave no size. Failures travel as an empty optional with a message, which
 * measure_picture() puts in its own words.
 */
#include "engine/render/picture_size.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/data/asset_files.h"

namespace tf {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Parses a leading number; returns the rest in `rest`. strtod needs a terminated copy.
std::optional<float> leading_number(std::string_view s, std::string_view& rest) {
  std::string copy(s);
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  // No character consumed means there was no number. strtod also accepts "inf" and "nan" and gives
  // infinity on overflow; isfinite turns those away.
  if (end == copy.c_str() || !std::isfinite(v)) return std::nullopt;
  rest = s.substr(static_cast<size_t>(end - copy.c_str()));
  return static_cast<float>(v);
}

enum class Length { Absolute, Relative, Bad };

// A width/height attribute in pixels. Relative lengths (%, em, ex) say nothing of the pixel size.
Length parse_length(std::string_view text, float& px) {
  text = trim(text);
  std::string_view unit;
  // In "2em" no digit follows the e, so strtod does not take it for an exponent: it stops after
  // the 2 and leaves "em" as the unit.
  auto v = leading_number(text, unit);
  if (!v) return Length::Bad;
  unit = trim(unit);
  // Pixels per unit at 96 per inch: "72pt" gives 72 * 96 / 72 = 96 px. The match is
  // case-sensitive, so "PX" is Bad.
  static const std::map<std::string_view, float> kPerUnit = {
      {"", 1.f}, {"px", 1.f}, {"pt", 96.f / 72.f}, {"pc", 16.f}, {"in", 96.f}, {"cm", 96.f / 2.54f}, {"mm", 96.f / 25.4f}};
  if (unit == "%" || unit == "em" || unit == "ex") return Length::Relative;
  auto it = kPerUnit.find(unit);
  if (it == kPerUnit.end()) return Length::Bad;
  px = *v * it->second;
  // A zero or negative length is Bad, not Relative, so it fails the picture instead of falling
  // back to the viewBox.
  return px > 0 ? Length::Absolute : Length::Bad;
}

// "min-x min-y width height", separated by spaces and/or commas.
bool parse_view_box(std::string_view text, float& w, float& h) {
  float v[4];
  for (float& x : v) {
    while (!text.empty() && (is_space(text.front()) || text.front() == ',')) text.remove_prefix(1);
    // leading_number() takes its input by value, so writing the rest back into text simply moves
    // on to the next number.
    auto n = leading_number(text, text);
    if (!n) return false;
    x = *n;
  }
  // v[0] and v[1] are the origin, read only to get past them: "0 0 24 12" gives w = 24 and h = 12.
  w = v[2];
  h = v[3];
  return w > 0 && h > 0;
}

// Skips the prolog (XML declaration, comments, doctype) and returns the offset of the root
// element's '<', or npos.
size_t root_element(std::string_view s) {
  size_t at = 0;
  while ((at = s.find('<', at)) != std::string_view::npos) {
    std::string_view rest = s.substr(at);
    // Tested before "<!", which a comment also starts with; a comment may hold '>' and brackets
    // that the doctype scan would misread.
    if (rest.substr(0, 4) == "<!--") {
      size_t end = s.find("-->", at + 4);
      if (end == std::string_view::npos) return end;
      at = end + 3;
    } else if (rest.substr(0, 2) == "<?") {
      size_t end = s.find("?>", at + 2);
      if (end == std::string_view::npos) return end;
      at = end + 2;
    } else if (rest.substr(0, 2) == "<!") {
      // A doctype may carry an internal subset in brackets, with '>' inside it.
      int depth = 0;
      // In "<!DOCTYPE svg [<!ENTITY a 'b'>]>" the first '>' is met at depth 1 and passed over; the
      // last one, at depth 0, ends the doctype.
      size_t i = at + 2;
      for (; i < s.size(); ++i) {
        if (s[i] == '[') ++depth;
        else if (s[i] == ']') --depth;
        else if (s[i] == '>' && depth <= 0) break;
      }
      if (i >= s.size()) return std::string_view::npos;
      at = i + 1;
    } else {
      return at;
    }
  }
  return at;
}

// The attributes of the element starting at `s[0] == '<'`; false when the tag is malformed.
bool read_tag(std::string_view s, std::string_view& name, std::map<std::string_view, std::string_view>& attrs) {
  // The name and attributes are views into s, so its buffer must outlive them. Values are kept as
  // written, with no entity decoding.
  size_t i = 1;
  auto name_end = [&](char c) { return is_space(c) || c == '/' || c == '>'; };
  size_t start = i;
  while (i < s.size() && !name_end(s[i])) ++i;
  name = s.substr(start, i - start);
  while (true) {
    while (i < s.size() && is_space(s[i])) ++i;
    // Text that ends before the tag closes is a failure, never a partial result; for a full head
    // this is what makes measure_picture() read the whole file.
    if (i >= s.size()) return false;
    if (s[i] == '>' || s[i] == '/') return true;
    start = i;
    while (i < s.size() && s[i] != '=' && !is_space(s[i]) && s[i] != '>') ++i;
    std::string_view key = s.substr(start, i - start);
    while (i < s.size() && is_space(s[i])) ++i;
    if (i >= s.size() || s[i] != '=') return false;
    ++i;
    while (i < s.size() && is_space(s[i])) ++i;
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
    char quote = s[i++];
    size_t end = s.find(quote, i);
    if (end == std::string_view::npos) return false;
    attrs[key] = s.substr(i, end - i);
    i = end + 1;
  }
}

// width/height when both are absolute lengths; otherwise the viewBox fills in what is missing.
std::optional<PictureSize> size_from_attributes(const std::map<std::string_view, std::string_view>& attrs,
                                                std::string& error) {
  PictureSize size;
  // An absent attribute stays Relative, so it is filled in from the viewBox just like "100%".
  Length kinds[2] = {Length::Relative, Length::Relative};
  float* dims[2] = {&size.width, &size.height};
  const char* keys[2] = {"width", "height"};
  for (int i = 0; i < 2; ++i) {
    auto it = attrs.find(keys[i]);
    if (it == attrs.end()) continue;
    kinds[i] = parse_length(it->second, *dims[i]);
    if (kinds[i] == Length::Bad) {
      error = std::string("bad ") + keys[i] + " \"" + std::string(it->second) + "\"";
      return std::nullopt;
    }
  }
  if (kinds[0] == Length::Absolute && kinds[1] == Length::Absolute) return size;
  float vw = 0, vh = 0;
  auto vb = attrs.find("viewBox");
  if (vb == attrs.end()) {
    error = "no width and height and no viewBox";
    return std::nullopt;
  }
  if (!parse_view_box(vb->second, vw, vh)) {
    error = "bad viewBox \"" + std::string(vb->second) + "\"";
    return std::nullopt;
  }
  // The known side sets the scale: width 48 with viewBox "0 0 24 12" gives height 48 * 12 / 24 =
  // 24.
  if (kinds[0] == Length::Absolute) size.height = size.width * vh / vw;
  else if (kinds[1] == Length::Absolute) size.width = size.height * vw / vh;
  else size = {vw, vh};
  return size;
}

uint32_t big_endian_u32(std::string_view b, size_t at) {
  // Each byte goes through uint8_t first: where char is signed, a byte of 0x80 or more would
  // otherwise widen with its high bits set and spoil the sum.
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
         uint32_t(uint8_t(b[at + 3]));
}

}  // namespace

std::optional<PictureSize> svg_size(std::string_view text, std::string& error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t at = root_element(text);
  if (at == std::string_view::npos) {
    error = "no <svg> element";
    return std::nullopt;
  }
  std::string_view name;
  std::map<std::string_view, std::string_view> attrs;
  if (!read_tag(text.substr(at), name, attrs)) {
    error = "malformed <svg> tag";
    return std::nullopt;
  }
  // Accepts a namespace prefix, as in "x:svg"; the size test refuses a bare ":svg".
  if (name != "svg" && !(name.size() > 4 && name.substr(name.size() - 4) == ":svg")) {
    error = "the root element is <" + std::string(name) + ">, not <svg>";
    return std::nullopt;
  }
  return size_from_attributes(attrs, error);
}

std::optional<PictureSize> png_size(std::string_view b, std::string& error) {
  static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // 24 bytes cover the 8-byte signature, the chunk's length and type (4 each), then width at 16
  // and height at 20. The size test comes first, so the reads below stay in range.
  if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR") {
    error = "not a PNG file";
    return std::nullopt;
  }
  uint32_t w = big_endian_u32(b, 16), h = big_endian_u32(b, 20);
  if (w == 0 || h == 0) {
    error = "the PNG header gives a zero size";
    return std::nullopt;
  }
  return PictureSize{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<PictureSize> measure_picture(const AssetFiles& files, std::string_view file, std::string& error) {
  // The ending is compared case-sensitively, and any other name is read as a PNG.
  const bool svg = file.size() >= 4 && file.substr(file.size() - 4) == ".svg";
  auto bytes = files.read_head(file, kPictureHeadBytes);
  if (!bytes) {
    error = "cannot read the file";
    return std::nullopt;
  }
  std::string why;
  auto size = svg ? svg_size(*bytes, why) : png_size(*bytes, why);
  // A head shorter than the limit was already the whole file, so its failure stands. A full one
  // may have cut the root element off, so the SVG is measured again from all its bytes.
  if (!size && svg && bytes->size() == kPictureHeadBytes) {
    bytes = files.read(file);
    if (!bytes) {
      error = "cannot read the file";
      return std::nullopt;
    }
    why.clear();
    size = svg_size(*bytes, why);
  }
  if (!size) error = "cannot measure it: " + why;
  return size;
}

}  // namespace tf
