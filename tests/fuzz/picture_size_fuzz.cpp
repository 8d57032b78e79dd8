// Pictures: each input is measured as an SVG document and as a PNG header, then drawn as a PNG by
// the window's picture cache (which refuses one too large from its header before decoding).
#include <filesystem>

#include "engine/data/asset_files.h"
#include "engine/platform/sdl/internal/picture_cache.h"
#include "engine/render/picture_size.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  std::string error;
  svg_size(fuzz::as_text(data, size), error);
  png_size(fuzz::as_text(data, size), error);

  static const std::string folder = fuzz::scratch_dir("picture");
  static const AssetFiles assets(folder);
  static sdl::SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
  static sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  std::filesystem::create_directories(folder + "/sprites");
  fuzz::write_file(folder + "/sprites/picture.png", fuzz::as_text(data, size));
  sdl::PictureCache cache(renderer.get(), assets, [](const std::string&) {});
  cache.get("sprites/picture.png", 8, 8);
  return 0;
}
