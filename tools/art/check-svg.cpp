// tinyfarm-check-svg: loads every sprite under a sprite tree the way the game does (SDL2_image's SVG
// loader) and fails on any sprite that the game could not show: one that does not load, renders fully
// transparent, lacks an explicit size or viewBox on its root, uses an SVG feature the loader ignores,
// or has a malformed sidecar. Optionally writes a contact sheet PNG of all sprites with their names.
//
// Usage: tinyfarm-check-svg SPRITE_DIR [--sheet FILE.png] [--cell PX] [--columns N]

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path root;
  // Without a value no contact sheet is drawn, and only the checks run.
  std::optional<fs::path> sheet;
  // Side of the square picture area in px; parse_args keeps it at 32 or more, which draw_cell
  // needs for its margins and labels.
  int cell = 200;
  int columns = 8;
};

struct Sprite {
  std::string name;  // path below the tree, without ".svg"
  // Kept after the checks, because the contact sheet renders the picture again at another size.
  std::string text;  // file contents
  // Both stay 0 when the sprite does not load, and draw_cell then leaves the picture out.
  int width = 0;     // natural size in px, as loaded
  int height = 0;
};

// Features that SDL2_image's SVG loader skips silently; a sprite that relies on one looks wrong in the
// game without any error, so the checker refuses them.
constexpr const char* kUnsupported[] = {"<text",  "<image", "<use",   "<filter", "<mask",
                                         "<clipPath", "clip-path", "<style", "<foreignObject", "<pattern"};

// Gives no value when the file cannot be opened, which differs from a file that is merely empty.
std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns an error text, or an empty string when the root <svg> element carries width, height (plain
// numbers or px) and a viewBox.
std::string check_root(const std::string& text) {
  std::smatch root;
  // Takes the first <svg> tag up to its closing bracket, so attributes of later elements cannot
  // stand in for missing ones on the root.
  if (!std::regex_search(text, root, std::regex("<svg\\b[^>]*>"))) return "no <svg> root element";
  const std::string tag = root.str();
  for (const char* attr : {"width", "height"}) {
    // The leading white space keeps "stroke-width" from counting as "width". Values such as 64 or
    // 64px match, while 100% or 4em do not, since they give no size in px.
    const std::regex number(std::string("\\s") + attr + "\\s*=\\s*[\"']\\s*[0-9.]+\\s*(px)?\\s*[\"']");
    if (!std::regex_search(tag, number)) return std::string("root has no explicit ") + attr + " in px";
  }
  if (!std::regex_search(tag, std::regex("\\sviewBox\\s*=")))
    return "root has no viewBox";
  return {};
}

// A plain text search over the whole file, so a mention inside an XML comment counts too. The
// first match in table order is reported.
std::string check_features(const std::string& text) {
  for (const char* feature : kUnsupported) {
    if (text.find(feature) != std::string::npos)
      return std::string("uses ") + feature + ", which the game's SVG loader does not render";
  }
  return {};
}

// For "cow.svg" the sidecar is "cow.sprite.json". It is optional, but once present it must be a
// JSON object holding only the known keys, so a misspelt key is reported and not ignored.
std::string check_sidecar(const fs::path& svg_path) {
  fs::path side = svg_path;
  side.replace_extension(".sprite.json");
  if (!fs::exists(side)) return {};
  const auto text = read_file(side);
  // With exceptions switched off, bad JSON comes back as a discarded value. A sidecar that cannot
  // be read is parsed as empty text and ends up the same way.
  const auto json = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return side.filename().string() + ": not a JSON object";
  for (const auto& item : json.items()) {
    const auto& value = item.value();
    if (item.key() == "pivot") {
      // The order matters: the type and the length are tested before the elements are read and
      // compared as numbers.
      const bool ok = value.is_array() && value.size() == 2 && value[0].is_number() &&
                      value[1].is_number() && value[0] >= 0.0 && value[0] <= 1.0 &&
                      value[1] >= 0.0 && value[1] <= 1.0;
      if (!ok) return side.filename().string() + ": pivot must be [x, y] with both in 0..1";
    } else if (item.key() == "ppu") {
      if (!value.is_number() || value <= 0.0) return side.filename().string() + ": ppu must be > 0";
    } else {
      return side.filename().string() + ": unknown key \"" + item.key() + "\"";
    }
  }
  return {};
}

// A width of 0 or less asks for the natural size. The caller owns the returned surface, which is
// null on failure. The stream reads directly from the text without copying it, so the text must
// live until loading is done.
SDL_Surface* load_svg(const std::string& text, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  // The 1 makes the loader close the stream itself, so this path must not close it again.
  if (width <= 0) return IMG_Load_RW(rw, 1);
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);  // does not close the stream
  SDL_RWclose(rw);
  return surface;
}

// Loads the SVG at its natural size and checks that something visible came out.
std::string check_render(Sprite& sprite) {
  SDL_Surface* raw = load_svg(sprite.text, 0, 0);
  if (raw == nullptr) return std::string("does not load: ") + IMG_GetError();
  // In this format the bytes are R, G, B, A on every platform, so the alpha of pixel x is at x * 4
  // + 3 whatever the loader produced.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the result is tested, so a failed conversion does not leak it.
  SDL_FreeSurface(raw);
  if (rgba == nullptr) return std::string("cannot convert: ") + SDL_GetError();
  // Stored before the transparency test, so a fully transparent sprite still shows its size on the
  // sheet.
  sprite.width = rgba->w;
  sprite.height = rgba->h;
  bool visible = false;
  for (int y = 0; y < rgba->h && !visible; ++y) {
    // Rows are found through the pitch, because a surface may have padding after its pixels. Both
    // loops stop at the first pixel that is not fully transparent.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w && !visible; ++x) visible = row[x * 4 + 3] != 0;
  }
  SDL_FreeSurface(rgba);
  return visible ? std::string() : std::string("renders fully transparent");
}

// --- contact sheet -----------------------------------------------------------------------------

// 5x7 glyphs, one byte per row, bit 4 = leftmost column. Letters are shown upper case.
struct Glyph {
  char c;
  std::uint8_t rows[7];
};
// The first row of 'A' is 14, binary 01110, which sets the three middle columns. The small 'x' has
// its own glyph for size labels such as 64x64.
constexpr Glyph kFont[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
    {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
    {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
    {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
    {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
    {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
    {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
    {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
    {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
    {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
    {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
    {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
    {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'/', {1, 1, 2, 4, 8, 16, 16}},      {'_', {0, 0, 0, 0, 0, 0, 31}},
    {'-', {0, 0, 0, 14, 0, 0, 0}},       {'.', {0, 0, 0, 0, 0, 12, 12}},
    {'x', {0, 0, 17, 10, 4, 10, 17}},
};

// SDL clips the rectangle to the surface, so drawing partly outside the sheet does no harm.
void fill(SDL_Surface* sheet, int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(sheet, &rect, colour);
}

void draw_text(SDL_Surface* sheet, int x, int y, const std::string& text, Uint32 colour) {
  for (char ch : text) {
    // Lower-case letters other than 'x' are mapped to the capitals that the font has.
    const char c = (ch >= 'a' && ch <= 'z' && ch != 'x') ? static_cast<char>(ch - 'a' + 'A') : ch;
    const auto* glyph = std::find_if(std::begin(kFont), std::end(kFont),
                                     [c](const Glyph& g) { return g.c == c; });
    if (glyph != std::end(kFont)) {
      // The mask 16 >> col tests bit 4 for the leftmost column and bit 0 for the rightmost.
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (glyph->rows[row] & (16 >> col)) fill(sheet, x + col, y + row, 1, 1, colour);
    }
    // Five columns and one of space. Characters without a glyph advance as well and leave a gap.
    x += 6;
  }
}

void draw_checker(SDL_Surface* sheet, int x0, int y0, int size) {
  const Uint32 light = SDL_MapRGB(sheet->format, 236, 236, 236);
  const Uint32 dark = SDL_MapRGB(sheet->format, 206, 206, 206);
  constexpr int kSquare = 16;
  // Both offsets are multiples of 16, so neighbouring squares alternate: (16, 0) is dark and (16,
  // 16) light. Squares at the edge are cut to fit; a cell of 200 ends with one 8 px wide.
  for (int y = 0; y < size; y += kSquare)
    for (int x = 0; x < size; x += kSquare)
      fill(sheet, x0 + x, y0 + y, std::min(kSquare, size - x), std::min(kSquare, size - y),
           ((x + y) / kSquare) % 2 ? dark : light);
}

void draw_cell(SDL_Surface* sheet, const Sprite& sprite, int x0, int y0, int cell, bool failed) {
  draw_checker(sheet, x0, y0, cell);
  if (sprite.width > 0 && sprite.height > 0) {
    // Leaves 4 px free on each side and keeps the proportions. A 100x50 sprite in a cell of 200
    // gets the smaller factor, 1.92, and is drawn at 192x96.
    const double scale = std::min(double(cell - 8) / sprite.width, double(cell - 8) / sprite.height);
    // At least 1 px, because a very narrow sprite could round down to 0, which load_svg would take
    // as a request for the natural size.
    const int w = std::max(1, int(sprite.width * scale));
    const int h = std::max(1, int(sprite.height * scale));
    if (SDL_Surface* image = load_svg(sprite.text, w, h)) {
      SDL_Rect dst{x0 + (cell - w) / 2, y0 + (cell - h) / 2, w, h};
      // Blending lets the checkerboard show through wherever the sprite is transparent.
      SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(image, nullptr, sheet, &dst);
      SDL_FreeSurface(image);
    }
  }
  const Uint32 ink = failed ? SDL_MapRGB(sheet->format, 200, 0, 0) : SDL_MapRGB(sheet->format, 40, 30, 20);
  std::string label = sprite.name;
  // Each character takes 6 px, so a cell of 200 holds 33. A longer name keeps its last 31
  // characters after "..", as the end of a path tells sprites apart best.
  const std::size_t max_chars = static_cast<std::size_t>(cell / 6);
  if (label.size() > max_chars) label = ".." + label.substr(label.size() - max_chars + 2);
  draw_text(sheet, x0 + 2, y0 + cell + 3, label, ink);
  draw_text(sheet, x0 + 2, y0 + cell + 13,
            std::to_string(sprite.width) + "x" + std::to_string(sprite.height), ink);
}

// The entries of failed match sprites by index. The sheet is filled row by row in the order of the
// list.
bool write_sheet(const fs::path& file, const std::vector<Sprite>& sprites,
                 const std::vector<bool>& failed, const Options& options) {
  constexpr int kLabel = 24;
  constexpr int kGap = 6;
  const int count = static_cast<int>(sprites.size());
  const int columns = std::max(1, std::min(options.columns, count));
  // Rounds up, so 17 sprites in 8 columns take 3 rows.
  const int rows = (count + columns - 1) / columns;
  const int pitch_x = options.cell + kGap;
  const int pitch_y = options.cell + kLabel + kGap;
  // The extra gap gives the right and bottom edges the same margin as the left and top.
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, columns * pitch_x + kGap),
                                                      std::max(1, rows * pitch_y + kGap), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (sheet == nullptr) return false;
  SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 255, 255, 255));
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // With the default sizes the sprite at index 9 is in column 1 of row 1, at x = 6 + 206 and y =
    // 6 + 230.
    draw_cell(sheet, sprites[index], kGap + (i % columns) * pitch_x, kGap + (i / columns) * pitch_y,
              options.cell, failed[index]);
  }
  const bool ok = IMG_SavePNG(sheet, file.string().c_str()) == 0;
  SDL_FreeSurface(sheet);
  return ok;
}

// --- main ----------------------------------------------------------------------------------------

std::optional<Options> parse_args(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that comes last without its value matches no branch and ends as a usage error.
    const bool has_value = i + 1 < argc;
    if (arg == "--sheet" && has_value) {
      options.sheet = argv[++i];
    } else if (arg == "--cell" && has_value) {
      // Text that is not a number is read as 0 and therefore becomes the minimum.
      options.cell = std::max(32, std::atoi(argv[++i]));
    } else if (arg == "--columns" && has_value) {
      options.columns = std::max(1, std::atoi(argv[++i]));
    } else if (!arg.empty() && arg[0] != '-' && options.root.empty()) {
      options.root = arg;
    } else {
      return std::nullopt;
    }
  }
  if (options.root.empty()) return std::nullopt;
  return options;
}

std::vector<fs::path> find_svgs(const fs::path& root) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting makes the messages and the sheet the same on
  // every run.
  std::sort(files.begin(), files.end());
  return files;
}

// Reports a single error, with the text and sidecar checks ahead of the rendering one.
std::string check_sprite(const fs::path& file, Sprite& sprite) {
  std::string error = check_root(sprite.text);
  if (error.empty()) error = check_features(sprite.text);
  if (error.empty()) error = check_sidecar(file);
  // Runs even after an earlier error, because it also fills in the sprite's size, which the sheet
  // needs to draw it.
  const std::string render_error = check_render(sprite);
  return error.empty() ? render_error : error;
}

}  // namespace

// Exits with 2 for wrong arguments and with 1 when a sprite fails, none is found or the sheet
// cannot be written.
int main(int argc, char** argv) {
  const auto options = parse_args(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s SPRITE_DIR [--sheet FILE.png] [--cell PX] [--columns N]\n", argv[0]);
    return 2;
  }
  if (!fs::is_directory(options->root)) {
    std::fprintf(stderr, "error: %s is not a directory\n", options->root.string().c_str());
    return 2;
  }
  std::vector<Sprite> sprites;
  std::vector<bool> failed;
  int failures = 0;
  for (const auto& file : find_svgs(options->root)) {
    Sprite sprite;
    // "animals/cow.svg" below the root becomes "animals/cow", with forward slashes on every
    // platform.
    sprite.name = fs::relative(file, options->root).replace_extension().generic_string();
    sprite.text = read_file(file).value_or("");
    const std::string error = check_sprite(file, sprite);
    if (!error.empty()) {
      std::fprintf(stderr, "FAIL %s: %s\n", file.string().c_str(), error.c_str());
      ++failures;
    }
    // Pushed for every sprite, good or bad, to stay in step with the list below.
    failed.push_back(!error.empty());
    sprites.push_back(std::move(sprite));
  }
  // An empty tree counts as a failure, so a wrong path cannot pass as a successful check.
  if (sprites.empty()) {
    std::fprintf(stderr, "error: no .svg files under %s\n", options->root.string().c_str());
    return 1;
  }
  // Failed sprites do not prevent the sheet; they appear on it with red labels.
  if (options->sheet && !write_sheet(*options->sheet, sprites, failed, *options)) {
    std::fprintf(stderr, "error: cannot write %s: %s\n", options->sheet->string().c_str(), IMG_GetError());
    return 1;
  }
  std::printf("%zu sprites checked, %d failed\n", sprites.size(), failures);
  return failures == 0 ? 0 : 1;
}
