// SVG rasters per size: rasterised at the size seen and kept through small changes, settled once
// per size, sharp when stretched and capped when huge, broken pictures named once, label textures
// kept through a fade.
#include "sdl_backend_fixture.h"

namespace tf {
namespace {

using namespace sdl_test;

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

}  // namespace
}  // namespace tf
