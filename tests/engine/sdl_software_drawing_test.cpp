// Drawing in software, only what changed: the presented areas, the same picture as the GPU
// draws, rasters kept outside the redrawn part, and the trim of the last frame.
#include "sdl_backend_fixture.h"

namespace tf {
namespace {

using namespace sdl_test;

// ---- drawing in software, only what changed ----

// Turns the last item of the list by `degrees` about its centre and moves it `dx` pixels right.
void turn_last(DrawList& l, float degrees, float dx) {
  Vec2* c = l.items.back().quad.corners;
  const Vec2 mid = (c[0] + c[2]) * 0.5f;
  const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    const Vec2 d = c[i] - mid;
    c[i] = {mid.x + dx + d.x * cs - d.y * sn, mid.y + d.x * sn + d.y * cs};
  }
}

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

  enum class Presents { Any, Small, Nothing };  // Small: well under a tenth of the window
  struct Step {
    const char* what;
    void (*change)(DrawList&);
    Presents presents;
  };
  const Step steps[] = {
      {"the first frame", [](DrawList&) {}, Presents::Any},
      {"a bar moved", [](DrawList& l) { l.items[1].quad.corners[0].x += 7, l.items[1].quad.corners[1].x += 7,
                                         l.items[1].quad.corners[2].x += 7, l.items[1].quad.corners[3].x += 7; },
       Presents::Small},
      {"a label's text", [](DrawList& l) { l.items.back().text.text = "Hi"; }, Presents::Small},
      {"a picture tinted", [](DrawList& l) { l.items[6].quad.color = {0, 0.5f, 1, 1}; }, Presents::Small},
      {"an item gone from the middle", [](DrawList& l) { l.items.erase(l.items.begin() + 2); }, Presents::Small},
      {"an item added on top", [](DrawList& l) { l.items.push_back(box("", 5, 5, 30, 30, {0, 0, 1, 1})); },
       Presents::Small},
      {"a turned picture added on top",
       [](DrawList& l) {
         l.items.push_back(box("sprites/quadrants.svg", 240, 140, 280, 180));
         turn_last(l, 20, 0);
       },
       Presents::Small},
      // A sway's frame: the picture lands on the same pixels, so nothing is drawn again.
      {"the turned picture turned and moved by less than a step", [](DrawList& l) { turn_last(l, 0.1f, 0.1f); },
       Presents::Nothing},
      {"the turned picture turned by two steps", [](DrawList& l) { turn_last(l, 2, 0); }, Presents::Small},
      {"the clear colour", [](DrawList& l) { l.clear = {0.1f, 0.3f, 0.1f, 1}; }, Presents::Any},
  };
  DrawList list = sample_list();
  const std::string shown = assets.root() + "/window.png", full = assets.root() + "/full.png";
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(list);
    uint64_t before = window.pixels_presented();
    window.present(list);
    uint64_t presented = window.pixels_presented() - before;
    if (step.presents == Presents::Small) {
      EXPECT_GT(presented, 0u);
      EXPECT_LT(presented, 320u * 200u / 10);
    }
    if (step.presents == Presents::Nothing) {
      EXPECT_EQ(presented, 0u);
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

// A turned picture is drawn once per step of its shape and blended again after (kept from the
// second time a shape is drawn): what the window shows from the kept raster is what drawing the
// picture straight shows, tinted or not, wherever on the screen and however clipped.
TEST_F(SoftwareCanvasTest, ATurnedPictureIsDrawnOncePerStepAndLooksAsIfDrawnStraight) {
  // Corners of the quadrants picture, 60 × 60, turned by `degrees` about (cx, cy), y down.
  auto turned = [](float cx, float cy, float degrees, Color tint) {
    float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    auto at = [&](float x, float y) { return Vec2{cx + c * x - s * y, cy + s * x + c * y}; };
    return quad("sprites/quadrants.svg", at(-30, 30), at(30, 30), at(30, -30), at(-30, -30), tint);
  };
  struct Frame {
    float cx, cy, degrees;
    Color tint;
    uint64_t kept;  // shapes kept so far: each from the second time it is drawn
  };
  const Frame frames[] = {
      {100, 100, 12, Color::white(), 0},
      {100, 100, 12.2f, Color::white(), 1},         // the same step
      {180.4f, 60.7f, 12, {1, 0.5f, 0, 0.6f}, 1},  // moved and tinted: the same shape
      {100, 100, -7, Color::white(), 1},
      {20, 20, -7, {1, 1, 1, 0.3f}, 2},  // half off the screen
      {100, 100, 12, Color::white(), 2},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(std::to_string(f.degrees) + " degrees at " + std::to_string(f.cx));
    list.items = {turned(f.cx, f.cy, f.degrees, f.tint)};
    list.clear = {0.2f, 0.4f, 0.6f, 1};
    canvas.draw(list);
    EXPECT_EQ(canvas.turned().made(), f.kept);
    // The same shape drawn straight, sampling the picture, on a surface of its own.
    sdl::SurfacePtr straight(SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_RGB888));
    SDL_FillRect(straight.get(), nullptr, SDL_MapRGB(straight->format, 51, 102, 153));
    SDL_Texture* texture = canvas.pictures().get("sprites/quadrants.svg", 60, 60);
    sdl::PicturePixels pixels;
    void* data = nullptr;
    ASSERT_EQ(SDL_QueryTexture(texture, nullptr, nullptr, &pixels.width, &pixels.height), 0);
    ASSERT_EQ(SDL_LockTexture(texture, nullptr, &data, &pixels.pitch), 0);
    pixels.pixels = data;
    Vec2 corners[4];
    sdl::TurnedCache::snap(list.items[0].quad.corners, corners);
    const SDL_Color tint{uint8_t(f.tint.r * 255), uint8_t(f.tint.g * 255), uint8_t(f.tint.b * 255),
                         uint8_t(std::lround(f.tint.a * 255))};
    ASSERT_TRUE(sdl::draw_turned_picture(pixels, corners, list.items[0].quad.uv, tint, straight.get(), {0, 0, 320, 200}));
    SDL_UnlockTexture(texture);
    int far = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) {
        const uint32_t a = static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        const uint32_t b = static_cast<const uint32_t*>(straight->pixels)[y * straight->pitch / 4 + x];
        for (int shift : {0, 8, 16}) far += std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 2 ? 1 : 0;
      }
    EXPECT_EQ(far, 0);
  }
  // A rest lets them go, and so does the picture's own raster going.
  EXPECT_EQ(canvas.turned().raster_count(), 2u);
  EXPECT_EQ(canvas.trim_turned(), 1u) << "the shape the last frame did not use";
  list.items.clear();
  for (uint64_t frame = 0; frame <= sdl::PictureCache::kKeepFrames + 1; ++frame) canvas.draw(list);
  EXPECT_EQ(canvas.pictures().texture_count(), 0u);
  EXPECT_EQ(canvas.turned().raster_count(), 0u);
}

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

}  // namespace
}  // namespace tf
