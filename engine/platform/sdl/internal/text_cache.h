// engine/platform/sdl/internal/text_cache.h — labels as textures, drawn by SDL2_ttf in the game's rounded
// font: lines split at line breaks and wrapped at spaces to the label's box, each line aligned in
// the block, an optional outline under the letters. A label's texture is kept per (text, size,
// colour, outline, weight, box width) and dropped when no frame has drawn it for a while; a label
// whose only change is its alpha (a fade) keeps its texture, the alpha is applied when it is drawn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/platform/draw_list.h"
#include "engine/platform/sdl/internal/picture_cache.h"
#include "engine/platform/sdl/internal/sdl_handles.h"

namespace tf::sdl {

/// The font files: looked up as "fonts/<file>" in the asset tree, then in the system's folder.
inline constexpr const char* kRegularFontFile = "Quicksand-Regular.ttf";
inline constexpr const char* kBoldFontFile = "Quicksand-Bold.ttf";
inline constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/quicksand/";

/// A label drawn into a texture.
struct LabelTexture {
  SDL_Texture* texture = nullptr;  // owned by the cache; valid until its next end_frame() or clear()
  int width = 0, height = 0;       // pixels, outline included
  int outline = 0;                 // pixels of outline around the letters on every side
};

class TextCache {
 public:
  static constexpr uint64_t kKeepFrames = 120;
  static constexpr size_t kMaxLabels = 512;
  static constexpr size_t kMaxFonts = 24;

  /// `renderer` and `assets` must outlive the cache.
  TextCache(SDL_Renderer* renderer, const AssetFiles& assets, Warn warn);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Reads the font files (once; later calls give the first answer). False with `error` naming
  /// the file when the regular font is missing or cannot be opened. A missing bold font falls back
  /// to the regular one drawn bold, with a log line.
  bool open_fonts(std::string& error);
  /// The texture of `text` (its box, colour alpha and position are the caller's), or nullopt when
  /// the text is empty or cannot be drawn (logged).
  std::optional<LabelTexture> get(const DrawText& text);
  /// Ends a drawn frame: drops labels unused for kKeepFrames frames and the oldest beyond kMaxLabels.
  void end_frame();
  /// Drops the labels the last drawn frame did not use (a label's sizes through a zoom): for a
  /// screen that rests, where no frame comes to age them. Returns how many went.
  size_t trim();
  /// Destroys every texture (the render device was lost).
  void clear();

  // ---- what tests read ----
  size_t label_count() const { return labels_.size(); }

 private:
  // text, pixel size, outline pixels, bold, fill RGB, outline RGBA, wrap width
  using LabelKey = std::tuple<std::string, int, int, bool, uint32_t, uint32_t, int>;
  using FontKey = std::tuple<bool, int, int>;  // bold, pixel size, outline pixels
  struct Label {
    TexturePtr texture;
    int width = 0, height = 0, outline = 0;
    uint64_t last_used = 0;
  };
  struct Font {
    FontPtr font;
    uint64_t last_used = 0;
  };

  bool load_font_file(const char* file, std::string& bytes, std::string& error);
  TTF_Font* font(bool bold, int px, int outline);
  SurfacePtr render_block(const std::vector<std::string>& lines, TTF_Font* fill, TTF_Font* edge, SDL_Color fill_color,
                          SDL_Color edge_color, int outline, TextAlign align);
  std::vector<std::string> layout_lines(TTF_Font* font, const std::string& text, int wrap_width);

  SDL_Renderer* renderer_;
  const AssetFiles& assets_;
  Warn warn_;
  bool ttf_ready_ = false;
  std::optional<bool> fonts_ok_;
  std::string font_error_;
  std::string regular_bytes_, bold_bytes_;  // the font files; the fonts read from them
  bool synthetic_bold_ = false;
  uint64_t frame_ = 1;
  std::map<FontKey, Font> fonts_;
  std::map<LabelKey, Label> labels_;
};

}  // namespace tf::sdl
