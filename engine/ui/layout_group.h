// engine/ui/layout_group.h — components that arrange the rects of their object's active children
// in a row, a column or a grid, inside their own rect less the padding.
//
// Each active child with a RectTransform gets its anchors set to the group's bottom-left corner
// and its anchoredPosition (and, in a grid, its sizeDelta to the cell size) set so that it sits in
// its slot; a row or column keeps each child's current size. The block of children is placed in
// the padded area by "childAlignment" ("UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
// "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"; default "UpperLeft").
// A group writes a child's fields only when the slot it computes changes (a child shown, hidden,
// added, or the group resized), so a child moved by a script stays where it was moved until then;
// a slot written wins over a move made in the same frame (a child added and placed by a script).
// Arranged whenever a layout pass lays its object out (ui_layout.h), before its children, which
// are taken in object order.
// A child with an IgnoreLayout component takes no slot and keeps the place its own rect gives it
// (a row of stars under the pictures that a button's grid arranges).
// Data fields: "padding" ([left, right, top, bottom], canvas units), "childAlignment", and
//   HorizontalLayoutGroup, VerticalLayoutGroup: "spacing" (canvas units between children);
//   GridLayoutGroup: "cellSize" ([100, 100]), "spacing" ([x, y]), "constraintCount" (columns, >= 1).
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_codec.h"
#include "engine/render/rect.h"

namespace tf {

template <class T>
class ClassBuilder;
class RectTransform;

/// Space kept free inside a group's rect, canvas units; data form [left, right, top, bottom].
struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  friend bool operator==(const Padding&, const Padding&) = default;
};

/// Where a block of children sits in the free area.
enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                            LowerCenter, LowerRight };

template <>
struct FieldCodec<Padding> {
  static constexpr const char* kType = "padding";
  static std::string read(const DataValue& j, Padding& out, LoadContext&);
  static DataValue write(const Padding& v);
};

template <>
struct FieldCodec<ChildAlignment> {
  static constexpr const char* kType = "alignment";
  static std::string read(const DataValue& j, ChildAlignment& out, LoadContext&);
  static DataValue write(const ChildAlignment& v);
};

class LayoutGroup : public Component {
 public:
  Padding padding() const { return padding_; }
  void set_padding(Padding p) { set(padding_, p); }
  ChildAlignment child_alignment() const { return alignment_; }
  void set_child_alignment(ChildAlignment a) { set(alignment_, a); }

  /// Sets the fields of the active children's rects for their slots (see above). Does nothing
  /// without a RectTransform on the group's own object.
  void arrange();

 protected:
  struct Slot {
    Vec2 min;   // bottom-left corner of the child's rect, from the group rect's bottom-left
    Vec2 size;  // canvas units
  };
  /// The slots of `sizes.size()` children in order, given their current sizes and the group's
  /// padded area `area` (from the group rect's bottom-left).
  virtual std::vector<Slot> slots(const std::vector<Vec2>& sizes, const Rect& area) const = 0;
  /// Where a block of `block` size sits in `area`.
  Vec2 aligned(Vec2 block, const Rect& area) const;
  /// 0, 0.5 or 1 along each axis for the alignment (x from the left, y from the bottom).
  Vec2 alignment_fraction() const;

  template <class T>
  static void describe_group(ClassBuilder<T>& c);
  // A field set to a different value is a change that the layout must see (Object::note_change);
  // scripts that fit a group to the screen set the same values in every frame.
  template <class V>
  void set(V& field, V v) {
    if (std::memcmp(&field, &v, sizeof v) == 0) return;
    field = v;
    note_change();
  }

  Padding padding_;
  ChildAlignment alignment_ = ChildAlignment::UpperLeft;

 private:
  struct Given {
    Vec2 anchored, size;
  };
  std::map<uint32_t, Given> given_;  // by the child rect's serial: what this group last wrote
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  static void describe(ClassBuilder<HorizontalLayoutGroup>& c);
  float spacing() const { return spacing_; }
  void set_spacing(float s) { set(spacing_, s); }

 protected:
  std::vector<Slot> slots(const std::vector<Vec2>& sizes, const Rect& area) const override;

 private:
  float spacing_ = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  static void describe(ClassBuilder<VerticalLayoutGroup>& c);
  float spacing() const { return spacing_; }
  void set_spacing(float s) { set(spacing_, s); }

 protected:
  std::vector<Slot> slots(const std::vector<Vec2>& sizes, const Rect& area) const override;

 private:
  float spacing_ = 0;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  static void describe(ClassBuilder<GridLayoutGroup>& c);
  Vec2 cell_size() const { return cell_size_; }
  void set_cell_size(Vec2 s) { set(cell_size_, s); }
  Vec2 spacing() const { return spacing_; }
  void set_spacing(Vec2 s) { set(spacing_, s); }
  /// Columns (at least 1).
  int constraint_count() const { return columns_; }
  void set_constraint_count(int columns) { set(columns_, columns < 1 ? 1 : columns); }

 protected:
  std::vector<Slot> slots(const std::vector<Vec2>& sizes, const Rect& area) const override;

 private:
  Vec2 cell_size_{100, 100};
  Vec2 spacing_{};
  int columns_ = 2;
};

/// Marks a child that its parent's layout group leaves where its own rect puts it.
class IgnoreLayout : public Component {
 public:
  static void describe(ClassBuilder<IgnoreLayout>&) {}
};

}  // namespace tf
