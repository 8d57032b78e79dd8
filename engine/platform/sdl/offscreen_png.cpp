// render_draw_list_to_png: the window's drawing code on a software renderer that draws into a
// plain surface, so a picture needs no display, no video driver and no GPU.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_canvas.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace tf {

namespace {

constexpr int kMaxSide = 16384;

bool has_text(const DrawList& list) {
  return std::any_of(list.items.begin(), list.items.end(),
                     [](const DrawItem& item) { return item.kind == DrawItem::Kind::Text && !item.text.text.empty(); });
}

}  // namespace

bool render_draw_list_to_png(const DrawList& list, const AssetFiles& assets, const std::string& file,
                             std::string& error, Log* log) {
  if (list.width <= 0 || list.height <= 0 || list.width > kMaxSide || list.height > kMaxSide) {
    error = "the picture has no usable size (" + std::to_string(list.width) + "x" + std::to_string(list.height) + ")";
    return false;
  }
  sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, list.width, list.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    error = "no surface for the picture: " + sdl::last_error();
    return false;
  }
  sdl::Warn warn = [log](const std::string& line) {
    if (log) {
      log->warning(line);
    } else {
      SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", line.c_str());
    }
  };
  {
    sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
      error = "no software renderer: " + sdl::last_error();
      return false;
    }
    sdl::SdlCanvas canvas(renderer.get(), assets, warn);
    if (has_text(list) && !canvas.open_fonts(error)) return false;
    canvas.draw(list);
    SDL_RenderFlush(renderer.get());
  }
  if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
    error = "cannot write " + file + ": " + sdl::last_error();
    return false;
  }
  return true;
}

}  // namespace tf
