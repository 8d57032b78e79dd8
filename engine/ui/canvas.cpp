/*
 * Fits a canvas to what the main camera shows and decides how much of its tree has to be laid out
 * again. The screen size and the reference fields give scale_factor(), from which size(), rect()
 * and the object's transform follow. Both layout paths place the canvas first, then lay out, then
 * call laid_out(); the stamp and rect stored there are what the next lay_out_changes() compares
 * against.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_layout.h"

namespace tf {
namespace {

Vec2 screen_size(const Runtime& rt) {
  if (const auto* s = rt.service<Screen>()) return {float(s->width()), float(s->height())};
  return {float(Screen::kDefaultWidth), float(Screen::kDefaultHeight)};
}

// A parent flattened to zero scale on an axis gives `a` back undivided instead of an infinite
// local scale.
float divided(float a, float b) { return b != 0 ? a / b : a; }

}  // namespace

void Canvas::describe(ClassBuilder<Canvas>& c) {
  c.field("referenceWidth", &Canvas::reference_width_)
      .field("referenceHeight", &Canvas::reference_height_)
      .field("match", &Canvas::match_)
      .field("minimumWidth", &Canvas::minimum_width_)
      .field("planeDistance", &Canvas::plane_distance_)
      .field("sortingLayer", &Canvas::sorting_layer_)
      .field("sortingOrder", &Canvas::sorting_order_);
  // The conditions are written as negated comparisons so that NaN, for which every comparison is
  // false, is rejected as well.
  c.check([](const Canvas& cv) -> std::string {
    if (!(cv.reference_width_ > 0) || !(cv.reference_height_ > 0))
      return "fields referenceWidth, referenceHeight: must be greater than 0";
    if (!(cv.match_ >= 0 && cv.match_ <= 1)) return "field match: must be within 0..1";
    if (!(cv.minimum_width_ >= 0)) return "field minimumWidth: must be 0 or more";
    return "";
  });
}

void Canvas::set_reference_resolution(Vec2 size) {
  const Vec2 was = reference_resolution();
  if (size.x > 0) reference_width_ = size.x;
  if (size.y > 0) reference_height_ = size.y;
  if (!(reference_resolution() == was)) note_change();
}

void Canvas::set_match(float match) {
  const float was = match_;
  // NaN fails the comparison and becomes 0, like a negative value.
  match_ = match >= 0 ? std::min(match, 1.f) : 0.f;
  if (match_ != was) note_change();
}

float Canvas::scale_factor() const {
  Vec2 screen = screen_size(runtime());
  float m = std::clamp(match_, 0.f, 1.f);
  // With the 1920 x 1080 reference, match 0.5 and a 960 x 1080 screen, s = 0.5^0.5 * 1 = 0.707, a
  // canvas about 1358 units wide. A minimum width of 1920 caps s at 960 / 1920 = 0.5, which makes
  // the canvas 1920 x 2160.
  float s = std::pow(screen.x / reference_width_, 1 - m) * std::pow(screen.y / reference_height_, m);
  if (minimum_width_ > 0) s = std::min(s, screen.x / minimum_width_);
  // A zero-sized screen would give 0 here; falling back to 1 keeps size() and place() from
  // dividing by it or collapsing the canvas.
  return std::isfinite(s) && s > 0 ? s : 1.f;
}

Vec2 Canvas::size() const {
  Vec2 screen = screen_size(runtime());
  float s = scale_factor();
  return {screen.x / s, screen.y / s};
}

Rect Canvas::rect() const {
  Vec2 half = size() * 0.5f;
  return {{-half.x, -half.y}, half};
}

void Canvas::place() { place(main_camera(runtime())); }

void Canvas::place(const Camera* cam) {
  if (!cam) return;
  CameraView view = cam->view();
  float k = scale_factor() / view.pixels_per_unit();  // world units per canvas unit
  Object& o = object();
  Object* parent = o.parent();
  Vec3 ps = parent ? parent->lossy_scale() : Vec3{1, 1, 1};
  // Dividing by the parent's world scale cancels it: for k = 0.005 under a parent scaled by 2, the
  // local scale is 0.0025 and the canvas still matches the screen.
  o.set_local_scale({divided(k, ps.x), divided(k, ps.y), divided(k, ps.z)});
  if (parent) o.set_euler({0, 0, 0});
  else o.set_local_euler({0, 0, 0});
  o.set_position(view.position + Vec3{0, 0, plane_distance_});
}

void Canvas::layout() {
  place();
  lay_out_tree(object());
  laid_out(rect());
}

size_t Canvas::lay_out_changes(const Camera* main_camera) {
  place(main_camera);  // what it moves is stamped: the canvas is then laid out whole
  const Rect now = rect();
  const uint64_t since = laid_out_at_;
  bool whole = since == 0 || !(now == laid_out_rect_);
  // Objects above the canvas take part in the world matrices of what is under it.
  for (const Object* a = object().parent(); a && !whole; a = a->parent()) whole = a->changed_at() >= since;
  // Stamps equal to `since` count as changes, here and in the ancestor test above. Returning early
  // keeps the old stamp, which still describes the last real layout.
  if (!whole && object().subtree_changed_at() < since) return 0;
  size_t placed = whole ? lay_out_tree(object()) : tf::lay_out_changes(object(), since);
  laid_out(now);
  return placed;
}

void Canvas::laid_out(Rect rect) {
  laid_out_rect_ = rect;
  // Taken after the layout, so the transforms the layout itself wrote are older than the stamp and
  // do not cause another layout in the next pass.
  laid_out_at_ = runtime().next_change_stamp();
}

Canvas* canvas_of(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    if (auto* c = o->get_component<Canvas>()) return c;
  return nullptr;
}

}  // namespace tf
