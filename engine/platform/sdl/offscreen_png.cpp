// render_draw_list_to_png: the window's drawing code on a software renderer that draws into a
// plain surface, so a picture needs no display, no video driver and no GPU.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/sdl/internal/sdl_canvas.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace tf {

namespace {

constexpr int kMaxSide = 16384;

bool has_text(const DrawList& list) {
  return std::any_of(list.items.begin(), list.items.end(),
                     [](const DrawItem& item) { return item.kind == DrawItem::Kind::Text && !item.text.text.empty(); });
}

std::string errno_text() { return std::strerror(errno); }

/// Encodes `surface` as PNG into `out`, checking every step down to the bytes reaching the disk.
bool write_png(SDL_Surface* surface, FILE* out, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
  if (!rw) {
    error = sdl::last_error();
    return false;
  }
  const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
  if (!encoded) error = sdl::last_error();
  SDL_RWclose(rw);  // frees the wrapper only; the file stays open
  if (!encoded) return false;
  if (std::fflush(out) != 0 || std::ferror(out)) {
    error = errno_text();
    return false;
  }
  return true;
}

/// Writes the picture so that `file` holds either its old bytes or the whole new picture: a
/// temporary file beside it, synced, then renamed over it. A file that is not a regular one (a
/// device, a pipe) cannot be replaced, so it is written straight through, still checked.
bool save_png(SDL_Surface* surface, const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(file);
  // Through a link to a picture, the picture is replaced and the link stays.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) {
    error = "cannot write " + file + ": it is a folder";
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    FILE* out = std::fopen(target.c_str(), "wb");
    if (!out) {
      error = "cannot write " + file + ": " + errno_text();
      return false;
    }
    bool ok = write_png(surface, out, error);
    if (std::fclose(out) != 0 && ok) {
      error = errno_text();
      ok = false;
    }
    if (!ok) error = "cannot write " + file + ": " + error;
    return ok;
  }
  std::string temp = target.string() + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write " + file + ": " + errno_text();
    return false;
  }
  ::fchmod(fd, 0644);
  FILE* out = ::fdopen(fd, "wb");
  if (!out) {
    error = "cannot write " + file + ": " + errno_text();
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  bool ok = write_png(surface, out, error);
  if (ok && ::fsync(fd) != 0) {
    error = errno_text();
    ok = false;
  }
  if (std::fclose(out) != 0 && ok) {
    error = errno_text();
    ok = false;
  }
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    error = errno_text();
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write " + file + ": " + error;
  }
  return ok;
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
    sdl::SdlCanvas canvas(renderer.get(), assets, warn, surface.get());
    if (has_text(list) && !canvas.open_fonts(error)) return false;
    canvas.draw(list);
    SDL_RenderFlush(renderer.get());
  }
  return save_png(surface.get(), file, error);
}

}  // namespace tf
