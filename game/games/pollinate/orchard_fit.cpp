/*
 * Sizes and places the orchard for the camera's present view. Fit() computes a scale for each
 * layout, takes the larger, then sets the orchard's position and scale, the listed objects and the
 * movers' speeds. It records the view and the position it ended with, and quiet() compares the
 * scene with that record and with the chosen layout.
 */
#include "game/games/pollinate/orchard_fit.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "game/behaviours/i_constant_move.h"

namespace tf {

void OrchardFit::describe(ClassBuilder<OrchardFit>& c) {
  c.field("wideWidth", &OrchardFit::wideWidth)
      .field("wideHeight", &OrchardFit::wideHeight)
      .field("wideCentreX", &OrchardFit::wideCentreX)
      .field("widePositions", &OrchardFit::widePositions)
      .field("tallWidth", &OrchardFit::tallWidth)
      .field("tallHeight", &OrchardFit::tallHeight)
      .field("tallCentreX", &OrchardFit::tallCentreX)
      .field("tallLift", &OrchardFit::tallLift)
      .field("tallPositions", &OrchardFit::tallPositions)
      .field("layoutObjects", &OrchardFit::layoutObjects)
      .field("topMargin", &OrchardFit::topMargin)
      .field("maxScale", &OrchardFit::maxScale)
      .field("tall", &OrchardFit::tall)
      .field("scale", &OrchardFit::scale);
  c.check([](const OrchardFit& f) -> std::string {
    // Fit() divides by the widths and heights, so a zero has to be caught in the data.
    if (f.wideWidth <= 0 || f.wideHeight <= 0 || f.tallWidth <= 0 || f.tallHeight <= 0 || f.maxScale <= 0)
      return "the layouts' widths and heights and maxScale must be above 0";
    if (f.widePositions.size() != f.layoutObjects.size() || f.tallPositions.size() != f.layoutObjects.size())
      return "widePositions and tallPositions need one entry per layoutObjects entry";
    return "";
  });
}

void OrchardFit::Fit() {
  Camera* camera = main_camera(runtime());
  if (!camera) return;
  const Rect view = camera->visible_world_rect();
  const Vec2 room{view.size().x, view.size().y - topMargin};
  // A 16 by 10 view leaves 16 by 8.6 under a margin of 1.4. With the default sizes wide gets
  // min(1.07, 1.43) = 1.07 and tall min(1.45, 0.96) = 0.96, so wide is taken. A tie also goes to
  // wide.
  const float wide_scale = std::min({room.x / wideWidth, room.y / wideHeight, maxScale});
  const float tall_scale = std::min({room.x / tallWidth, room.y / tallHeight, maxScale});
  tall = tall_scale > wide_scale;
  // The floor keeps the scale positive even when topMargin is larger than the view's height.
  scale = std::max(0.1f, tall ? tall_scale : wide_scale);

  const float centre_x = tall ? tallCentreX : wideCentreX;
  const float lift = tall ? tallLift : 0;
  const Vec3 here = object().position();
  // Subtracting the scaled centre puts the layout's middle, not the orchard's origin, at the
  // screen's centre. The lift raises the origin by the part of the layout that lies below it.
  object().set_position({view.center().x - centre_x * scale, view.min.y + lift * scale, here.z});
  const Vec3 s = object().local_scale();
  if (s.x != scale || s.y != scale) object().set_local_scale({scale, scale, s.z});

  const std::vector<Vec3>& places = tall ? tallPositions : widePositions;
  for (size_t i = 0; i < layoutObjects.size() && i < places.size(); ++i)
    if (Object* o = layoutObjects[i].get())
      if (!(o->local_position() == places[i])) o->set_local_position(places[i]);
  pace_movers();
  fitted_view_ = view;
  // Read back after the move, so quiet() compares with what the object itself reports.
  placed_at_ = object().position();
}

bool OrchardFit::quiet() const {
  Camera* camera = main_camera(runtime());
  // Fit() does nothing without a camera, so no work is pending.
  if (!camera) return true;
  if (!fitted_view_ || !(*fitted_view_ == camera->visible_world_rect()) || !(object().position() == placed_at_))
    return false;
  const Vec3 s = object().local_scale();
  if (s.x != scale || s.y != scale) return false;
  const std::vector<Vec3>& places = tall ? tallPositions : widePositions;
  for (size_t i = 0; i < layoutObjects.size() && i < places.size(); ++i)
    if (const Object* o = layoutObjects[i].get(); o && !(o->local_position() == places[i])) return false;
  return true;
}

void OrchardFit::pace_movers() {
  // The speeds are read once, before the first scaling. Reading them again would compound: 0.5 at
  // scale 0.8 becomes 0.4, then 0.32. A speed set elsewhere is overwritten by the next Fit().
  if (!paced_found_) {
    paced_found_ = true;
    for (IConstantMove* m : object().get_components_in_children<IConstantMove>(true))
      if (auto* c = dynamic_cast<Component*>(m)) paced_.push_back({c->ref<Component>(), m->GetSpeed()});
  }
  for (const Paced& p : paced_)
    if (auto* m = dynamic_cast<IConstantMove*>(p.mover.get())) m->SetSpeed(p.speed * scale);
}

}  // namespace tf
