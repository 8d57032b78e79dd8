/*
 * Turns anchors, pivot, offset and size into a rectangle and into its object's local position.
 * Rectangles are computed on demand: each asks its nearest ancestor with a rect, which asks its
 * own in turn. place() remembers what it last wrote, for which target and under which parent, and
 * so tells its own writes from outside moves. The world and screen queries place the ancestors
 * first, then measure.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace tf {

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
  c.field("anchorMin", &RectTransform::anchor_min_)
      .field("anchorMax", &RectTransform::anchor_max_)
      .field("pivot", &RectTransform::pivot_)
      .field("anchoredPosition", &RectTransform::anchored_position_)
      .field("sizeDelta", &RectTransform::size_delta_);
}

std::optional<RectTransform::Parent> RectTransform::find_parent() const {
  // The canvas test comes first, so an ancestor with both components answers as a canvas.
  for (const Object* a = object().parent(); a; a = a->parent()) {
    if (const auto* cv = a->get_component<Canvas>()) return Parent{cv->rect(), a};
    if (const auto* rt = a->get_component<RectTransform>()) return Parent{rt->rect(), a};
  }
  return std::nullopt;
}

std::optional<Rect> RectTransform::parent_rect() const {
  if (auto p = find_parent()) return p->rect;
  return std::nullopt;
}

Rect RectTransform::rect() const {
  if (const auto* cv = object().get_component<Canvas>()) return cv->rect();
  Vec2 size = size_delta_;
  if (auto p = find_parent()) {
    Vec2 span = p->rect.size();
    // With anchors 0 and 1 across a parent 200 wide and a size delta of -20, the width is 180;
    // pivot 0.5 then gives -90 to 90. Without a parent the delta alone is the size.
    size = size + Vec2{(anchor_max_.x - anchor_min_.x) * span.x, (anchor_max_.y - anchor_min_.y) * span.y};
  }
  Vec2 lo{-pivot_.x * size.x, -pivot_.y * size.y};
  return {lo, lo + size};
}

Vec2 RectTransform::target_position(const Parent& p) const {
  Vec2 span = p.rect.size();
  Vec2 a0{p.rect.min.x + anchor_min_.x * span.x, p.rect.min.y + anchor_min_.y * span.y};
  Vec2 a1{p.rect.min.x + anchor_max_.x * span.x, p.rect.min.y + anchor_max_.y * span.y};
  // For a parent from -100 to 100 with anchors 0 and 1, pivot 0.25 and offset 10 give -100 + 50 +
  // 10 = -40.
  Vec2 point{a0.x + (a1.x - a0.x) * pivot_.x + anchored_position_.x,
             a0.y + (a1.y - a0.y) * pivot_.y + anchored_position_.y};
  const Object* parent = object().parent();
  if (p.owner == parent) return point;
  // Plain objects in between: go through the world into the direct parent's space.
  Vec3 world = p.owner->world_matrix().transform_point({point.x, point.y, 0});
  return parent->world_matrix().inverse_affine().transform_point(world).xy();
}

void RectTransform::place() {
  Object& o = object();
  if (o.get_component<Canvas>()) return;  // the canvas places its own object
  auto parent = find_parent();
  if (!parent) return;
  Vec3 local = o.local_position();
  Vec2 now = local.xy();
  ObjectRef parent_ref = o.parent() ? o.parent()->ref() : ObjectRef{};
  // Tested before the move below, because written_ is in the old parent's space and a difference
  // from it would mean nothing. With the object at 50 and a new target of 30, the offset grows by
  // 20.
  if (written_ && !(placed_parent_ == parent_ref)) {
    // Re-parented: keep the local position, expressed against the new parent's anchors.
    anchored_position_ = anchored_position_ + (now - target_position(*parent));
    written_ = now;
    // Computed again with the new offset, so that the next call finds the target unchanged and
    // writes nothing.
    last_target_ = target_position(*parent);
    placed_parent_ = parent_ref;
    return;
  }
  // Written at 10 and found at 15, the offset grows by 5.
  if (written_ && !(now == *written_)) {
    // Moved by someone else: keep the move exactly as it was made.
    anchored_position_ = anchored_position_ + (now - *written_);
    written_ = now;
    last_target_ = target_position(*parent);
    return;
  }
  Vec2 target = target_position(*parent);
  // An empty written_, on the first call or after forget_moves(), passes all three tests and
  // forces the write.
  if (written_ && target == last_target_) return;
  o.set_local_position({target.x, target.y, local.z});
  written_ = target;
  last_target_ = target;
  placed_parent_ = parent_ref;
}

std::array<Vec3, 4> RectTransform::world_corners() {
  // The chain from the canvas down, so that changes since the last layout pass are seen.
  std::vector<Object*> chain;
  for (Object* a = &object(); a; a = a->parent()) {
    chain.push_back(a);
    if (a->get_component<Canvas>()) break;
  }
  // Parents go before children, since each placement reads the rects and matrices above it.
  std::reverse(chain.begin(), chain.end());
  for (Object* a : chain) {
    if (auto* cv = a->get_component<Canvas>()) {
      cv->place();
      continue;
    }
    if (Object* p = a->parent())
      for (auto* g : p->get_components<LayoutGroup>())
        if (g->active_and_enabled()) g->arrange();
    if (auto* r = a->get_component<RectTransform>()) r->place();
  }
  Rect r = rect();
  Mat4 m = object().world_matrix();
  return {m.transform_point({r.min.x, r.min.y, 0}), m.transform_point({r.max.x, r.min.y, 0}),
          m.transform_point({r.max.x, r.max.y, 0}), m.transform_point({r.min.x, r.max.y, 0})};
}

Rect RectTransform::world_rect() {
  auto c = world_corners();
  Vec2 pts[4] = {c[0].xy(), c[1].xy(), c[2].xy(), c[3].xy()};
  // A rotated rect gets a box larger than itself.
  return Rect::around(pts, 4);
}

Rect RectTransform::screen_rect() {
  auto c = world_corners();
  Camera* cam = main_camera(runtime());
  // The layout has already run by now, so objects are placed even when there is no camera to
  // measure through.
  if (!cam) return {};
  CameraView view = cam->view();
  Vec2 pts[4];
  for (int i = 0; i < 4; ++i) pts[i] = view.world_to_screen(c[i]).xy();
  return Rect::around(pts, 4);
}

}  // namespace tf
