/*
 * Turns label text into textures and keeps them between frames, so an unchanged label is not
 * rendered anew each time. get() opens the font files on first use, picks fonts for the letters
 * and their outline, breaks the text into lines, draws them onto one surface and uploads it. Fonts
 * and labels carry the number of the frame that last used them. end_frame() drops old labels by
 * that number and then advances it, so it belongs after the frame's last get().
 */
#include "engine/platform/sdl/internal/text_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tf::sdl {

namespace {

// Clamping comes before scaling, so 1.2 gives 255 and not a wrapped byte; 0.5 scales to 127.5 and
// rounds to 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Red takes the top byte and alpha the lowest, so opaque red packs to 0xFF0000FF. A label's key
// holds its colours in this form.
uint32_t pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | a;
}

/// The whole file at `path` (a plain path, or one inside an app bundle), or nothing.
std::optional<std::string> load_file(const std::string& path) {
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) return std::nullopt;
  std::string bytes(static_cast<const char*>(data), size);
  SDL_free(data);
  return bytes;
}

/// The bytes of the font file at `path` when the font library can open them. Otherwise nothing,
/// with `why` saying what is wrong ("" when there is no such file).
std::optional<std::string> usable_font(const std::string& path, std::string& why) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    why = errno == ENOENT ? "" : std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  // A FIFO or a device would block the read or never end it.
  if (!S_ISREG(info.st_mode)) {
    why = "is not a regular file";
    return std::nullopt;
  }
  std::optional<std::string> bytes = load_file(path);
  if (!bytes) {
    why = "cannot be read: " + last_error();
    return std::nullopt;
  }
  if (bytes->empty()) {
    why = "is empty";
    return std::nullopt;
  }
  // A trial opening finds a damaged file while load_font_file() can still turn to the other copy.
  // The size of 16 serves the trial only; font() opens the bytes again at the size it needs.
  FontPtr probe(TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, 16));
  if (!probe) {
    why = "cannot be opened: " + last_error();
    return std::nullopt;
  }
  return bytes;
}

// A failed measurement counts as 0, like empty text, so layout_lines() treats such a line as
// fitting.
int text_width(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int aligned_x(TextAlign align, int space, int width) {
  switch (align) {
    case TextAlign::Left: return 0;
    case TextAlign::Right: return space - width;
    case TextAlign::Center: break;
  }
  return (space - width) / 2;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const AssetFiles& assets, Warn warn)
    : renderer_(renderer), assets_(assets), warn_(std::move(warn)) {
  ttf_ready_ = TTF_Init() == 0;
  if (!ttf_ready_) font_error_ = "the font library did not start: " + last_error();
}

// Fonts have to be closed while the library is still running, so the map is emptied before
// TTF_Quit. The quit is skipped when TTF_Init failed, since there is then no start to match.
TextCache::~TextCache() {
  labels_.clear();
  fonts_.clear();
  if (ttf_ready_) TTF_Quit();
}

// Looks in the assets first, then in the system's font folder. `bytes` is written only on success
// and `error` only when both places fail; using the system's copy succeeds with a warning.
bool TextCache::load_font_file(const char* file, std::string& bytes, std::string& error) {
  const std::string relative = std::string("fonts/") + file;
  std::string in_assets_problem;
  if (const std::string in_assets = assets_.full_path(relative); !in_assets.empty()) {
    if (auto data = usable_font(in_assets, in_assets_problem)) {
      bytes = std::move(*data);
      return true;
    }
  }
  // A damaged copy in the assets is treated as a missing one: the system's copy stands in.
  const std::string found = in_assets_problem.empty() ? "is not in the assets (" + assets_.root() + ")"
                                                      : "in the assets " + in_assets_problem;
  const std::string system = std::string(kSystemFontDir) + file;
  std::string system_problem;
  if (auto data = usable_font(system, system_problem)) {
    warn_("font " + relative + " " + found + "; using " + system);
    bytes = std::move(*data);
    return true;
  }
  error = "font " + relative + " " + found + ", and " + system +
          (system_problem.empty() ? " does not exist" : " " + system_problem);
  return false;
}

// The first call's outcome is kept, so later calls neither read the files again nor repeat the
// warnings. A missing regular font is fatal, a missing bold one is not.
bool TextCache::open_fonts(std::string& error) {
  if (fonts_ok_) {
    error = font_error_;
    return *fonts_ok_;
  }
  // Set before the attempt, so that each early return below leaves a failure for later calls to
  // find.
  fonts_ok_ = false;
  if (!ttf_ready_) {
    error = font_error_;
    return false;
  }
  if (!load_font_file(kRegularFontFile, regular_bytes_, font_error_)) {
    error = font_error_;
    return false;
  }
  std::string bold_error;
  if (!load_font_file(kBoldFontFile, bold_bytes_, bold_error)) {
    warn_(bold_error + "; bold labels use the regular font made bold");
    synthetic_bold_ = true;
  }
  fonts_ok_ = true;
  return true;
}

TTF_Font* TextCache::font(bool bold, int px, int outline) {
  FontKey key{bold, px, outline};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    // Only one font is closed to make room, and none if even the oldest was used in this frame;
    // the map then grows past the limit. This protects get(), which still holds the letters' font
    // while it asks for the outline's.
    if (fonts_.size() >= kMaxFonts) {
      auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
        return a.second.last_used < b.second.last_used;
      });
      // Labels keep their textures; only fonts of this frame must stay open.
      if (oldest->second.last_used < frame_) fonts_.erase(oldest);
    }
    const std::string& bytes = bold && !synthetic_bold_ ? bold_bytes_ : regular_bytes_;
    // SDL_RWFromConstMem does not copy, and the font goes on reading from this memory while it is
    // open. regular_bytes_ and bold_bytes_ must therefore stay unchanged as long as fonts_ holds
    // anything.
    FontPtr f(TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, px));
    if (!f) {
      warn_("font at " + std::to_string(px) + " px cannot be opened: " + last_error());
      return nullptr;
    }
    if (bold && synthetic_bold_) TTF_SetFontStyle(f.get(), TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f.get(), outline);
    it = fonts_.emplace(key, Font{std::move(f), 0}).first;
  }
  it->second.last_used = frame_;
  return it->second.font.get();
}

// Splits at line breaks first, then wraps each paragraph by measuring the line with the next word
// added. If "red barn" fits and "red barn door" does not, "red barn" is stored and "door" starts
// the next line. A wrap_width of 0 turns wrapping off.
std::vector<std::string> TextCache::layout_lines(TTF_Font* font, const std::string& text, int wrap_width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The comparison includes the end of the text, so a trailing break yields an empty last line:
  // "a\n" gives "a" and "". Empty text gives one empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    // Greedy wrapping at spaces; a word wider than the box stays whole on its own line.
    std::string line;
    size_t pos = 0;
    while (pos <= paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      if (space == std::string::npos) space = paragraph.size();
      std::string word = paragraph.substr(pos, space - pos);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && wrap_width > 0 && text_width(font, candidate) > wrap_width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      pos = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

SurfacePtr TextCache::render_block(const std::vector<std::string>& lines, TTF_Font* fill, TTF_Font* edge,
                                   SDL_Color fill_color, SDL_Color edge_color, int outline, TextAlign align) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, text_width(fill, line));
  // Text made up of empty lines alone has no width, and there is no surface to create for it.
  if (widest <= 0) return nullptr;
  int skip = TTF_FontLineSkip(fill);
  int width = widest + 2 * outline;
  // The last line adds its full height, the ones before it only the line skip. Three lines with a
  // skip of 20, a height of 24 and an outline of 2 give 2 * 20 + 24 + 4 = 68.
  int height = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(fill) + 2 * outline;
  SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) return nullptr;
  SDL_FillRect(block.get(), nullptr, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    int line_width = text_width(fill, lines[i]);
    int x = outline + aligned_x(align, widest, line_width);
    int y = static_cast<int>(i) * skip;
    // The first layer is copied, not blended: blending onto the empty block would darken the
    // letters' soft edges.
    if (edge) {
      SurfacePtr ring(TTF_RenderUTF8_Blended(edge, lines[i].c_str(), edge_color));
      if (ring) {
        SDL_SetSurfaceBlendMode(ring.get(), SDL_BLENDMODE_NONE);
        // The outline's image is larger than the letters by `outline` on each side, so it starts
        // that much further left and up. With an outline of 2, a left-aligned first line has its
        // ring at (0, 0) and its letters at (2, 2).
        SDL_Rect at{x - outline, y, ring->w, ring->h};
        SDL_BlitSurface(ring.get(), nullptr, block.get(), &at);
      }
    }
    SurfacePtr letters(TTF_RenderUTF8_Blended(fill, lines[i].c_str(), fill_color));
    if (!letters) continue;
    SDL_SetSurfaceBlendMode(letters.get(), edge ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_Rect at{x, y + outline, letters->w, letters->h};
    SDL_BlitSurface(letters.get(), nullptr, block.get(), &at);
  }
  return block;
}

std::optional<LabelTexture> TextCache::get(const DrawText& text) {
  if (text.text.empty()) return std::nullopt;
  std::string ignored;
  if (!open_fonts(ignored)) return std::nullopt;

  int px = std::clamp(static_cast<int>(std::lround(text.font_px)), 1, 1024);
  int outline = std::clamp(static_cast<int>(std::lround(text.outline_px)), 0, 64);
  // Rounded down, so a wrapped line cannot be wider than the box; a negative width becomes 0,
  // which means no wrapping.
  int wrap = std::max(0, static_cast<int>(std::floor(text.box_size.x)));
  // The letters are rendered opaque and the text's alpha stays out of the key.
  // SdlCanvas::draw_text() sets it on the texture, so a fading label keeps using one texture.
  SDL_Color fill_color{channel(text.color.r), channel(text.color.g), channel(text.color.b), 255};
  SDL_Color edge_color{channel(text.outline_color.r), channel(text.outline_color.g), channel(text.outline_color.b),
                       channel(text.outline_color.a)};
  // Without an outline its colour is stored as 0, so labels that differ only in an unseen colour
  // share an entry.
  LabelKey key{text.text, px, outline, text.bold, pack(fill_color.r, fill_color.g, fill_color.b, 255),
               outline > 0 ? pack(edge_color.r, edge_color.g, edge_color.b, edge_color.a) : 0, wrap};

  auto it = labels_.find(key);
  if (it == labels_.end()) {
    TTF_Font* fill = font(text.bold, px, 0);
    TTF_Font* edge = outline > 0 ? font(text.bold, px, outline) : nullptr;
    if (!fill || (outline > 0 && !edge)) return std::nullopt;
    SurfacePtr block = render_block(layout_lines(fill, text.text, wrap), fill, edge, fill_color, edge_color, outline,
                                    text.align);
    if (!block) return std::nullopt;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, block.get()));
    if (!texture) {
      warn_("label \"" + text.text + "\": no texture for it: " + last_error());
      return std::nullopt;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    Label label{std::move(texture), block->w, block->h, outline, 0};
    it = labels_.emplace(std::move(key), std::move(label)).first;
  }
  Label& label = it->second;
  label.last_used = frame_;
  return LabelTexture{label.texture.get(), label.width, label.height, label.outline};
}

void TextCache::end_frame() {
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (frame_ - it->second.last_used > kKeepFrames) {
      it = labels_.erase(it);
    } else {
      ++it;
    }
  }
  // A screen full of changing numbers can outrun the age limit: keep the newest kMaxLabels.
  if (labels_.size() > kMaxLabels) {
    // Sorting by last use puts the oldest first, and the loop erases just the surplus from that
    // end. The keys are copied because erasing from labels_ destroys the originals.
    std::vector<std::pair<uint64_t, LabelKey>> ages;
    for (const auto& [key, label] : labels_) ages.emplace_back(label.last_used, key);
    std::sort(ages.begin(), ages.end());
    for (size_t i = 0; i < ages.size() - kMaxLabels; ++i) labels_.erase(ages[i].second);
  }
  ++frame_;
}

size_t TextCache::trim() {
  // end_frame() has already advanced frame_, so labels drawn in the frame just finished have
  // last_used + 1 == frame_ and stay. Returns how many were dropped.
  return std::erase_if(labels_, [&](const auto& entry) { return entry.second.last_used + 1 < frame_; });
}

// Only the textures go. The open fonts and their bytes stay, so labels can be rendered again
// without reading files.
void TextCache::clear() { labels_.clear(); }

}  // namespace tf::sdl
