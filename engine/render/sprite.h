// engine/render/sprite.h — a sprite: one picture of the asset tree with its size, pivot and scale.
// Sprites are made and owned by the SpriteLibrary; everyone else holds `const Sprite*` (or a
// SpriteRef field), valid for the library's life.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace tf {

struct Sprite {
  /// The file stem ("0b").
  std::string name;
  /// The resource path under sprites/, without extension ("GFX/PairGame/0b"); what data names.
  std::string path;
  /// The asset-relative picture file ("sprites/GFX/PairGame/0b.svg"); what backends load.
  std::string picture;
  /// The picture's own size in pixels.
  float width = 0, height = 0;
  /// The point the sprite is placed by, 0..1 from the picture's bottom-left corner.
  Vec2 pivot{0.5f, 0.5f};
  /// Picture pixels per world unit.
  float pixels_per_unit = 100;

  /// The picture's size in world units at scale 1.
  Vec2 world_size() const { return {width / pixels_per_unit, height / pixels_per_unit}; }
  /// The picture's rectangle in its object's space (world units, pivot at the origin).
  Rect local_rect() const {
    Vec2 s = world_size();
    Vec2 lo{-pivot.x * s.x, -pivot.y * s.y};
    return {lo, {lo.x + s.x, lo.y + s.y}};
  }
};

}  // namespace tf
