/*
 * Keeps turned pictures as ready-made rasters, so a shape that comes back is blended onto the
 * target instead of being computed again. shape_of() rounds a quad to steps of angle, side length
 * and slant, and snap() rebuilds the quad from those steps, so nearly equal quads share one
 * raster. draw() returns false when it has drawn nothing, and the canvas then draws the picture
 * directly. bytes_ has to match the total size of the rasters held.
 */
#include "engine/platform/sdl/internal/turned_cache.h"

#include <cmath>

namespace tf::sdl {

TurnedCache::Shape TurnedCache::shape_of(const Vec2 corners[4]) {
  const Vec2 e1 = corners[1] - corners[0], e3 = corners[3] - corners[0];
  const double angle = std::atan2(double(e1.y), double(e1.x));
  const Vec2 along{float(std::cos(angle)), float(std::sin(angle))}, across{-along.y, along.x};
  // The second side in the first one's frame: (0, ±its length) unless the quad is slanted.
  const double slant = double(e3.x) * along.x + double(e3.y) * along.y;
  const double height = double(e3.x) * across.x + double(e3.y) * across.y;
  const double length_step = std::log1p(kLengthStep);
  // Lengths are counted in steps of equal ratio, so the rounding error grows with the size.
  // Anything below 0.5 is step 0, and a length of 1 is step 1, because log(1) is 0; snap() takes
  // the 1 off again.
  auto length = [&](double v) { return v < 0.5 ? 0 : static_cast<int32_t>(std::lround(std::log(v) / length_step)) + 1; };
  Shape shape;
  shape.angle = static_cast<int32_t>(std::lround(angle * 180 / M_PI / kDegrees));
  shape.width = length(e1.length());
  // The sign records on which side of the first edge the quad lies, so a mirrored picture gets a
  // different shape from a plain one.
  shape.height = length(std::fabs(height)) * (height < 0 ? -1 : 1);
  shape.slant = static_cast<int32_t>(std::lround(slant));
  return shape;
}

void TurnedCache::snap(const Vec2 corners[4], Vec2 snapped[4]) {
  const Shape shape = shape_of(corners);
  const double angle = shape.angle * kDegrees * M_PI / 180, length_step = std::log1p(kLengthStep);
  auto length = [&](int32_t steps) { return steps == 0 ? 0.0 : std::exp((std::abs(steps) - 1) * length_step); };
  const Vec2 along{float(std::cos(angle)), float(std::sin(angle))}, across{-along.y, along.x};
  const Vec2 e1 = along * float(length(shape.width));
  const Vec2 e3 = along * float(shape.slant) + across * float(length(shape.height) * (shape.height < 0 ? -1 : 1));
  // About the quad's centre, at a whole pixel: a wiggle turns about its middle, not a corner.
  const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  const Vec2 centre{std::round(middle.x), std::round(middle.y)};
  // Half of both sides back from the centre, so corners 0 and 2 average to the centre again.
  // draw() relies on this to find the same whole pixel.
  snapped[0] = centre - (e1 + e3) * 0.5f;
  snapped[1] = snapped[0] + e1;
  snapped[2] = snapped[0] + e1 + e3;
  snapped[3] = snapped[0] + e3;
}

size_t TurnedCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.texture);
  for (int32_t v : {k.shape.angle, k.shape.width, k.shape.height, k.shape.slant})
    h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
  for (int32_t v : k.uv) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

bool TurnedCache::draw(const SDL_Texture* texture, const PicturePixels& picture, const Vec2 corners[4],
                       const Vec2 uv[4], SDL_Color tint, SDL_Surface* target, const SDL_Rect& clip) {
  Key key{texture, shape_of(corners), {}};
  for (int i = 0; i < 4; ++i) {
    // Texture coordinates are compared in steps of 1/4096, so 0.5 is stored as 2048 and float
    // noise does not make a new key.
    key.uv[2 * i] = static_cast<int32_t>(std::lround(uv[i].x * 4096));
    key.uv[2 * i + 1] = static_cast<int32_t>(std::lround(uv[i].y * 4096));
  }
  // The raster lies about the quad's centre, a whole pixel for a snap()ped quad.
  const Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  const int x = static_cast<int>(std::lround(middle.x)), y = static_cast<int>(std::lround(middle.y));
  auto it = rasters_.find(key);
  if (it == rasters_.end()) {
    // The first time, the shape is only remembered: the caller draws it straight.
    auto [seen, first] = seen_.try_emplace(key, frame_);
    // A shape seen once, as in a passing turn, is not worth a raster. The second request makes it,
    // even within the same frame.
    if (first) {
      if (seen_.size() > kMaxSeen) seen_.clear();
      return false;
    }
    seen->second = frame_;
    // Checked before the costly work; the check after it covers the new raster's own size, known
    // only once it is made.
    if (bytes_ >= kMaxBytes) return false;
    const Vec2 centre{float(x), float(y)};
    const Vec2 relative[4] = {corners[0] - centre, corners[1] - centre, corners[2] - centre, corners[3] - centre};
    std::optional<TurnedRaster> made = make_turned_raster(picture, relative, uv, kMaxPixels);
    if (!made || bytes_ + made->bytes() > kMaxBytes) return false;
    bytes_ += made->bytes();
    ++made_;
    it = rasters_.emplace(key, Kept{std::move(*made), frame_}).first;
  }
  if (!blend_turned_raster(it->second.raster, x, y, tint, target, clip)) return false;
  it->second.last_used = frame_;
  return true;
}

template <class Drop>
size_t TurnedCache::drop_if(Drop drop) {
  size_t dropped = 0;
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    if (drop(it->first, it->second)) {
      // The size has to be taken off before the erase, which destroys the raster that reports it.
      bytes_ -= it->second.raster.bytes();
      it = rasters_.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

// Keys hold the texture's address, which a later texture may be given. The canvas has this called
// when a picture's texture is dropped, or an old raster could be shown for a new picture.
void TurnedCache::forget(const SDL_Texture* texture) {
  drop_if([&](const Key& k, const Kept&) { return k.texture == texture; });
  std::erase_if(seen_, [&](const auto& entry) { return entry.first.texture == texture; });
}

void TurnedCache::end_frame() {
  drop_if([&](const Key&, const Kept& kept) { return frame_ - kept.last_used > kKeepFrames; });
  std::erase_if(seen_, [&](const auto& entry) { return frame_ - entry.second > kKeepFrames; });
  ++frame_;
}

size_t TurnedCache::trim() {
  // Called after end_frame(), this keeps the rasters used in the frame just finished and drops the
  // older ones.
  return drop_if([&](const Key&, const Kept& kept) { return kept.last_used + 1 < frame_; });
}

void TurnedCache::clear() {
  rasters_.clear();
  seen_.clear();
  bytes_ = 0;
}

}  // namespace tf::sdl
