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
      .field("tabletMillimetres", &FingerSizeFit::tabletMillimetres);
}

void FingerSizeFit::Fit() {
  RectTransform* rect = object().get_component<RectTransform>();
  Canvas* canvas = canvas_of(object());
  const Screen* screen = runtime().service<Screen>();
  if (!rect || !canvas || !screen) return;
  if (!have_designed_) {
    designed_ = rect->size_delta();
    have_designed_ = true;
  }
  const float px_per_mm = screen->pixels_per_mm();
  const float scale = canvas->scale_factor();
  if (px_per_mm <= 0 || scale <= 0) {
    rect->set_size_delta(designed_);
    return;
  }
  const float diagonal_mm = std::hypot(float(screen->width()), float(screen->height())) / px_per_mm;
  const float mm = diagonal_mm < kTabletDiagonalMm ? phoneMillimetres : tabletMillimetres;
  const float side = mm * px_per_mm / scale;  // canvas units
  rect->set_size_delta({std::max(designed_.x, side), std::max(designed_.y, side)});
}

}  // namespace tf
