// engine/platform/sdl/internal/raster_store.h — rasters of vector pictures kept on disk between
// starts, so that a second start shows its first frame without rasterising anything (a full-window
// sky takes tens of milliseconds to rasterise and about one to read back).
// A raster is found by the picture's path, a hash of its file's bytes, the size it was asked for,
// this file format's version and the rasteriser's version: a changed picture, a new size or a new
// library never finds an old raster. Each file carries that key, its pixel size and a checksum of
// its pixels; a file that is short, long, of another version or whose pixels do not add up is
// ignored (the picture is rasterised again and the file rewritten), never drawn.
// Files are written to a temporary name and renamed, so two copies of the game never read half a
// file. The folder is kept under kMaxBytes by removing the files read least recently.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/sdl/internal/sdl_handles.h"

namespace tf::sdl {

/// What a raster on disk is found by.
struct RasterKey {
  std::string picture;   // asset-relative path of the vector picture
  uint64_t content = 0;  // content_hash() of the picture file's bytes
  int width = 0;         // the size asked of the rasteriser (0: fitted to the other side)
  int height = 0;
};

/// A 64-bit hash of `bytes` (FNV-1a), for telling a changed picture file from the one rasterised.
uint64_t content_hash(std::string_view bytes);

class RasterStore {
 public:
  /// The version of the files' layout: a file of another version is ignored.
  static constexpr uint32_t kFormat = 1;
  /// The folder's size past which the files read least recently are removed.
  static constexpr uint64_t kMaxBytes = 96ull << 20;
  /// The largest side a stored raster may have.
  static constexpr int kMaxSide = 8192;

  /// Keeps rasters in `folder` (made when first written). `warn` gets one line when the folder
  /// cannot be written (after which nothing more is tried).
  RasterStore(std::string folder, std::function<void(const std::string&)> warn);

  /// The raster kept for `key` as a new ARGB8888 surface, or nullptr when there is none or the
  /// file is not a whole, matching raster (such a file is removed).
  SurfacePtr load(const RasterKey& key);
  /// Keeps `raster` (any format) for `key`, replacing what was kept for it.
  void save(const RasterKey& key, SDL_Surface* raster);

  /// The file that holds the raster for `key` (tests damage it).
  std::string file_for(const RasterKey& key) const;
  const std::string& folder() const { return folder_; }
  /// How many rasters were read from disk and written so far.
  uint64_t loads() const { return loads_; }
  uint64_t saves() const { return saves_; }

 private:
  /// Removes the files read least recently until the folder holds at most 3/4 of kMaxBytes; runs
  /// once a run, at the first save, when the folder holds more than kMaxBytes.
  void prune();

  std::string folder_;
  std::function<void(const std::string&)> warn_;
  bool unwritable_ = false;
  bool pruned_ = false;
  uint64_t loads_ = 0, saves_ = 0;
  uint64_t temp_counter_ = 0;
};

}  // namespace tf::sdl
