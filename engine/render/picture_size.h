// engine/render/picture_size.h — the pixel size of a picture file, read from its header alone:
// an SVG's root element (width/height, else its viewBox) or a PNG's IHDR chunk. No decoding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

class AssetFiles;

struct PictureSize {
  float width = 0, height = 0;  // pixels
};

/// The size of an SVG document from its root <svg> element: width and height in px or unitless
/// (absolute units convert at 96 per inch); a missing or relative (%, em) one comes from the
/// viewBox, keeping its aspect. Nothing, with `error` set, when the size cannot be told.
std::optional<PictureSize> svg_size(std::string_view text, std::string& error);

/// The size of a PNG file from its header; nothing, with `error` set, when it is not a PNG.
std::optional<PictureSize> png_size(std::string_view bytes, std::string& error);

/// The bytes measure_picture() reads first: enough for a PNG header and for the prolog and root
/// element of every SVG the game draws.
inline constexpr size_t kPictureHeadBytes = 4096;

/// The size of the .svg or .png file at `file` of the asset tree, from its first bytes (the whole
/// file only when an SVG's root element does not end within them). Nothing, with `error` set,
/// when the file cannot be read ("cannot read the file") or measured ("cannot measure it: ...").
std::optional<PictureSize> measure_picture(const AssetFiles& files, std::string_view file, std::string& error);

}  // namespace tf
