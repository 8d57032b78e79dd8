// The SDL backend under SDL's window-less drivers (offscreen video, dummy audio), so it runs on a
// machine without a display or a sound card: the window platform's life, frames that are skipped
// when nothing changed, the clock that stops in the background; the canvas drawn into a PNG and
// read back pixel by pixel; SVG rasters per size; the mixer device and its silent stand-in; and
// what touch, mouse and keys become.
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
#include <map>
#include <optional>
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
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/internal/text_cache.h"
#include "engine/platform/sdl/internal/window_platform.h"
#include "temp_assets.h"

namespace tf {
namespace {

using sdl::SdlAudioDevice;
using sdl::SdlWindowPlatform;

// ---- test files ----

/// A 40 × 40 picture in four colours: red top-left, blue top-right, green bottom-left, yellow
/// bottom-right, so that any flip or cut of it shows.
const char* kQuadrantsSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
    "<rect x='0' y='0' width='20' height='20' fill='#ff0000'/>"
    "<rect x='20' y='0' width='20' height='20' fill='#0000ff'/>"
    "<rect x='0' y='20' width='20' height='20' fill='#00ff00'/>"
    "<rect x='20' y='20' width='20' height='20' fill='#ffff00'/>"
    "</svg>";
const char* kWhiteSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'><rect width='16' height='16' fill='#ffffff'/></svg>";
const char* kWideSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='80' height='40'><rect width='80' height='40' fill='#336699'/></svg>";

/// Sized in one unit and drawn in another, as drawing programs write them: rasterised 214 wide,
/// it comes out 215.
const char* kBoxedSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='400' viewBox='0 0 512 512'>"
    "<rect width='512' height='512' fill='#f00'/></svg>";

std::string le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

/// A mono 16-bit WAVE file of a quiet tone lasting `seconds`.
std::string tone_wav(double seconds, uint32_t rate = 22050) {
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

std::string file_bytes(const std::string& path) {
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
void use_windowless_drivers() {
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

bool near(Rgb c, Rgb want, int tolerance = 6) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// ---- draw lists ----

DrawItem quad(const std::string& picture, Vec2 bl, Vec2 br, Vec2 tr, Vec2 tl, Color color = Color::white()) {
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
DrawItem box(const std::string& picture, float x0, float y0, float x1, float y1, Color color = Color::white()) {
  return quad(picture, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}, color);
}

DrawItem label(const std::string& text, Vec2 min, Vec2 size, float px, TextAlign align) {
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

const Rgb kBackground{51, 51, 51};
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kMagenta{255, 0, 255};

/// One of everything the canvas draws, each in its own place on a 320 × 200 screen.
DrawList sample_list() {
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

// ---- the canvas, drawn into a PNG ----

TEST(SdlCanvasPicture, DrawsEveryKindOfItemWhereAndHowTheListSays) {
  BackendAssets assets;
  Log log;
  // Kept after the test, so a person can look at it.
  std::string file =
      (std::filesystem::temp_directory_path() / ("tinyfarm-sdl-canvas-" + std::to_string(::getpid()) + ".png")).string();
  std::string error;
  ASSERT_TRUE(render_draw_list_to_png(sample_list(), assets.files(), file, error, &log)) << error;
  Picture png(file);
  ASSERT_TRUE(png.ok());
  ASSERT_EQ(png.width(), 320);
  ASSERT_EQ(png.height(), 200);

  struct Probe {
    const char* what;
    int x, y;
    Rgb want;
  };
  const Probe probes[] = {
      {"the diamond's middle", 50, 50, kRed},
      {"the diamond's top, not under the bar", 50, 25, kRed},
      {"the bar drawn over the diamond", 65, 50, kGreen},
      {"inside the diamond's bounds but outside the turned square", 22, 22, kBackground},
      {"inside the diamond's bounds but outside the turned square", 22, 78, kBackground},
      {"upright picture, top-left", 120, 20, kRed},
      {"upright picture, top-right", 140, 20, kBlue},
      {"upright picture, bottom-left", 120, 40, kGreen},
      {"upright picture, bottom-right", 140, 40, kYellow},
      {"mirrored picture, top-left", 180, 20, kBlue},
      {"mirrored picture, top-right", 200, 20, kRed},
      {"mirrored picture, bottom-left", 180, 40, kYellow},
      {"mirrored picture, bottom-right", 200, 40, kGreen},
      {"filled from the bottom: the empty upper half", 240, 20, kBackground},
      {"filled from the bottom: the empty upper half", 260, 25, kBackground},
      {"filled from the bottom: the top of the fill shows the picture's lower half", 240, 33, kGreen},
      {"filled from the bottom: lower right", 260, 45, kYellow},
      {"filled from the left: the fill's right edge is still the picture's left half", 127, 80, kRed},
      {"filled from the left: lower part", 115, 100, kGreen},
      {"filled from the left: the empty right half", 140, 90, kBackground},
      {"tinted white picture", 190, 90, {255, 128, 0}},
      {"half-transparent white over the background", 250, 90, {153, 153, 153}},
      {"stretched bitmap", 30, 130, kMagenta},
      {"missing picture: nothing drawn", 80, 130, kBackground},
      {"empty screen", 300, 30, kBackground},
  };
  for (const Probe& p : probes) {
    EXPECT_TRUE(near(png.at(p.x, p.y), p.want))
        << p.what << " at (" << p.x << "," << p.y << "): " << show(png.at(p.x, p.y)) << ", want " << show(p.want);
  }

  // The label: white letters with a black outline in the left part of its box, nothing beyond.
  auto white = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  auto black = [](Rgb c) { return c.r < 25 && c.g < 25 && c.b < 25; };
  EXPECT_GT(png.count(110, 130, 210, 190, white), 60) << "letters in the left half of the box";
  EXPECT_GT(png.count(105, 130, 210, 190, black), 60) << "outline around the letters";
  EXPECT_EQ(png.count(230, 128, 320, 200, white), 0) << "a left-aligned short word leaves the box's right part empty";
  EXPECT_EQ(png.count(100, 110, 320, 126, white), 0) << "nothing above the label's box";

  // The missing picture is named once, however often it is drawn.
  int lines = 0;
  for (const std::string& line : log.lines()) lines += line.find("sprites/missing.svg") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST(SdlCanvasPicture, CentredAndRightAlignedLabelsSitInTheirPlaceInTheBox) {
  BackendAssets assets;
  DrawList list;
  list.width = 300;
  list.height = 120;
  list.clear = {0, 0, 0.5f, 1};
  list.items.push_back(label("Hi", {0, 0}, {300, 60}, 28, TextAlign::Center));
  DrawItem right = label("Hi", {0, 60}, {300, 60}, 28, TextAlign::Right);
  right.text.valign = TextVAlign::Bottom;
  right.text.outline_px = 0;
  right.text.bold = true;
  list.items.push_back(right);
  std::string file = assets.root() + "/labels.png";
  std::string error;
  ASSERT_TRUE(render_draw_list_to_png(list, assets.files(), file, error)) << error;
  Picture png(file);
  ASSERT_TRUE(png.ok());
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  EXPECT_GT(png.count(120, 0, 180, 60, white), 20) << "centred letters in the middle";
  EXPECT_EQ(png.count(0, 0, 100, 60, white) + png.count(200, 0, 300, 60, white), 0) << "centred: sides empty";
  EXPECT_GT(png.count(240, 90, 300, 120, white), 20) << "right and bottom aligned letters in the lower right corner";
  EXPECT_EQ(png.count(0, 60, 200, 120, white) + png.count(200, 60, 300, 80, white), 0)
      << "right and bottom aligned: the rest of the box empty";
}

TEST(SdlCanvasPicture, LabelWiderThanItsBoxWrapsAtSpaces) {
  BackendAssets assets;
  DrawList list;
  list.width = 200;
  list.height = 120;
  list.clear = {0, 0, 0, 1};
  DrawItem sentence = label("Tap the big red apple", {40, 10}, {120, 100}, 20, TextAlign::Center);
  sentence.text.outline_px = 0;
  list.items.push_back(sentence);
  std::string file = assets.root() + "/wrapped.png";
  std::string error;
  ASSERT_TRUE(render_draw_list_to_png(list, assets.files(), file, error)) << error;
  Picture png(file);
  ASSERT_TRUE(png.ok());
  auto lit = [](Rgb c) { return c.r > 128; };
  EXPECT_EQ(png.count(0, 0, 38, 120, lit) + png.count(162, 0, 200, 120, lit), 0) << "no letters beside the box";
  // Two lines or more around the middle of the box: letters above and below its centre line.
  EXPECT_GT(png.count(40, 30, 160, 58, lit), 20);
  EXPECT_GT(png.count(40, 62, 160, 90, lit), 20);
}

TEST(SdlCanvasPicture, FailsClearlyForAnUnusableListOrFile) {
  BackendAssets assets;
  std::string error;
  DrawList empty;
  EXPECT_FALSE(render_draw_list_to_png(empty, assets.files(), assets.root() + "/a.png", error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;
  DrawList list;
  list.width = 8;
  list.height = 8;
  error.clear();
  EXPECT_FALSE(render_draw_list_to_png(list, assets.files(), assets.root() + "/no/such/folder/a.png", error));
  EXPECT_NE(error.find("no/such/folder/a.png"), std::string::npos) << error;
}

// ---- SVG rasters per size ----

class PictureCacheTest : public ::testing::Test {
 protected:
  PictureCacheTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get())),
        cache_(renderer_.get(), assets_.files(), [this](const std::string& line) { warnings_.push_back(line); }) {}

  static SDL_Point size(SDL_Texture* texture) {
    SDL_Point p{0, 0};
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &p.x, &p.y);
    return p;
  }

  BackendAssets assets_;
  sdl::SurfacePtr surface_;
  sdl::RendererPtr renderer_;
  std::vector<std::string> warnings_;
  sdl::PictureCache cache_;
};

TEST_F(PictureCacheTest, RasterisesAtTheSizeSeenAndKeepsItThroughSmallChanges) {
  SDL_Texture* first = cache_.get("sprites/quadrants.svg", 100, 100);
  ASSERT_NE(first, nullptr);
  EXPECT_GE(size(first).x, 100);
  EXPECT_LE(size(first).x, 125);
  // An animation that makes it a little larger or smaller keeps the same raster.
  EXPECT_EQ(cache_.get("sprites/quadrants.svg", 140, 140), first);
  EXPECT_EQ(cache_.get("sprites/quadrants.svg", 70, 70), first);
  // Shown four times larger (a window resize): a sharp new raster; the old one goes once unused.
  SDL_Texture* large = cache_.get("sprites/quadrants.svg", 400, 400);
  EXPECT_NE(large, first);
  EXPECT_GE(size(large).x, 400);
  EXPECT_EQ(cache_.texture_count(), 2u);
  // Seen at that one size for a while, it gets a raster of just that size (a software renderer
  // copies it one to one); the rasters no longer drawn go.
  // Pictures seen at sizes that the rasteriser rounds its own way settle once too: a step raster,
  // then one of their size, and no other.
  struct Seen {
    const char* svg;
    float width, height;
  };
  const Seen seen[] = {{kWideSvg, 301, 150.5f}, {kWideSvg, 333, 166.5f}, {kWideSvg, 389, 194.5f},
                       {kBoxedSvg, 213.33f, 213.33f}, {kQuadrantsSvg, 66.68f, 66.68f}};
  std::vector<std::vector<SDL_Texture*>> rasters(std::size(seen));
  for (size_t k = 0; k < std::size(seen); ++k) assets_.write("sprites/seen" + std::to_string(k) + ".svg", seen[k].svg);
  SDL_Texture* settled = nullptr;
  for (uint64_t i = 0; i <= sdl::PictureCache::kSettleFrames + sdl::PictureCache::kKeepFrames + 1; ++i) {
    SDL_Texture* drawn = cache_.get("sprites/quadrants.svg", 400, 400);
    for (size_t k = 0; k < std::size(seen); ++k) {
      SDL_Texture* t = cache_.get("sprites/seen" + std::to_string(k) + ".svg", seen[k].width, seen[k].height);
      if (rasters[k].empty() || rasters[k].back() != t) rasters[k].push_back(t);
    }
    if (i < sdl::PictureCache::kSettleFrames) {
      EXPECT_EQ(drawn, large);
    } else {
      if (!settled) settled = drawn;
      EXPECT_EQ(drawn, settled);
    }
    cache_.end_frame();
  }
  EXPECT_NE(settled, large);
  EXPECT_EQ(size(settled).x, 400);
  for (size_t k = 0; k < std::size(seen); ++k) {
    SCOPED_TRACE(seen[k].width);
    ASSERT_EQ(rasters[k].size(), 2u);
    EXPECT_NEAR(size(rasters[k].back()).x, seen[k].width, sdl::PictureCache::kCopySlack);
  }
  EXPECT_EQ(cache_.texture_count(), 1 + std::size(seen));
}

// One picture at two sizes in every frame (a carrot in its crate and in the animal's bubble): each
// size settles on one raster, and nothing is rasterised again frame after frame.
TEST_F(PictureCacheTest, PictureSeenAtTwoSizesInEveryFrameSettlesOnceForEach) {
  const float sizes[] = {100.004f, 75};
  std::vector<SDL_Texture*> seen[2];
  for (uint64_t frame = 0; frame < 4 * sdl::PictureCache::kSettleFrames; ++frame) {
    for (int k = 0; k < 2; ++k) {
      SDL_Texture* t = cache_.get("sprites/quadrants.svg", sizes[k], sizes[k]);
      if (seen[k].empty() || seen[k].back() != t) seen[k].push_back(t);
    }
    cache_.end_frame();
  }
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(sizes[k]);
    EXPECT_LE(seen[k].size(), 2u);
    EXPECT_NEAR(size(seen[k].back()).x, sizes[k], sdl::PictureCache::kCopySlack);
  }
}

TEST_F(PictureCacheTest, StretchedPictureIsSharpAlongBothSidesAndHugeOnesAreCapped) {
  // wide.svg is 2:1; drawn as a 100 × 100 square it needs 100 px of height, so 200 of width.
  cache_.get("sprites/wide.svg", 100, 100);
  SDL_Texture* stretched = cache_.get("sprites/wide.svg", 100, 100);
  EXPECT_GE(size(stretched).y, 100);
  SDL_Texture* huge = cache_.get("sprites/quadrants.svg", 10000, 10000);
  EXPECT_LE(size(huge).x, sdl::PictureCache::kMaxSide);
  EXPECT_GE(size(huge).x, sdl::PictureCache::kMaxSide * 4 / 5);
}

// The first bytes of a PNG file whose header gives `width` × `height` pixels (no pixels follow).
std::string png_header(uint32_t width, uint32_t height) {
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
  return b;
}

TEST_F(PictureCacheTest, BrokenOrMissingPictureIsNamedOnceAndDrawsNothing) {
  std::filesystem::create_directories(assets_.root() + "/sprites");
  std::ofstream(assets_.root() + "/sprites/huge.png", std::ios::binary) << png_header(20000, 20000);
  std::ofstream(assets_.root() + "/sprites/vast.png", std::ios::binary) << png_header(100000, 100000);
  std::ofstream(assets_.root() + "/sprites/tall.png", std::ios::binary) << png_header(4, 8193);
  std::ofstream(assets_.root() + "/sprites/at_limit.png", std::ios::binary) << png_header(8192, 8192);
  std::ofstream(assets_.root() + "/sprites/gif.png", std::ios::binary) << "GIF89a\x10\x00\x10\x00";
  std::vector<std::string> bad = {"sprites/broken.png", "sprites/nothing.svg", "sprites/nothing.png",
                                  "sprites/huge.png",   "sprites/vast.png",    "sprites/tall.png",
                                  "sprites/at_limit.png", "sprites/gif.png"};
  // SDL_image loses a few bytes on every malformed SVG it is given (once per file and run here),
  // which a sanitizer build would report as ours.
  if (!kAddressSanitizer) bad.push_back("sprites/broken.svg");
  for (int i = 0; i < 3; ++i) {
    for (const std::string& picture : bad) EXPECT_EQ(cache_.get(picture, 50, 50), nullptr) << picture;
  }
  ASSERT_EQ(warnings_.size(), bad.size());
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_NE(warnings_[i].find(bad[i]), std::string::npos) << warnings_[i];
  // Too large a bitmap is refused from its header, before any decoding; one at the limit is
  // decoded (and fails here only for want of pixels).
  const auto warning_of = [&](const std::string& picture) {
    return warnings_[std::find(bad.begin(), bad.end(), picture) - bad.begin()];
  };
  EXPECT_NE(warning_of("sprites/huge.png").find("20000 x 20000 pixels, over the 8192 a side"), std::string::npos);
  EXPECT_NE(warning_of("sprites/vast.png").find("100000 x 100000 pixels, over the 8192"), std::string::npos);
  EXPECT_NE(warning_of("sprites/tall.png").find("4 x 8193 pixels, over the 8192"), std::string::npos);
  EXPECT_NE(warning_of("sprites/at_limit.png").find("cannot be decoded"), std::string::npos);
  EXPECT_NE(warning_of("sprites/gif.png").find("not a PNG file"), std::string::npos);
  EXPECT_NE(cache_.get("sprites/magenta.png", 4, 4), nullptr) << "a picture of a sane size still decodes";
}

// Whatever size an SVG declares, its rasters are the size it is seen at, bounded on both sides.
TEST_F(PictureCacheTest, AnSvgIsNeverRasterisedAtTheSizeItDeclares) {
  struct Case {
    const char* what;
    const char* declared;  // width and height attributes
    float seen_w, seen_h;
  };
  const Case cases[] = {
      {"huge, seen edge-on", R"(width="100000" height="100000")", 0, 0},
      {"huge, seen small", R"(width="100000" height="100000")", 50, 50},
      {"tall, seen narrow", R"(width="10" height="100000")", 16, 0},
      {"tall, seen wide", R"(width="10" height="100000")", 3000, 3000},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "sprites/declared" + std::to_string(n++) + ".svg";
    std::ofstream(assets_.root() + "/" + name)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << c.declared
        << " viewBox=\"0 0 10 10\" preserveAspectRatio=\"none\"><rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
    SDL_Texture* raster = cache_.get(name, c.seen_w, c.seen_h);
    ASSERT_NE(raster, nullptr) << (warnings_.empty() ? "" : warnings_.back());
    EXPECT_LE(size(raster).x, std::max(sdl::raster_step(c.seen_w, sdl::PictureCache::kMaxSide), 16) +
                                  sdl::PictureCache::kCopySlack);
    EXPECT_LE(size(raster).y, sdl::PictureCache::kMaxSide);
  }
}

TEST_F(PictureCacheTest, LabelKeepsItsTextureThroughAFadeButNotAColourChange) {
  sdl::TextCache texts(renderer_.get(), assets_.files(), [](const std::string&) {});
  DrawText text = label("Well done", {0, 0}, {200, 50}, 24, TextAlign::Center).text;
  auto first = texts.get(text);
  ASSERT_TRUE(first);
  text.color.a = 0.3f;
  EXPECT_EQ(texts.get(text)->texture, first->texture);
  text.color = {1, 0, 0, 1};
  EXPECT_NE(texts.get(text)->texture, first->texture);
  EXPECT_EQ(texts.label_count(), 2u);
  for (uint64_t i = 0; i <= sdl::TextCache::kKeepFrames + 1; ++i) texts.end_frame();
  EXPECT_EQ(texts.label_count(), 0u);
}

// ---- the sound device ----

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { use_windowless_drivers(); }

  static int lines_with(const Log& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  BackendAssets assets_;
  Log log_;
};

TEST_F(SdlAudioTest, ClipsHaveTheirLengthAndVoicesPlayUntilTheyEnd) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent()) << "the dummy audio driver did not open";
  ASSERT_TRUE(device.clip_length("sounds/quarter.wav"));
  EXPECT_NEAR(*device.clip_length("sounds/quarter.wav"), 0.25f, 0.005f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(device.clip_length("sounds/missing.wav"));
    EXPECT_EQ(device.play("sounds/broken.wav", 1, false), 0u);
  }
  EXPECT_EQ(lines_with(log_, "sounds/missing.wav"), 1);
  EXPECT_EQ(lines_with(log_, "sounds/broken.wav"), 1);

  VoiceId once = device.play("sounds/quarter.wav", 1, false);
  VoiceId music = device.play("sounds/quarter.wav", 1, true);
  VoiceId stopped = device.play("sounds/quarter.wav", 1, false);
  ASSERT_NE(once, 0u);
  EXPECT_TRUE(device.is_playing(once));
  device.stop(stopped);
  EXPECT_FALSE(device.is_playing(stopped));
  SDL_Delay(600);  // the dummy driver consumes sound in real time
  EXPECT_FALSE(device.is_playing(once)) << "a one-shot ends with its clip";
  EXPECT_TRUE(device.is_playing(music)) << "a loop plays on";
  device.stop(music);
  EXPECT_FALSE(device.is_playing(music));
  device.stop(12345);  // unknown voices are ignored
}

TEST_F(SdlAudioTest, MasterVolumeReachesVoicesAlreadyPlayingAndLaterOnes) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  VoiceId music = device.play("sounds/quarter.wav", 0.8f, true);
  EXPECT_NEAR(*device.channel_volume(music), 0.8f, 0.01f);
  device.set_master_volume(0.5f);
  EXPECT_NEAR(*device.channel_volume(music), 0.4f, 0.01f);
  device.set_volume(music, 1);
  EXPECT_NEAR(*device.channel_volume(music), 0.5f, 0.01f);
  VoiceId later = device.play("sounds/quarter.wav", 0.6f, true);
  EXPECT_NEAR(*device.channel_volume(later), 0.3f, 0.01f);
  device.set_master_volume(0);
  EXPECT_NEAR(*device.channel_volume(music), 0.0f, 0.01f);
  EXPECT_TRUE(device.is_playing(music)) << "silenced is not stopped";
}

TEST_F(SdlAudioTest, GamePauseAndBackgroundPauseDoNotUndoEachOther) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  VoiceId voice = device.play("sounds/quarter.wav", 1, false);
  device.set_backgrounded(true);
  EXPECT_TRUE(device.channel_paused(voice));
  SDL_Delay(400);
  EXPECT_TRUE(device.is_playing(voice)) << "a paused voice does not run out";
  device.set_paused(true);
  device.set_backgrounded(false);
  EXPECT_TRUE(device.channel_paused(voice)) << "the game's own pause still holds";
  VoiceId during_pause = device.play("sounds/quarter.wav", 1, false);
  EXPECT_TRUE(device.channel_paused(during_pause)) << "a voice started while paused waits";
  device.set_paused(false);
  EXPECT_FALSE(device.channel_paused(voice));
  EXPECT_FALSE(device.channel_paused(during_pause));
}

TEST_F(SdlAudioTest, WhenEveryChannelSoundsTheOldestOneShotGivesWayNotTheMusic) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  VoiceId music = device.play("sounds/quarter.wav", 1, true);
  std::vector<VoiceId> shots;
  for (int i = 0; i < SdlAudioDevice::kChannels + 8; ++i) shots.push_back(device.play("sounds/quarter.wav", 1, false));
  EXPECT_TRUE(device.is_playing(music));
  for (size_t i = 0; i < shots.size(); ++i) {
    ASSERT_NE(shots[i], 0u);
    bool kept = i >= 9;  // one channel holds the music, so 31 shots sound: the last 31
    EXPECT_EQ(device.is_playing(shots[i]), kept) << "shot " << i;
  }
}

TEST_F(SdlAudioTest, WithoutASoundDeviceTheGameRunsSilentAndStillKeepsTime) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioDevice device(assets_.files(), log_);
  use_windowless_drivers();
  ASSERT_TRUE(device.silent());
  EXPECT_EQ(lines_with(log_, "no sound device"), 1);
  EXPECT_NEAR(*device.clip_length("sounds/quarter.wav"), 0.25f, 0.001f);
  EXPECT_FALSE(device.clip_length("sounds/missing.wav"));
  VoiceId once = device.play("sounds/quarter.wav", 1, false);
  VoiceId music = device.play("sounds/quarter.wav", 1, true);
  ASSERT_NE(once, 0u);
  device.advance(0.2f);
  EXPECT_TRUE(device.is_playing(once));
  device.set_paused(true);
  device.advance(1.0f);
  EXPECT_TRUE(device.is_playing(once)) << "paused time does not count";
  device.set_paused(false);
  device.advance(0.06f);
  EXPECT_FALSE(device.is_playing(once));
  EXPECT_TRUE(device.is_playing(music));
  EXPECT_EQ(lines_with(log_, "no sound device"), 1);
}

// ---- touch, mouse and keys ----

SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouse_button(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouse_motion(Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event key(SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event of_type(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event window_event(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = id;
  return e;
}

std::string describe(const InputEvent& event) {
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

std::string describe(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) out += (out.empty() ? "" : "; ") + describe(e);
  return out;
}

TEST(SdlEventTranslation, TouchMouseAndKeysOnAHighDensityScreen) {
  // A 640 × 360 window whose drawable is 1280 × 720 pixels.
  sdl::EventTranslator translator;
  translator.set_sizes(640, 360, 1280, 720);
  struct Case {
    const char* what;
    SDL_Event event;
    const char* want;
  };
  const Case cases[] = {
      {"finger down, normalised to the drawable", finger(SDL_FINGERDOWN, 1, 7, 0.5f, 0.25f), "press 7 640,180"},
      {"finger moves", finger(SDL_FINGERMOTION, 1, 7, 0.75f, 0.5f), "move 7 960,360"},
      {"finger up", finger(SDL_FINGERUP, 1, 7, 1, 1), "release 7 1280,720"},
      {"touch made up from the mouse", finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), ""},
      {"mouse press, window units to pixels", mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 100, 50),
       "press -1 200,100"},
      {"mouse release", mouse_button(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 101, 51), "release -1 202,102"},
      {"mouse motion", mouse_motion(0, 10, 20), "move -1 20,40"},
      {"mouse press made up from touch",
       mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 100, 50), ""},
      {"mouse motion made up from touch", mouse_motion(SDL_TOUCH_MOUSEID, 10, 20), ""},
      {"right button", mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 100, 50), ""},
      {"Escape", key(SDLK_ESCAPE), "back"},
      {"Android back key", key(SDLK_AC_BACK), "back"},
      {"a held key repeating", key(SDLK_ESCAPE, 1), ""},
      {"another key", key(SDLK_a), ""},
      {"the window closes", of_type(SDL_QUIT), "quit"},
  };
  for (const Case& c : cases) {
    std::vector<InputEvent> out;
    translator.translate(c.event, out);
    EXPECT_EQ(describe(out), c.want) << c.what;
  }
}

// ---- the window platform ----

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_windowless_drivers();
    SdlOptions options;
    options.title = "sdl backend test";
    options.width = 320;
    options.height = 240;
    std::string error;
    std::unique_ptr<Platform> made = create_sdl_platform(options, assets_.files(), log_, error);
    if (!made && (error.find("renderer") != std::string::npos || error.find("window") != std::string::npos)) {
      GTEST_SKIP() << "the offscreen video driver cannot make a window with a renderer here: " << error;
    }
    ASSERT_TRUE(made) << error;
    platform_.reset(static_cast<SdlWindowPlatform*>(made.release()));
    platform_->poll_events();  // what the driver says about the new window
  }

  std::vector<InputEvent> push_and_poll(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    return platform_->poll_events();
  }

  BackendAssets assets_;
  Log log_;
  std::unique_ptr<SdlWindowPlatform> platform_;
};

TEST_F(SdlWindowTest, OpensPresentsFramesAndQuitsCleanly) {
  EXPECT_EQ(platform_->screen_width(), 320);
  EXPECT_EQ(platform_->screen_height(), 240);
  DrawList list = sample_list();
  for (int i = 0; i < 3; ++i) {
    list.items[0].quad.corners[0].x += 1;
    platform_->present(list);
    platform_->wait_for_next_frame();
  }
  EXPECT_EQ(platform_->frames_drawn(), 3u);
  EXPECT_EQ(describe(push_and_poll({of_type(SDL_QUIT)})), "quit");
  EXPECT_TRUE(log_.contains("renderer")) << "the log names the renderer";
  platform_.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u) << "everything SDL started is shut down";
}

TEST_F(SdlWindowTest, UnchangedFrameIsNotDrawnAgainUnlessTheWindowNeedsIt) {
  DrawList list = sample_list();
  platform_->present(list);
  platform_->present(list);
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 1u);
  list.items.back().text.text = "Bye";
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 2u);
  push_and_poll({window_event(SDL_WINDOWEVENT_EXPOSED)});
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 3u) << "an exposed window is drawn again";
  // A still screen sleeps out its frames instead of spinning: five waits take at least four frames
  // (the first may find part of its frame gone already).
  platform_->wait_for_next_frame();
  double before = platform_->now();
  for (int i = 0; i < 5; ++i) platform_->wait_for_next_frame();
  EXPECT_GE(platform_->now() - before, 4 * SdlWindowPlatform::kFrameSeconds);
}

TEST_F(SdlWindowTest, PointerEventsKeepEveryFingerAndDropMadeUpMouseEvents) {
  // Finger 1 rests on the screen while finger 2 taps: both are reported, each with its id.
  std::vector<InputEvent> events = push_and_poll({
      finger(SDL_FINGERDOWN, 1, 1, 0.25f, 0.5f),
      mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 80, 120),
      finger(SDL_FINGERDOWN, 1, 2, 0.75f, 0.5f),
      finger(SDL_FINGERUP, 1, 2, 0.75f, 0.5f),
      finger(SDL_FINGERMOTION, 1, 1, 0.5f, 0.5f),
      mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20),
      key(SDLK_AC_BACK),
      key(SDLK_ESCAPE),
  });
  EXPECT_EQ(describe(events), "press 1 80,120; press 2 240,120; release 2 240,120; move 1 160,120; press -1 10,20; back; back");
}

TEST_F(SdlWindowTest, BackgroundStopsTheClockAndTheSoundAndNothingIsDrawn) {
  DrawList list = sample_list();
  platform_->present(list);
  EXPECT_EQ(describe(push_and_poll({of_type(SDL_APP_WILLENTERBACKGROUND), window_event(SDL_WINDOWEVENT_MINIMIZED)})),
            "background");
  EXPECT_TRUE(platform_->in_background());
  double paused_at = platform_->now();
  SDL_Delay(80);
  EXPECT_EQ(platform_->now(), paused_at);
  list.items.back().text.text = "Changed";
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 1u);
  VoiceId voice = platform_->audio().play("sounds/quarter.wav", 1, true);
  if (!platform_->sdl_audio().silent()) {
    EXPECT_TRUE(platform_->sdl_audio().channel_paused(voice));
  }

  EXPECT_EQ(describe(push_and_poll({of_type(SDL_APP_DIDENTERFOREGROUND)})), "foreground");
  EXPECT_LT(platform_->now() - paused_at, 0.04) << "the time in the background is left out";
  if (!platform_->sdl_audio().silent()) {
    EXPECT_FALSE(platform_->sdl_audio().channel_paused(voice));
  }
  platform_->present(list);
  EXPECT_EQ(platform_->frames_drawn(), 2u);
  // A desktop window minimised and restored is the same.
  EXPECT_EQ(describe(push_and_poll({window_event(SDL_WINDOWEVENT_MINIMIZED)})), "background");
  EXPECT_EQ(describe(push_and_poll({window_event(SDL_WINDOWEVENT_RESTORED)})), "foreground");
}

TEST_F(SdlWindowTest, ResizedWindowReportsItsNewDrawableSizeOnce) {
  SDL_SetWindowSize(platform_->window(), 400, 300);
  EXPECT_EQ(describe(platform_->poll_events()), "resized 400x300");
  EXPECT_EQ(platform_->screen_width(), 400);
  EXPECT_EQ(platform_->screen_height(), 300);
}

TEST(SdlWindowStart, NoDisplayFailsWithAMessageThatPointsToHeadless) {
  BackendAssets assets;
  Log log;
  // A driver that does not exist, and (on a machine without a display) no driver asked for, when
  // SDL would quietly fall back to its window-less one.
  std::vector<const char*> drivers = {"no-such-display"};
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) drivers.push_back(nullptr);
  for (const char* driver : drivers) {
    if (driver) {
      setenv("SDL_VIDEODRIVER", driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    std::string error;
    std::unique_ptr<Platform> platform = create_sdl_platform(SdlOptions{}, assets.files(), log, error);
    use_windowless_drivers();
    EXPECT_EQ(platform, nullptr) << (driver ? driver : "no driver asked for");
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }
}

// A label font that is missing from the assets or damaged there: the system's copy stands in, and
// the log says which file and why. The window starts either way.
TEST(SdlWindowStart, AFontMissingOrDamagedInTheAssetsFallsBackToTheSystemFontAndSaysSo) {
  use_windowless_drivers();
  struct Case {
    const char* what;
    void (*lay)(const std::string& font_file);
    const char* says;
  };
  const Case cases[] = {
      {"missing", [](const std::string&) {}, "is not in the assets"},
      {"empty", [](const std::string& f) { std::ofstream(f, std::ios::binary); }, "in the assets is empty"},
      {"garbage", [](const std::string& f) { std::ofstream(f, std::ios::binary) << std::string("\0\1\0\0 not a font", 16); },
       "in the assets cannot be opened"},
      {"a FIFO", [](const std::string& f) { ::mkfifo(f.c_str(), 0644); }, "in the assets is not a regular file"},
      {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }, "in the assets is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BackendAssets assets(/*with_fonts=*/false);
    std::filesystem::create_directories(assets.root() + "/fonts");
    for (const char* font : {sdl::kRegularFontFile, sdl::kBoldFontFile}) c.lay(assets.root() + "/fonts/" + font);
    Log log;
    std::string error;
    std::unique_ptr<Platform> platform = create_sdl_platform(SdlOptions{"t", 64, 64}, assets.files(), log, error);
    if (!platform && error.find("renderer") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_TRUE(platform) << error;
    for (const char* font : {sdl::kRegularFontFile, sdl::kBoldFontFile}) {
      const std::string head = std::string("font fonts/") + font + " " + c.says;
      const auto line = std::find_if(log.lines().begin(), log.lines().end(),
                                     [&](const std::string& l) { return l.find(head) != std::string::npos; });
      ASSERT_NE(line, log.lines().end()) << head;
      EXPECT_NE(line->find(std::string("; using ") + sdl::kSystemFontDir + font), std::string::npos) << *line;
    }
  }
}

// A window left to choose how it draws finds out at most once on a machine: the second start takes
// the first one's answer (or the machine tells without trying) and keeps nothing new.
TEST(SdlWindowStart, HowToDrawIsFoundOnceAndKeptForTheNextStart) {
  use_windowless_drivers();
  BackendAssets assets;
  std::map<std::string, bool> kept;
  int tries = 0;
  SdlOptions options{"draw choice test", 64, 64};
  options.remembered = [&](const std::string& key) -> std::optional<bool> {
    auto it = kept.find(key);
    return it == kept.end() ? std::nullopt : std::optional<bool>(it->second);
  };
  options.remember = [&](const std::string& key, bool software) {
    kept[key] = software;
    ++tries;
  };
  std::optional<bool> first;
  for (int start = 0; start < 2; ++start) {
    Log log;
    std::string error;
    std::unique_ptr<Platform> made = create_sdl_platform(options, assets.files(), log, error);
    if (!made && (error.find("renderer") != std::string::npos || error.find("window") != std::string::npos))
      GTEST_SKIP() << error;
    ASSERT_TRUE(made) << error;
    bool software = static_cast<SdlWindowPlatform&>(*made).draws_in_software();
    if (first) {
      EXPECT_EQ(software, *first) << "the second start draws as the first";
    }
    first = software;
    EXPECT_TRUE(log.contains("renderer")) << "the log names the renderer";
  }
  EXPECT_LE(tries, 1) << "a GPU renderer is tried at most once";

  // An answer kept as software is taken: no GPU renderer is made to check it.
  for (auto& [key, software] : kept) software = true;
  if (kept.empty()) kept["unused"] = true;
  Log log;
  std::string error;
  std::unique_ptr<Platform> made = create_sdl_platform(options, assets.files(), log, error);
  ASSERT_TRUE(made) << error;
  EXPECT_TRUE(static_cast<SdlWindowPlatform&>(*made).draws_in_software());
  EXPECT_LE(tries, 1);
}


// ---- drawing in software, only what changed ----

// Whatever the frames before, the window shows what a full drawing of the last frame shows, and a
// small change presents a small area.
TEST(SdlWindowSoftware, PresentsOnlyChangedAreasAndShowsWhatAFullDrawingShows) {
  use_windowless_drivers();
  BackendAssets assets;
  Log log;
  std::string error;
  SdlOptions options{"software drawing test", 320, 200};
  options.draw = SdlOptions::Draw::Software;
  std::unique_ptr<Platform> made = create_sdl_platform(options, assets.files(), log, error);
  if (!made && error.find("window") != std::string::npos) GTEST_SKIP() << error;
  ASSERT_TRUE(made) << error;
  auto& window = static_cast<SdlWindowPlatform&>(*made);
  ASSERT_TRUE(window.draws_in_software());
  window.poll_events();

  struct Step {
    const char* what;
    void (*change)(DrawList&);
    bool small;  // presents well under a tenth of the window
  };
  const Step steps[] = {
      {"the first frame", [](DrawList&) {}, false},
      {"a bar moved", [](DrawList& l) { l.items[1].quad.corners[0].x += 7, l.items[1].quad.corners[1].x += 7,
                                         l.items[1].quad.corners[2].x += 7, l.items[1].quad.corners[3].x += 7; },
       true},
      {"a label's text", [](DrawList& l) { l.items.back().text.text = "Hi"; }, true},
      {"a picture tinted", [](DrawList& l) { l.items[6].quad.color = {0, 0.5f, 1, 1}; }, true},
      {"an item gone from the middle", [](DrawList& l) { l.items.erase(l.items.begin() + 2); }, true},
      {"an item added on top", [](DrawList& l) { l.items.push_back(box("", 5, 5, 30, 30, {0, 0, 1, 1})); }, true},
      {"the clear colour", [](DrawList& l) { l.clear = {0.1f, 0.3f, 0.1f, 1}; }, false},
  };
  DrawList list = sample_list();
  const std::string shown = assets.root() + "/window.png", full = assets.root() + "/full.png";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(list);
    uint64_t before = window.pixels_presented();
    window.present(list);
    uint64_t presented = window.pixels_presented() - before;
    if (step.small) {
      EXPECT_LT(presented, 320u * 200u / 10);
    }
    ASSERT_EQ(IMG_SavePNG(SDL_GetWindowSurface(window.window()), shown.c_str()), 0) << SDL_GetError();
    ASSERT_TRUE(render_draw_list_to_png(list, assets.files(), full, error)) << error;
    Picture a(shown), b(full);
    ASSERT_TRUE(a.ok() && b.ok());
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) differing += near(a.at(x, y), b.at(x, y), 2) ? 0 : 1;
    EXPECT_EQ(differing, 0);
  }
}


// What the software canvas draws (turned pictures for a wiggle or a spin, and one of everything
// else) looks as a GPU draws it: the same colours in the same places, apart from single pixels
// along the edges.
TEST(SdlWindowSoftware, DrawsWhatTheGpuDraws) {
  use_windowless_drivers();
  BackendAssets assets;
  assets.write("sprites/ball.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60'>"
               "<circle cx='30' cy='30' r='24' fill='#ff9900' stroke='#663300' stroke-width='4'/></svg>");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  sdl::WindowPtr window(SDL_CreateWindow("renderer comparison", 0, 0, 320, 200, SDL_WINDOW_HIDDEN));
  sdl::RendererPtr gpu(window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED) : nullptr);
  SDL_RendererInfo info{};
  if (!gpu || SDL_GetRendererInfo(gpu.get(), &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
    GTEST_SKIP() << "no GPU renderer on this video driver";

  // Corners of a w × h picture turned by `degrees` about (cx, cy), y down, optionally mirrored.
  auto turned = [](const std::string& picture, float cx, float cy, float w, float h, float degrees, bool mirrored,
                   Color color = Color::white()) {
    float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    auto at = [&](float x, float y) { return Vec2{cx + c * x - s * y, cy + s * x + c * y}; };
    float l = mirrored ? w / 2 : -w / 2, r = -l;
    return quad(picture, at(l, h / 2), at(r, h / 2), at(r, -h / 2), at(l, -h / 2), color);
  };
  DrawList list;
  list.width = 320;
  list.height = 200;
  list.clear = {0.2f, 0.3f, 0.4f, 1};
  list.items.push_back(box("sprites/wide.svg", 0, 120, 320, 200));
  list.items.push_back(turned("sprites/quadrants.svg", 60, 60, 80, 80, 30, false));
  list.items.push_back(turned("sprites/quadrants.svg", 160, 60, 60, 90, -15, true, {0.5f, 0.8f, 1, 0.6f}));
  list.items.push_back(turned("sprites/ball.svg", 260, 60, 90, 70, 10, false));
  list.items.push_back(turned("sprites/ball.svg", 160, 150, 120, 120, 200, false, {1, 1, 1, 0.8f}));

  // The same list drawn both ways, read back as pictures.
  auto both_ways = [&](const DrawList& drawn, const std::string& name) {
    const std::string soft_file = assets.root() + "/" + name + "-soft.png";
    const std::string gpu_file = assets.root() + "/" + name + "-gpu.png";
    std::string error;
    EXPECT_TRUE(render_draw_list_to_png(drawn, assets.files(), soft_file, error)) << error;
    sdl::SdlCanvas canvas(gpu.get(), assets.files(), [](const std::string&) {});
    canvas.draw(drawn);
    sdl::SurfacePtr read(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(SDL_RenderReadPixels(gpu.get(), nullptr, SDL_PIXELFORMAT_RGBA32, read->pixels, read->pitch), 0)
        << SDL_GetError();
    EXPECT_EQ(IMG_SavePNG(read.get(), gpu_file.c_str()), 0) << SDL_GetError();
    return std::make_pair(Picture(soft_file), Picture(gpu_file));
  };
  const std::pair<const char*, DrawList> lists[] = {{"turned", list}, {"everything", sample_list()}};
  for (const auto& [name, drawn] : lists) {
    SCOPED_TRACE(name);
    auto [soft, hard] = both_ways(drawn, name);
    ASSERT_TRUE(soft.ok() && hard.ok());
    long total_difference = 0;
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        Rgb a = soft.at(x, y), b = hard.at(x, y);
        total_difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        differing += near(a, b, 40) ? 0 : 1;
      }
    EXPECT_LT(differing, 320 * 200 / 100) << "pixels far apart (edges only expected)";
    EXPECT_LT(double(total_difference) / (320 * 200 * 3), 1.5) << "mean difference per channel";
    if (std::string(name) != "turned") continue;
    // And the turned pictures are there at all: the ball's orange at its middle, the quadrants'
    // red corner turned 30° about (60, 60), both ways.
    for (const Picture* p : {&soft, &hard}) {
      EXPECT_TRUE(near(p->at(260, 60), {255, 153, 0}, 12)) << show(p->at(260, 60));
      EXPECT_TRUE(near(p->at(52, 35), kRed, 12)) << show(p->at(52, 35));
    }
  }
  gpu.reset();
  window.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/// A software canvas on a 320 × 200 window-like surface, as the window draws without a GPU.
class SoftwareCanvasTest : public ::testing::Test {
 protected:
  BackendAssets assets_;
  sdl::SurfacePtr surface_{SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_RGB888)};
  sdl::RendererPtr renderer_{SDL_CreateSoftwareRenderer(surface_.get())};
  sdl::SdlCanvas canvas{renderer_.get(), assets_.files(), [](const std::string& line) { ADD_FAILURE() << line; },
                        surface_.get()};
  DrawList list = [] {
    DrawList l;
    l.width = 320;
    l.height = 200;
    return l;
  }();
};

// A picture on the screen outside the part being redrawn keeps its raster, however long something
// else moves: it is not rasterised again when a later change reaches it.
TEST_F(SoftwareCanvasTest, PictureOutsideTheRedrawnPartKeepsItsRaster) {
  list.items.push_back(box("sprites/quadrants.svg", 200, 20, 300, 120));
  list.items.push_back(box("", 10, 10, 40, 40, Color::red()));
  canvas.draw(list);
  ASSERT_EQ(canvas.pictures().texture_count(), 1u);
  const std::vector<SDL_Rect> where_the_square_moves{{0, 0, 100, 100}};
  for (uint64_t frame = 0; frame < sdl::PictureCache::kKeepFrames * 2; ++frame) canvas.draw(list, where_the_square_moves);
  EXPECT_EQ(canvas.pictures().texture_count(), 1u);
}

// Before a rest the canvas lets go of what an animation passed through (a label zoomed in, a
// picture at the sizes of a pop-in) and keeps what the screen shows.
TEST_F(SoftwareCanvasTest, TrimKeepsWhatTheLastFrameDrewAndNothingElse) {
  std::string error;
  ASSERT_TRUE(canvas.open_fonts(error)) << error;
  list.items.push_back(box("sprites/quadrants.svg", 10, 10, 20, 20));
  list.items.push_back(label("Tiny", {100, 50}, {200, 100}, 10, TextAlign::Center));
  for (float grow = 1; grow <= 8; grow += 0.5f) {  // the pop-in
    list.items[0] = box("sprites/quadrants.svg", 10, 10, 10 + 10 * grow, 10 + 10 * grow);
    list.items[1].text.font_px = 10 * grow;
    canvas.draw(list);
  }
  ASSERT_GT(canvas.pictures().texture_count(), 1u);
  ASSERT_GT(canvas.texts().label_count(), 1u);
  EXPECT_GT(canvas.trim(), 0u);
  EXPECT_EQ(canvas.pictures().texture_count(), 1u);
  EXPECT_EQ(canvas.texts().label_count(), 1u);
  EXPECT_EQ(canvas.trim(), 0u);
}

TEST(SdlDamage, ChangedItemsDamageTheirOldAndNewBoxesAndLittleElse) {
  auto bounds = [](const DrawItem& item) {
    const Vec2* c = item.quad.corners;
    return SDL_FRect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x),
                     std::fabs(c[2].y - c[0].y)};
  };
  auto two_boxes = [] {
    DrawList l;
    l.width = 400, l.height = 300;
    l.items = {box("", 10, 10, 30, 30), box("", 300, 200, 340, 240), box("", 100, 100, 120, 120)};
    return l;
  };
  struct Case {
    const char* what;
    void (*change)(DrawList&);
    std::vector<SDL_Rect> want;
  };
  const Case cases[] = {
      {"nothing changed", [](DrawList&) {}, {}},
      {"one item recoloured", [](DrawList& l) { l.items[1].quad.color = {1, 0, 0, 1}; }, {{298, 198, 44, 44}}},
      {"two far apart, two areas",
       [](DrawList& l) { l.items[0].quad.color = {1, 0, 0, 1}, l.items[1].quad.color = {1, 0, 0, 1}; },
       {{8, 8, 24, 24}, {298, 198, 44, 44}}},
      {"moved a little: old and new box as one",
       [](DrawList& l) { l.items[2] = box("", 104, 100, 124, 120); }, {{98, 98, 28, 24}}},
      {"one gone: the box it left", [](DrawList& l) { l.items.erase(l.items.begin() + 1); }, {{298, 198, 44, 44}}},
      {"a new size: the whole window", [](DrawList& l) { l.width = 500; }, {{0, 0, 500, 300}}},
  };
  for (const Case& c : cases) {
    DrawList after = two_boxes();
    c.change(after);
    std::vector<SDL_Rect> got = sdl::damaged_areas(two_boxes(), after, bounds);
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(SDL_RectEquals(&got[i], &c.want[i]))
          << c.what << ": " << got[i].x << "," << got[i].y << " " << got[i].w << "x" << got[i].h;
    }
  }
}

}  // namespace
}  // namespace tf
