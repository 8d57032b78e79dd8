// Rasters kept on disk between starts: a later start reads what an earlier one rasterised and
// draws the same pixels; a changed picture is rasterised anew; a damaged or stale file is never
// drawn, but rasterised again and rewritten; a folder that cannot be written costs one warning.
#include "sdl_backend_fixture.h"

namespace tf {
namespace {

using namespace sdl_test;

// Offsets in a raster file's header (raster_store.cpp): what the damage cases change.
constexpr size_t kFormatAt = 8, kWidthAt = 32;

class RasterStoreTest : public ::testing::Test {
 protected:
  /// A fresh picture cache over the same store folder: a later start of the game.
  struct Start {
    sdl::RasterStore store;
    sdl::PictureCache cache;
    Start(RasterStoreTest& t)
        : store(t.folder_, [&t](const std::string& line) { t.warnings_.push_back(line); }),
          cache(t.renderer_.get(), t.assets_.files(), [&t](const std::string& line) { t.warnings_.push_back(line); },
                &store) {}
  };

  /// The ARGB words of a texture the cache made (readable on a software renderer).
  static std::vector<uint32_t> pixels_of(SDL_Texture* texture) {
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
    std::vector<uint32_t> out;
    if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
      return out;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(pixels) + y * pitch);
      out.insert(out.end(), row, row + w);
    }
    SDL_UnlockTexture(texture);
    return out;
  }

  sdl::RasterKey key_for(const std::string& picture, int width) {
    return {picture, sdl::content_hash(*assets_.files().read(picture)), width, 4096};
  }

  BackendAssets assets_;
  std::string folder_ = assets_.root() + "/cache/rasters";
  sdl::SurfacePtr surface_{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  sdl::RendererPtr renderer_{SDL_CreateSoftwareRenderer(surface_.get())};
  std::vector<std::string> warnings_;
};

TEST_F(RasterStoreTest, ALaterStartReadsTheRasterAndDrawsTheSamePixels) {
  std::vector<uint32_t> drawn;
  {
    Start first(*this);
    drawn = pixels_of(first.cache.get("sprites/quadrants.svg", 100, 100));
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(first.cache.rasterised(), 1u);
    EXPECT_EQ(first.store.saves(), 1u);
  }
  Start second(*this);
  EXPECT_EQ(pixels_of(second.cache.get("sprites/quadrants.svg", 100, 100)), drawn);
  EXPECT_EQ(second.cache.rasterised(), 0u);
  EXPECT_EQ(second.store.loads(), 1u);
  // Another size is another raster.
  EXPECT_NE(second.cache.get("sprites/quadrants.svg", 400, 400), nullptr);
  EXPECT_EQ(second.cache.rasterised(), 1u);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(RasterStoreTest, AChangedPictureIsRasterisedAnew) {
  { Start(*this).cache.get("sprites/quadrants.svg", 100, 100); }
  // Same path, other art: the old raster must not be shown.
  assets_.write("sprites/quadrants.svg", kWhiteSvg);
  Start later(*this);
  std::vector<uint32_t> pixels = pixels_of(later.cache.get("sprites/quadrants.svg", 100, 100));
  EXPECT_EQ(later.cache.rasterised(), 1u);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels.front(), 0xffffffffu) << "the old picture's red";
}

// Whatever happened to a file (a crash while writing, a full disk, an older game), it is not
// drawn: the picture is rasterised again, drawn as a fresh raster is, and the file is rewritten.
TEST_F(RasterStoreTest, ADamagedOrStaleFileIsRasterisedAgainAndRewritten) {
  std::vector<uint32_t> fresh;
  std::string file;
  {
    Start first(*this);
    fresh = pixels_of(first.cache.get("sprites/quadrants.svg", 100, 100));
    file = first.store.file_for(key_for("sprites/quadrants.svg", sdl::raster_step(100, 4096)));
  }
  const std::string whole = file_bytes(file);
  ASSERT_GT(whole.size(), 100u) << file;

  struct Damage {
    const char* what;
    std::string (*change)(std::string);
  };
  const Damage cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut inside the header", [](std::string b) { return b.substr(0, 20); }},
      {"cut inside the pixels", [](std::string b) { return b.substr(0, b.size() / 2); }},
      {"bytes after the pixels", [](std::string b) { return b + "tail"; }},
      {"a width that does not match the pixels",
       [](std::string b) { return b.replace(kWidthAt, 1, 1, static_cast<char>(b[kWidthAt] + 1)); }},
      {"an older file format", [](std::string b) { return b.replace(kFormatAt, 1, 1, static_cast<char>(0)); }},
      {"a changed pixel", [](std::string b) { return b.replace(b.size() - 7, 1, 1, static_cast<char>(b[b.size() - 7] ^ 0x40)); }},
      {"not a raster at all", [](std::string) { return std::string(3000, 'x'); }},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << d.change(whole);
    {
      Start later(*this);
      EXPECT_EQ(pixels_of(later.cache.get("sprites/quadrants.svg", 100, 100)), fresh);
      EXPECT_EQ(later.cache.rasterised(), 1u);
      EXPECT_EQ(later.store.loads(), 0u);
    }
    EXPECT_EQ(file_bytes(file), whole) << "rewritten whole";
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(RasterStoreTest, AFolderThatCannotBeWrittenCostsOneWarning) {
  assets_.write("cache/rasters", "a file where the folder should be");
  Start start(*this);
  EXPECT_NE(start.cache.get("sprites/quadrants.svg", 100, 100), nullptr);
  EXPECT_NE(start.cache.get("sprites/wide.svg", 100, 50), nullptr);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("cannot be written"), std::string::npos) << warnings_[0];
}

}  // namespace
}  // namespace tf
