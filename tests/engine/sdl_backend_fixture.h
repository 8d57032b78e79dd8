// The SDL backend's tests under SDL's window-less drivers (offscreen video, dummy audio), so they
// run on a machine without a display or a sound card: the test pictures and sounds, a picture
// read back pixel by pixel, draw lists, and the SDL events that touch, mouse and keys arrive as.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sdl/internal/damage.h"
#include "engine/platform/sdl/internal/picture_cache.h"
#include "engine/platform/sdl/internal/sdl_audio_device.h"
#include "engine/platform/sdl/internal/sdl_canvas.h"
#include "engine/platform/sdl/internal/sdl_events.h"
#include "engine/platform/sdl/internal/text_cache.h"
#include "engine/platform/sdl/internal/window_platform.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "temp_assets.h"

namespace tf::sdl_test {

using sdl::SdlAudioDevice;
using sdl::SdlWindowPlatform;

// ---- test files ----

/// A 40 × 40 picture in four colours: red top-left, blue top-right, green bottom-left, yellow
/// bottom-right, so that any flip or cut of it shows.
inline const char* kQuadrantsSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
    "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/>"
    "<rect x='20' y='0' width='20' height='20' fill='#0000ff'/>"
    "<rect x='0' y='20' width='20' height='20' fill='#00ff00'/>"
    "<rect x='20' y='20' width='20' height='20' fill='#ffff00'/>"
    "</svg>";
inline const char* kWhiteSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' fill='#ffffff'/></svg>";
inline const char* kWideSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40'><rect width='80' height='40' fill='#336699'/></svg>";

/// Sized in one unit and drawn in another, as drawing programs write them: rasterised 214 wide,
/// it comes out 215.
inline const char* kBoxedSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400' viewBox='0 0 512 512'>"
    "<rect width='512' height='512' fill='#f00'/></svg>";

inline std::string le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
inline std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

/// A mono 16-bit WAVE file of a quiet tone lasting `seconds`.
inline std::string tone_wav(double seconds, uint32_t rate = 22050) {
  uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
  std::string samples;
  for (uint32_t i = 0; i < frames; ++i) {
    auto s = static_cast<int16_t>(3000 * std::sin(i * 2 * M_PI * 440 / rate));
    samples += le16(static_cast<uint16_t>(s));
  }
  std::string fmt = le16(1) + le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16);
  std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(static_cast<uint32_t>(samples.size())) + samples;
  return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

#if defined(__SANITIZE_ADDRESS__)
#define TF_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TF_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef TF_ADDRESS_SANITIZER
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

/// Runs SDL on its window-less drivers for the rest of the test binary.
inline void use_windowless_drivers() {
  // The offscreen driver starts the system's GL libraries, whose own leaks would fail a sanitizer
  // build; there the dummy driver stands in (a software renderer, the same canvas code).
  setenv("SDL_VIDEODRIVER", kAddressSanitizer ? "dummy" : "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/// An asset tree with the label fonts, the test pictures and sounds.
class BackendAssets : public test::TempAssets {
 public:
  explicit BackendAssets(bool with_fonts = true) {
    if (with_fonts) {
      for (const char* font : {sdl::kRegularFontFile, sdl::kBoldFontFile}) {
        write(std::string("fonts/") + font, file_bytes(std::string(sdl::kSystemFontDir) + font));
      }
    }
    write("sprites/quadrants.svg", kQuadrantsSvg);
    write("sprites/white.svg", kWhiteSvg);
    write("sprites/wide.svg", kWideSvg);
    write("sprites/broken.svg", "<svg this is not");
    write("sprites/broken.png", "\x89PNG but no more");
    write("sounds/quarter.wav", tone_wav(0.25));
    write("sounds/broken.wav", "RIFF1234WAVEjunk");
    // A 4 × 4 magenta bitmap.
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255));
    std::filesystem::create_directories(root() + "/sprites");
    IMG_SavePNG(surface.get(), (root() + "/sprites/magenta.png").c_str());
  }
};

// ---- reading a picture back ----

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& file) {
    sdl::SurfacePtr loaded(IMG_Load(file.c_str()));
    if (loaded) surface_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Rgb at(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  /// Pixels in [x0, x1) × [y0, y1) for which `test` holds.
  template <class Test>
  int count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
    }
    return n;
  }

 private:
  sdl::SurfacePtr surface_;
};

inline bool near(Rgb c, Rgb want, int tolerance = 6) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

inline std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// ---- draw lists ----

inline DrawItem quad(const std::string& picture, Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Color color = Color::white()) {
  DrawItem item;
  item.kind = DrawItem::Kind::Quad;
  item.quad.picture = picture;
  item.quad.corners[0] = bl;
  item.quad.corners[1] = br;
  item.quad.corners[2] = tr;
  item.quad.corners[3] = tl;
  item.quad.color = color;
  item.quad.raster_width = (br - bl).length();
  item.quad.raster_height = (tl - bl).length();
  return item;
}

/// An upright quad over the box (x0, y0)-(x1, y1), y down.
inline DrawItem box(const std::string& picture, float x0, float y0, float x1, float y1, Color color = Color::white()) {
  return quad(picture, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}, color);
}

inline DrawItem label(const std::string& text, Vec2 min, Vec2 size, float px, TextAlign align) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text.text = text;
  item.text.box_min = min;
  item.text.box_size = size;
  item.text.font_px = px;
  item.text.color = Color::white();
  item.text.align = align;
  item.text.outline_px = 2;
  item.text.outline_color = {0, 0, 0, 1};
  return item;
}

inline const Rgb kBackground{51, 51, 51};
inline const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kMagenta{255, 0, 255};

/// One of everything the canvas draws, each in its own place on a 320 × 200 screen.
inline DrawList sample_list() {
  DrawList list;
  list.width = 320;
  list.height = 200;
  list.clear = {0.2f, 0.2f, 0.2f, 1};
  // A flat red square turned by 45°: a diamond around (50, 50) reaching 35 px along the axes.
  list.items.push_back(quad("", {50, 85}, {85, 50}, {50, 15}, {15, 50}, Color::red()));
  // A green bar drawn after it, over its right part.
  list.items.push_back(box("", 58, 42, 95, 58, Color::green()));
  // The four-colour picture upright, then mirrored left to right (the corners come mirrored).
  list.items.push_back(box("sprites/quadrants.svg", 110, 10, 150, 50));
  list.items.push_back(quad("sprites/quadrants.svg", {210, 50}, {170, 50}, {170, 10}, {210, 10}));
  // Filled half-way from the bottom: the lower half of the box shows the lower half of the picture.
  DrawItem up = quad("sprites/quadrants.svg", {230, 50}, {270, 50}, {270, 30}, {230, 30});
  up.quad.uv[2] = {1, 0.5f};
  up.quad.uv[3] = {0, 0.5f};
  up.quad.raster_height = 40;
  list.items.push_back(up);
  // Filled half-way from the left.
  DrawItem right = quad("sprites/quadrants.svg", {110, 110}, {130, 110}, {130, 70}, {110, 70});
  right.quad.uv[1] = {0.5f, 1};
  right.quad.uv[2] = {0.5f, 0};
  right.quad.raster_width = 40;
  list.items.push_back(right);
  // A white picture tinted orange, and a half-transparent flat white quad.
  list.items.push_back(box("sprites/white.svg", 170, 70, 210, 110, {1, 0.5f, 0, 1}));
  list.items.push_back(box("", 230, 70, 270, 110, {1, 1, 1, 0.5f}));
  // A bitmap stretched, and a picture that does not exist (twice).
  list.items.push_back(box("sprites/magenta.png", 10, 110, 50, 150));
  list.items.push_back(box("sprites/missing.svg", 60, 110, 100, 150));
  list.items.push_back(box("sprites/missing.svg", 60, 110, 100, 150));
  // A left-aligned label with an outline, in a box much wider than its text.
  list.items.push_back(label("Hello", {110, 130}, {200, 60}, 32, TextAlign::Left));
  return list;
}

// ---- touch, mouse and keys ----

inline SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

inline SDL_Event mouse_button(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

inline SDL_Event mouse_motion(Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

inline SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

inline SDL_Event of_type(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

inline SDL_Event window_event(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

inline std::string describe(const InputEvent& event) {
  auto at = [](Vec2 p) { return " " + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)); };
  return std::visit(
      [&](const auto& e) -> std::string {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, PointerPressed>) return "press " + std::to_string(e.finger) + at(e.pixel);
        if constexpr (std::is_same_v<T, PointerMoved>) return "move " + std::to_string(e.finger) + at(e.pixel);
        if constexpr (std::is_same_v<T, PointerReleased>) return "release " + std::to_string(e.finger) + at(e.pixel);
        if constexpr (std::is_same_v<T, BackKeyPressed>) return "back";
        if constexpr (std::is_same_v<T, ScreenResized>) {
          return "resized " + std::to_string(e.width) + "x" + std::to_string(e.height);
        }
        if constexpr (std::is_same_v<T, AppBackgrounded>) return e.in_background ? "background" : "foreground";
        if constexpr (std::is_same_v<T, QuitRequested>) return "quit";
        return "?";
      },
      event);
}

inline std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) out += (out.empty() ? "" : "; ") + describe(e);
  return out;
}

}  // namespace tf::sdl_test
