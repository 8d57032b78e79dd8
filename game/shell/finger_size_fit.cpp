/*
 * Works out how large a button must be for a finger, then writes that size and a matching position
 * to the object's RectTransform. Fit keeps the scene's own values first, then asks FittedSize and
 * FittedPosition. Positions are computed through the neighbours' components, not read from their
 * rects, so it does not matter which of several buttons is fitted first.
 */
#include "game/shell/finger_size_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tf {

void FingerSizeFit::describe(ClassBuilder<FingerSizeFit>& c) {
  c.field("phoneMillimetres", &FingerSizeFit::phoneMillimetres)
      .field("tabletMillimetres", &FingerSizeFit::tabletMillimetres)
      .field("after", &FingerSizeFit::after)
      .field("above", &FingerSizeFit::above)
      .field("gap", &FingerSizeFit::gap)
      .field("resize", &FingerSizeFit::resize);
}

Vec2 FingerSizeFit::FittedSize() const {
  const RectTransform* rect = object().get_component<RectTransform>();
  const Canvas* canvas = canvas_of(object());
  const Screen* screen = runtime().service<Screen>();
  if (!rect) return {};
  const Vec2 designed = have_designed_ ? designed_ : rect->size_delta();
  if (!resize || !canvas || !screen) return designed;
  const float px_per_mm = screen->pixels_per_mm();
  const float scale = canvas->scale_factor();
  if (px_per_mm <= 0 || scale <= 0) return designed;
  const float diagonal_mm = std::hypot(float(screen->width()), float(screen->height())) / px_per_mm;
  const float mm = diagonal_mm < kTabletDiagonalMm ? phoneMillimetres : tabletMillimetres;
  // Millimetres become pixels, then canvas units: 13 mm at 10 pixels per mm and scale 2 give 65.
  // On a canvas 1280 wide the ceiling is 160, so 65 stands, and a designed 50 by 80 becomes 65 by
  // 80.
  const float side = std::min(mm * px_per_mm / scale, canvas->size().x / 8);  // canvas units
  return {std::max(designed.x, side), std::max(designed.y, side)};
}

Vec2 FingerSizeFit::FittedPosition(int depth) const {
  const RectTransform* rect = object().get_component<RectTransform>();
  if (!rect) return {};
  const Vec2 designed = have_designed_ ? designed_position_ : rect->anchored_position();
  if (depth > 8) return designed;  // a loop of buttons each beside the next stops here
  Vec2 at = designed;
  const Object* beside = after.get();
  // A neighbour at x -20, 100 wide, with a gap of 40 puts this rect at -160.
  if (const FingerSizeFit* other = beside ? beside->get_component<FingerSizeFit>() : nullptr)
    at.x = other->FittedPosition(depth + 1).x - other->FittedSize().x - gap;
  const Object* below = above.get();
  if (const FingerSizeFit* other = below ? below->get_component<FingerSizeFit>() : nullptr)
    at.y = other->FittedPosition(depth + 1).y + other->FittedSize().y + gap;
  return at;
}

void FingerSizeFit::Fit() {
  RectTransform* rect = object().get_component<RectTransform>();
  if (!rect) return;
  // Taken once, before the first write: a later Fit would otherwise take the fitted size for the
  // scene's and could never shrink again.
  if (!have_designed_) {
    designed_ = rect->size_delta();
    designed_position_ = rect->anchored_position();
    have_designed_ = true;
  }
  rect->set_size_delta(FittedSize());
  rect->set_anchored_position(FittedPosition());
}

}  // namespace tf
