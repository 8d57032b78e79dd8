// engine/platform/sdl/internal/picture_cache.h — the textures of the pictures a renderer draws.
// A bitmap (PNG) is loaded once. A vector picture (SVG) is rasterised at the size the screen shows
// it, rounded up to a size step, and kept per step: a picture that grows or shrinks a little (an
// animation) keeps its texture; one that is shown much larger or smaller (a window resize) gets a
// new raster, and the old one goes once no frame has used it for a while.
// On a software renderer a picture seen at one size for kSettleFrames frames also gets a raster of
// just that size: copying pixels one to one costs a fraction of scaling them.
// Rasters are made at the size seen, at most kMaxSide a side, never at the size an SVG declares; a
// bitmap larger than kMaxDecodedSide a side is refused from its header, before decoding.
// A picture that cannot be read is logged once and then drawn as nothing.
// With a RasterStore, vector rasters are read from disk when an earlier start made them, and
// kept there when made: a second start rasterises nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/platform/sdl/internal/raster_store.h"
#include "engine/platform/sdl/internal/sdl_handles.h"

namespace tf::sdl {

/// Receives one line for each problem worth a developer's attention.
using Warn = std::function<void(const std::string&)>;

/// The raster width for a picture seen `needed` pixels wide: the smallest step of 16 × 1.25^k
/// (rounded up) that is at least `needed`, at most `cap`.
int raster_step(float needed, int cap);

class PictureCache {
 public:
  /// Frames a texture survives without being drawn.
  static constexpr uint64_t kKeepFrames = 120;
  /// A raster is reused while the picture is seen at most this much wider than the raster...
  static constexpr float kSofterBy = 1.25f;
  /// ...and at most this much narrower.
  static constexpr float kSharperBy = 2.0f;
  /// Frames a picture is seen at one size before a software renderer rasterises it at that size.
  static constexpr uint64_t kSettleFrames = 20;
  /// Pixels a raster may be larger or smaller than the size seen and still be copied one to one
  /// (the rasteriser rounds sizes its own way).
  static constexpr int kCopySlack = 2;
  /// The largest raster side in pixels (lowered to what the renderer supports).
  static constexpr int kMaxSide = 4096;
  /// The largest side in pixels of a bitmap that is decoded; a larger one is drawn as nothing.
  static constexpr uint32_t kMaxDecodedSide = 8192;

  /// `renderer`, `assets` and `store` (may be null: no rasters on disk) must outlive the cache.
  PictureCache(SDL_Renderer* renderer, const AssetFiles& assets, Warn warn, RasterStore* store = nullptr);

  /// The texture of `picture` (asset-relative path) for drawing it `need_w` × `need_h` pixels
  /// large (0: any size), or nullptr when the picture cannot be read. The texture belongs to the
  /// cache and stays valid until the next end_frame() or clear().
  SDL_Texture* get(const std::string& picture, float need_w, float need_h);
  /// Counts `picture`'s raster for that size as used in this frame without drawing it: it is still
  /// on the screen, outside the part being redrawn.
  void keep(const std::string& picture, float need_w, float need_h);
  /// Ends a drawn frame: destroys the textures that no frame has used for kKeepFrames frames.
  void end_frame();
  /// Destroys the textures the last drawn frame did not use (sizes an animation passed through):
  /// for a screen that rests, where no frame comes to age them. Returns how many went.
  size_t trim();
  /// Destroys every texture (the render device was lost); pictures are read again when drawn.
  void clear();
  /// `dropped` is told of every texture just before the cache destroys it.
  void set_on_drop(std::function<void(SDL_Texture*)> dropped) { on_drop_ = std::move(dropped); }

  // ---- what tests read ----
  /// How many textures the cache holds.
  size_t texture_count() const;
  /// How many times a vector picture was rasterised (not read from the store).
  uint64_t rasterised() const { return rasterised_; }

 private:
  struct Raster {
    TexturePtr texture;
    int width = 0, height = 0;
    uint64_t last_used = 0;
  };
  struct Steady {
    int width;                    // a raster width the picture has been seen at...
    uint64_t since, last_seen;    // ...in every frame from `since` to `last_seen`
  };
  struct Picture {
    bool vector = false;
    bool broken = false;
    float aspect = 0;  // width / height of the picture as drawn by its file; 0 until first read
    std::vector<Raster> rasters;
    std::vector<Steady> steady;  // the sizes it has been seen at lately (software renderers)
  };

  /// The raster width a picture seen `need_w` × `need_h` needs (0: any).
  static float needed(const Picture& picture, float need_w, float need_h);
  Raster* find_raster(Picture& picture, float need);
  /// The raster width that shows `need` pixels one to one.
  int exact_width(float need) const;
  /// Whether `picture` has been seen `need` wide in each of the last kSettleFrames frames.
  bool settled(Picture& picture, float need);
  bool load_bitmap(const std::string& path, Picture& picture);
  /// Rasterises at the step for `need`, or at just `need` when `exact`.
  bool load_vector(const std::string& path, Picture& picture, float need, bool exact);
  bool add_raster(const std::string& path, Picture& picture, SDL_Surface* surface);
  /// A texture whose ARGB pixels can be read by locking it (software renderers).
  TexturePtr readable_texture(SDL_Surface* surface);

  /// Rasterises `bytes` to fit `width` × `height` (0: fitted to the other side), through the
  /// store when there is one.
  SurfacePtr rasterise(const std::string& path, const std::string& bytes, int width, int height);

  /// Destroys the rasters of `picture` for which `drop` holds; returns how many went.
  template <class Drop>
  size_t drop_rasters(Picture& picture, Drop drop);

  SDL_Renderer* renderer_;
  const AssetFiles& assets_;
  Warn warn_;
  RasterStore* store_;
  std::function<void(SDL_Texture*)> on_drop_;
  uint64_t rasterised_ = 0;
  int max_side_ = kMaxSide;
  bool readable_ = false;  // textures are made streaming, so that their pixels can be read
  uint64_t frame_ = 1;
  std::unordered_map<std::string, Picture> pictures_;
};

}  // namespace tf::sdl
