// engine/platform/sdl/picture_cache.h — the textures of the pictures a renderer draws.
// A bitmap (PNG) is loaded once. A vector picture (SVG) is rasterised at the size the screen shows
// it, rounded up to a size step, and kept per step: a picture that grows or shrinks a little (an
// animation) keeps its texture; one that is shown much larger or smaller (a window resize) gets a
// new raster, and the old one goes once no frame has used it for a while.
// A picture that cannot be read is logged once and then drawn as nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/platform/sdl/sdl_handles.h"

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
  /// The largest raster side in pixels (lowered to what the renderer supports).
  static constexpr int kMaxSide = 4096;

  /// `renderer` and `assets` must outlive the cache.
  PictureCache(SDL_Renderer* renderer, const AssetFiles& assets, Warn warn);

  /// The texture of `picture` (asset-relative path) for drawing it `need_w` × `need_h` pixels
  /// large (0: any size), or nullptr when the picture cannot be read. The texture belongs to the
  /// cache and stays valid until the next end_frame() or clear().
  SDL_Texture* get(const std::string& picture, float need_w, float need_h);
  /// Ends a drawn frame: destroys the textures that no frame has used for kKeepFrames frames.
  void end_frame();
  /// Destroys every texture (the render device was lost); pictures are read again when drawn.
  void clear();

  // ---- what tests read ----
  /// How many textures the cache holds.
  size_t texture_count() const;

 private:
  struct Raster {
    TexturePtr texture;
    int width = 0, height = 0;
    uint64_t last_used = 0;
  };
  struct Picture {
    bool vector = false;
    bool broken = false;
    float aspect = 0;  // width / height of the picture as drawn by its file; 0 until first read
    std::vector<Raster> rasters;
  };

  Raster* find_raster(Picture& picture, float need);
  bool load_bitmap(const std::string& path, Picture& picture);
  bool load_vector(const std::string& path, Picture& picture, float need);
  bool add_raster(const std::string& path, Picture& picture, SDL_Surface* surface);

  SDL_Renderer* renderer_;
  const AssetFiles& assets_;
  Warn warn_;
  int max_side_ = kMaxSide;
  uint64_t frame_ = 1;
  std::unordered_map<std::string, Picture> pictures_;
};

}  // namespace tf::sdl
