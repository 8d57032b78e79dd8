// engine/platform/sdl/internal/turned_cache.h — turned pictures drawn once per step of their shape
// and blended again after (turned_picture.h), for a software target: a wiggle, a sway or a spin
// passes through the same few shapes again and again, and blending a kept raster costs a fraction
// of sampling the picture anew.
// A shape is the quad's turn in steps of kDegrees, its sides' lengths in steps of kLengthStep (a
// share of the length) and its slant in whole pixels, about its centre at a whole pixel: the
// picture is drawn at that step (the same whether or not its raster is kept, so the window and a
// screenshot agree), its corners within a pixel or so of where the quad says. A shape's raster is
// kept from the second time it is drawn, so shapes that never come back (a hop, an unfolding) cost
// no memory; rasters not used for kKeepFrames drawn frames go, and past kMaxBytes no new one is
// kept (the picture is drawn straight instead).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/platform/sdl/internal/turned_picture.h"

namespace tf::sdl {

class TurnedCache {
 public:
  /// The step of a turn, in degrees.
  static constexpr double kDegrees = 1.0;
  /// The step of a side's length, a share of it.
  static constexpr double kLengthStep = 0.015;
  static constexpr uint64_t kKeepFrames = 300;
  static constexpr size_t kMaxBytes = 8u << 20;
  /// Shapes drawn once remembered at most (a few bytes each).
  static constexpr size_t kMaxSeen = 4096;
  /// The largest raster kept, in pixels (a turned full-screen picture is drawn straight).
  static constexpr size_t kMaxPixels = 1024 * 1024;

  /// The corners a turned quad is drawn at: its turn and sides at their steps about its centre,
  /// the centre at a whole pixel.
  static void snap(const Vec2 corners[4], Vec2 snapped[4]);

  /// Draws `picture` (the pixels of `texture`) on the quad `corners` (already snap()ped) with
  /// `uv`, tinted, inside `clip`: from the raster kept for its shape, made now if there is room.
  /// False when it cannot (then draw_turned_picture() must).
  bool draw(const SDL_Texture* texture, const PicturePixels& picture, const Vec2 corners[4], const Vec2 uv[4],
            SDL_Color tint, SDL_Surface* target, const SDL_Rect& clip);
  /// Forgets the rasters of a texture that is destroyed.
  void forget(const SDL_Texture* texture);
  /// Ends a drawn frame: drops the rasters no frame used for kKeepFrames.
  void end_frame();
  /// Drops the rasters the last drawn frame did not use; returns how many went.
  size_t trim();
  void clear();

  // ---- what tests read ----
  size_t raster_count() const { return rasters_.size(); }
  uint64_t made() const { return made_; }
  size_t bytes() const { return bytes_; }

 private:
  struct Shape {
    int32_t angle, width, height, slant;  // in steps (see above)
    bool operator==(const Shape&) const = default;
  };
  struct Key {
    const SDL_Texture* texture;
    Shape shape;
    int32_t uv[8];  // texture coordinates in 1/4096
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Kept {
    TurnedRaster raster;
    uint64_t last_used = 0;
  };

  static Shape shape_of(const Vec2 corners[4]);
  template <class Drop>
  size_t drop_if(Drop drop);

  std::unordered_map<Key, Kept, KeyHash> rasters_;
  std::unordered_map<Key, uint64_t, KeyHash> seen_;  // shapes drawn once, by the frame they were
  size_t bytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t made_ = 0;
};

}  // namespace tf::sdl
