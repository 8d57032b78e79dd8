#include "engine/platform/sdl/internal/picture_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace tf::sdl {

namespace {

bool is_svg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".svg";
}

// The pixel size a PNG file's header gives, or nothing when it is not a PNG (the sprite library
// measures the same header, engine/render/picture_size.h, above this module).
std::optional<std::pair<uint32_t, uint32_t>> png_header_size(const std::string& b) {
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  const auto u32 = [&](size_t at) {
    return uint32_t{static_cast<unsigned char>(b[at])} << 24 | uint32_t{static_cast<unsigned char>(b[at + 1])} << 16 |
           uint32_t{static_cast<unsigned char>(b[at + 2])} << 8 | uint32_t{static_cast<unsigned char>(b[at + 3])};
  };
  return std::pair{u32(16), u32(20)};
}

}  // namespace

int raster_step(float needed, int cap) {
  int step = 16;
  while (static_cast<float>(step) < needed && step < cap) step = static_cast<int>(std::ceil(step * 1.25));
  return std::min(step, cap);
}

PictureCache::PictureCache(SDL_Renderer* renderer, const AssetFiles& assets, Warn warn, RasterStore* store)
    : renderer_(renderer), assets_(assets), warn_(std::move(warn)), store_(store) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    readable_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A software renderer reports 0: it has no limit of its own.
    int renderer_max = std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxSide,
                                info.max_texture_height > 0 ? info.max_texture_height : kMaxSide);
    max_side_ = std::min(kMaxSide, renderer_max);
  }
}

SDL_Texture* PictureCache::get(const std::string& path, float need_w, float need_h) {
  auto [it, fresh] = pictures_.try_emplace(path);
  Picture& picture = it->second;
  if (fresh) picture.vector = is_svg(path);
  if (picture.broken) return nullptr;

  float need = needed(picture, need_w, need_h);
  Raster* raster = find_raster(picture, need);
  // Seen at this one size for a while on a software renderer: a raster of just that size, which
  // copies one to one.
  const bool exact =
      raster && readable_ && need > 0 && std::abs(raster->width - exact_width(need)) > kCopySlack && settled(picture, need);
  if (raster && !exact) {
    raster->last_used = frame_;
    return raster->texture.get();
  }
  bool loaded = picture.vector ? load_vector(path, picture, need, exact) : load_bitmap(path, picture);
  if (!loaded) {
    picture.broken = true;
    drop_rasters(picture, [](const Raster&) { return true; });
    return nullptr;
  }
  picture.rasters.back().last_used = frame_;
  return picture.rasters.back().texture.get();
}

float PictureCache::needed(const Picture& picture, float need_w, float need_h) {
  if (!picture.vector || need_w <= 0 || need_h <= 0) return 0;
  // One raster width that is sharp along both sides, whatever the quad's stretch. Until the file
  // has been read once, the quad's own shape stands in for the picture's.
  float aspect = picture.aspect > 0 ? picture.aspect : need_w / need_h;
  return std::max(need_w, need_h * aspect);
}

void PictureCache::keep(const std::string& path, float need_w, float need_h) {
  auto it = pictures_.find(path);
  if (it == pictures_.end()) return;
  if (Raster* raster = find_raster(it->second, needed(it->second, need_w, need_h))) raster->last_used = frame_;
}

int PictureCache::exact_width(float need) const {
  return std::clamp(static_cast<int>(std::ceil(need - 0.01f)), 1, max_side_);
}

bool PictureCache::settled(Picture& picture, float need) {
  int width = exact_width(need);
  // Sizes not seen in this frame or the last one are no longer steady.
  std::erase_if(picture.steady, [&](const Steady& s) { return s.last_seen + 1 < frame_; });
  auto it = std::find_if(picture.steady.begin(), picture.steady.end(), [&](const Steady& s) { return s.width == width; });
  if (it == picture.steady.end()) {
    picture.steady.push_back({width, frame_, frame_});
    return false;
  }
  it->last_seen = frame_;
  return frame_ - it->since >= kSettleFrames;
}

PictureCache::Raster* PictureCache::find_raster(Picture& picture, float need) {
  if (picture.rasters.empty()) return nullptr;
  if (!picture.vector || need <= 0) return &picture.rasters.front();
  // A raster made for this very size (give or take the rasteriser's rounding) is the one.
  for (Raster& r : picture.rasters)
    if (std::abs(r.width - exact_width(need)) <= kCopySlack) return &r;
  // Among the rasters close enough to the size seen, the smallest one that is at least as wide as
  // needed, else the widest.
  Raster* best = nullptr;
  float widest_useful = std::max(need * kSharperBy, static_cast<float>(raster_step(need, max_side_)));
  for (Raster& r : picture.rasters) {
    float w = static_cast<float>(r.width);
    bool at_cap = r.width >= max_side_ || r.height >= max_side_;
    bool close = (w * kSofterBy >= need || at_cap) && w <= widest_useful;
    if (!close) continue;
    if (!best) {
      best = &r;
    } else if (w >= need) {
      if (best->width < need || r.width < best->width) best = &r;
    } else if (best->width < need && r.width > best->width) {
      best = &r;
    }
  }
  return best;
}

bool PictureCache::load_bitmap(const std::string& path, Picture& picture) {
  std::optional<std::string> bytes = assets_.read(path);
  if (!bytes) {
    warn_("picture " + path + ": file not found or unreadable");
    return false;
  }
  // A bitmap is decoded whole, at the size its header gives (a 20000 × 20000 picture is 1.6 GB of
  // pixels): one over the limit is refused from the header alone, before any decoding.
  const auto header = png_header_size(*bytes);
  if (!header) {
    warn_("picture " + path + ": cannot be decoded: not a PNG file");
    return false;
  }
  if (header->first > kMaxDecodedSide || header->second > kMaxDecodedSide) {
    warn_("picture " + path + ": " + std::to_string(header->first) + " x " + std::to_string(header->second) +
          " pixels, over the " + std::to_string(kMaxDecodedSide) + " a side a picture may have; not decoded, drawn as nothing");
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SurfacePtr surface(IMG_LoadTyped_RW(rw, 1, "PNG"));
  if (!surface) {
    warn_("picture " + path + ": cannot be decoded: " + last_error());
    return false;
  }
  return add_raster(path, picture, surface.get());
}

bool PictureCache::load_vector(const std::string& path, Picture& picture, float need, bool exact) {
  std::optional<std::string> bytes = assets_.read(path);
  if (!bytes) {
    warn_("picture " + path + ": file not found or unreadable");
    return false;
  }
  // Never the size the file gives (which may be any size): a picture seen at no size at all (a
  // card turned edge-on) gets the smallest raster, and the height is capped too (the rasteriser
  // fits the picture in both), for a tall picture whose shape is not known yet.
  int width = raster_step(0, max_side_), height = max_side_;
  if (need > 0) {
    width = exact ? exact_width(need) : raster_step(need, max_side_);
    // A tall, narrow picture must not exceed the limit along its height either.
    if (picture.aspect > 0 && width / picture.aspect > max_side_) {
      width = 0;
      height = max_side_;
    }
  }
  SurfacePtr surface = rasterise(path, *bytes, width, height);
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    warn_("picture " + path + ": cannot be rasterised: " + (surface ? "empty picture" : last_error()));
    return false;
  }
  // The file's own shape, from its first raster: later ones are rounded to other sizes, and
  // taking their shape would move the size asked for, and so the raster chosen, back and forth.
  if (picture.aspect <= 0) picture.aspect = static_cast<float>(surface->w) / static_cast<float>(surface->h);
  return add_raster(path, picture, surface.get());
}

SurfacePtr PictureCache::rasterise(const std::string& path, const std::string& bytes, int width, int height) {
  RasterKey key;
  if (store_) {
    key = {path, content_hash(bytes), width, height};
    if (SurfacePtr kept = store_->load(key)) return kept;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
#if SDL_IMAGE_VERSION_ATLEAST(2, 6, 0)
  SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
#else
  // Older SDL_image (some web builds) rasterises at the file's own size only.
  SurfacePtr surface(IMG_LoadSVG_RW(rw));
#endif
  SDL_RWclose(rw);
  ++rasterised_;
  if (store_ && surface && surface->w > 0 && surface->h > 0) store_->save(key, surface.get());
  return surface;
}

bool PictureCache::add_raster(const std::string& path, Picture& picture, SDL_Surface* surface) {
  TexturePtr texture = readable_ ? readable_texture(surface) : TexturePtr(SDL_CreateTextureFromSurface(renderer_, surface));
  if (!texture) {
    warn_("picture " + path + ": no texture for it: " + last_error());
    return false;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  Raster raster;
  raster.texture = std::move(texture);
  raster.width = surface->w;
  raster.height = surface->h;
  picture.rasters.push_back(std::move(raster));
  return true;
}

TexturePtr PictureCache::readable_texture(SDL_Surface* surface) {
  // A software renderer's streaming texture is its surface: locking it reads the pixels in place.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return nullptr;
  TexturePtr texture(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, argb->pixels, argb->pitch) != 0) return nullptr;
  return texture;
}

template <class Drop>
size_t PictureCache::drop_rasters(Picture& picture, Drop drop) {
  return std::erase_if(picture.rasters, [&](const Raster& r) {
    if (!drop(r)) return false;
    if (on_drop_) on_drop_(r.texture.get());
    return true;
  });
}

void PictureCache::end_frame() {
  for (auto& [path, picture] : pictures_)
    drop_rasters(picture, [&](const Raster& r) { return frame_ - r.last_used > kKeepFrames; });
  ++frame_;
}

size_t PictureCache::trim() {
  size_t dropped = 0;
  for (auto& [path, picture] : pictures_)
    dropped += drop_rasters(picture, [&](const Raster& r) { return r.last_used + 1 < frame_; });
  return dropped;
}

void PictureCache::clear() {
  for (auto& [path, picture] : pictures_) drop_rasters(picture, [](const Raster&) { return true; });
}

size_t PictureCache::texture_count() const {
  size_t n = 0;
  for (const auto& [path, picture] : pictures_) n += picture.rasters.size();
  return n;
}

}  // namespace tf::sdl
