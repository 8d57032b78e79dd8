// engine/ui/rect_transform.h — a rectangle laid out in its parent's rectangle, which places its
// object: the UI's way of anchoring to the screen's edges and scaling with it.
//
// The parent rect is that of the nearest ancestor with a RectTransform, or the canvas's. With it
// (P, in the parent's local canvas units):
//   anchor corners  a0 = P.min + anchorMin × P.size,  a1 = P.min + anchorMax × P.size
//   size            (a1 - a0) + sizeDelta
//   pivot point     a0 + (a1 - a0) × pivot + anchoredPosition
// The object's LOCAL x, y are set to the pivot point (its z is left alone), so the object has a
// true world position: colliders, sprite renderers and pointer handlers on UI objects work, with
// sizes in canvas units. The rect itself, in the object's own space, is
// [-pivot × size, (1 - pivot) × size].
//
// Moves from elsewhere are kept: when something else (a script, an animation) changed the local
// x, y since the last layout, the change is added to anchoredPosition and the position is left
// exactly as it was set; re-parenting keeps the current local position the same way. A rect that
// lies under no canvas does not move its object. Data fields: "anchorMin", "anchorMax"
// ([0.5, 0.5] each), "pivot" ([0.5, 0.5]), "anchoredPosition" ([0, 0]), "sizeDelta" ([100, 100]).
#pragma once

#include <array>
#include <cstring>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/rect.h"

namespace tf {

template <class T>
class ClassBuilder;

class RectTransform : public Component {
 public:
  static void describe(ClassBuilder<RectTransform>& c);

  /// Anchors as fractions 0..1 of the parent rect, from its bottom-left corner.
  Vec2 anchor_min() const { return anchor_min_; }
  Vec2 anchor_max() const { return anchor_max_; }
  void set_anchor_min(Vec2 a) { set(anchor_min_, a); }
  void set_anchor_max(Vec2 a) { set(anchor_max_, a); }
  /// The point of the rect that its object's position is, 0..1 from the rect's bottom-left.
  Vec2 pivot() const { return pivot_; }
  void set_pivot(Vec2 p) { set(pivot_, p); }
  /// The pivot's offset from its anchor point, canvas units.
  Vec2 anchored_position() const { return anchored_position_; }
  void set_anchored_position(Vec2 p) { set(anchored_position_, p); }
  /// The size beyond the anchors' span, canvas units (the size itself when the anchors meet).
  Vec2 size_delta() const { return size_delta_; }
  void set_size_delta(Vec2 s) { set(size_delta_, s); }

  /// The rect in the object's own space, canvas units (pivot at the origin), from the fields and
  /// the parent rect as they are now. On a canvas's own object: the canvas's rect.
  Rect rect() const;
  /// The parent rect this one lays out in (see above), or nothing under no canvas.
  std::optional<Rect> parent_rect() const;

  /// Lays out the chain from the canvas down to this rect (so that what follows sees changes made
  /// since the last layout), then gives the rect's corners in world units: bottom-left,
  /// bottom-right, top-right, top-left of the rect.
  std::array<Vec3, 4> world_corners();
  /// The axis-aligned world box of the rect (xy, world units), laid out first.
  Rect world_rect();
  /// The axis-aligned box of the rect on the screen, pixels from the bottom-left (y up), through
  /// the main camera; laid out first. Its centre is where a finger taps the element.
  Rect screen_rect();

  /// Sets the object's local x, y from the fields (see above). The layout passes call it.
  void place();
  /// Forgets a move made since the last layout: the next place() puts the object where the fields
  /// say. A layout group calls it on the children it gives a new slot, so that the slot wins over
  /// a script's placement in the same frame (a child added and placed at its parent's centre).
  void forget_moves() {
    if (!written_) return;
    written_.reset();
    note_change();
  }

 protected:
  void awake() override { place(); }

 private:
  struct Parent {
    Rect rect;
    const Object* owner;  // the object whose local space `rect` is in
  };
  std::optional<Parent> find_parent() const;
  /// The pivot point in the direct parent's local space, for the parent rect `p`.
  Vec2 target_position(const Parent& p) const;
  // A field set to a different value is a change that the layout must see (Object::note_change).
  void set(Vec2& field, Vec2 v) {
    if (std::memcmp(&field, &v, sizeof v) == 0) return;
    field = v;
    note_change();
  }

  Vec2 anchor_min_{0.5f, 0.5f}, anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchored_position_{};
  Vec2 size_delta_{100, 100};
  // What the last layout left: the local x, y it wrote or adopted, the target it computed, and
  // the parent it did so under.
  std::optional<Vec2> written_;
  Vec2 last_target_{};
  ObjectRef placed_parent_;
};

}  // namespace tf
