/*
 * Places children in a row, column or grid by writing their RectTransform fields. arrange gathers
 * the children that take part with their sizes, asks the derived group's slots for one rect per
 * child, and writes those that changed. Each slots measures the whole block, has aligned place it
 * in the padded area, then steps through the children. Coordinates run from the group rect's
 * bottom-left with y up, so filling from the top means subtracting.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"
#include "engine/data/json_read.h"
#include "engine/ui/rect_transform.h"

namespace tf {
namespace {

// Indexed by the enum's value when reading and writing, so the names must stay in the order
// ChildAlignment declares.
const char* const kAlignmentNames[] = {"UpperLeft",  "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                       "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

}  // namespace

std::string FieldCodec<Padding>::read(const DataValue& value, Padding& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  if (!j.is_array() || j.size() != 4) return "expected [left, right, top, bottom]";
  float v[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!j[i].is_number()) return "expected [left, right, top, bottom] numbers";
    if (auto err = json_read::read_float(j[i], v[i]); !err.empty()) return "item " + std::to_string(i) + ": " + err;
  }
  // Assigned only once all four items are read, so a bad item leaves the old padding whole.
  out = {v[0], v[1], v[2], v[3]};
  return "";
}

DataValue FieldCodec<Padding>::write(const Padding& v) { return data_value({v.left, v.right, v.top, v.bottom}); }

std::string FieldCodec<ChildAlignment>::read(const DataValue& value, ChildAlignment& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  if (j.is_string())
    for (int i = 0; i < 9; ++i)
      if (j.get<std::string>() == kAlignmentNames[i]) {
        out = ChildAlignment(i);
        return "";
      }
  return "expected one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, "
         "LowerCenter, LowerRight";
}

DataValue FieldCodec<ChildAlignment>::write(const ChildAlignment& v) { return kAlignmentNames[int(v)]; }

template <class T>
void LayoutGroup::describe_group(ClassBuilder<T>& c) {
  c.field("padding", static_cast<Padding T::*>(&LayoutGroup::padding_))
      .field("childAlignment", static_cast<ChildAlignment T::*>(&LayoutGroup::alignment_));
}

Vec2 LayoutGroup::alignment_fraction() const {
  // The enum runs in rows of three from the top. MiddleRight is 5: 5 % 3 = 2 gives x = 1, and 5 /
  // 3 = 1 gives y = 0.5.
  int i = int(alignment_);
  return {0.5f * float(i % 3), 1 - 0.5f * float(i / 3)};
}

Vec2 LayoutGroup::aligned(Vec2 block, const Rect& area) const {
  Vec2 f = alignment_fraction();
  // Negative when the block is larger than the area; UpperLeft then keeps the top-left corner
  // fixed and lets the block run over on the right and at the bottom.
  Vec2 free = area.size() - block;
  return {area.min.x + free.x * f.x, area.min.y + free.y * f.y};
}

void LayoutGroup::arrange() {
  auto* own = object().get_component<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> children;
  std::vector<Vec2> sizes;
  for (const auto& ref : object().children()) {
    Object* ch = ref.get();
    if (!ch || !ch->active_self() || ch->destroy_pending() || ch->get_component<IgnoreLayout>()) continue;
    auto* r = ch->get_component<RectTransform>();
    if (!r) continue;
    children.push_back(r);
    sizes.push_back(r->rect().size());
  }
  Rect box = own->rect();
  Rect area{{padding_.left, padding_.bottom}, {box.size().x - padding_.right, box.size().y - padding_.top}};
  std::vector<Slot> s = slots(sizes, area);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& r = *children[i];
    Vec2 pivot = r.pivot();
    // anchoredPosition places the pivot, not the corner: a slot starting at 10 and 100 wide gives
    // 60 for a pivot of 0.5.
    Given want{{s[i].min.x + pivot.x * s[i].size.x, s[i].min.y + pivot.y * s[i].size.y}, s[i].size};
    auto it = given_.find(r.serial());
    // Compares with what was last written, not with the child's present position, so a script's
    // move survives while the slot stays the same. The anchors are checked on the child itself,
    // because the offset is measured from the bottom-left only while both are zero.
    if (it != given_.end() && it->second.anchored == want.anchored && it->second.size == want.size &&
        r.anchor_min() == Vec2{0, 0} && r.anchor_max() == Vec2{0, 0})
      continue;
    r.set_anchor_min({0, 0});
    r.set_anchor_max({0, 0});
    r.set_size_delta(want.size);
    r.set_anchored_position(want.anchored);
    // Without this, the next place() would add a move made since the last layout to the new
    // anchoredPosition.
    r.forget_moves();
    given_[r.serial()] = want;
  }
}

void HorizontalLayoutGroup::describe(ClassBuilder<HorizontalLayoutGroup>& c) {
  describe_group(c);
  c.field("spacing", &HorizontalLayoutGroup::spacing_);
}

std::vector<LayoutGroup::Slot> HorizontalLayoutGroup::slots(const std::vector<Vec2>& sizes, const Rect& area) const {
  Vec2 block{0, 0};
  for (size_t i = 0; i < sizes.size(); ++i) {
    block.x += sizes[i].x + (i ? spacing_ : 0);
    block.y = std::max(block.y, sizes[i].y);
  }
  Vec2 at = aligned(block, area);
  float fy = alignment_fraction().y;
  std::vector<Slot> out;
  for (Vec2 size : sizes) {
    // Beside a child 50 high, one 30 high is raised by 20 for an upper alignment, 10 for a middle
    // one and 0 for a lower one.
    out.push_back({{at.x, at.y + (block.y - size.y) * fy}, size});
    at.x += size.x + spacing_;
  }
  return out;
}

void VerticalLayoutGroup::describe(ClassBuilder<VerticalLayoutGroup>& c) {
  describe_group(c);
  c.field("spacing", &VerticalLayoutGroup::spacing_);
}

std::vector<LayoutGroup::Slot> VerticalLayoutGroup::slots(const std::vector<Vec2>& sizes, const Rect& area) const {
  Vec2 block{0, 0};
  for (size_t i = 0; i < sizes.size(); ++i) {
    block.y += sizes[i].y + (i ? spacing_ : 0);
    block.x = std::max(block.x, sizes[i].x);
  }
  Vec2 at = aligned(block, area);
  float fx = alignment_fraction().x;
  float top = at.y + block.y;  // the first child at the top
  std::vector<Slot> out;
  for (Vec2 size : sizes) {
    out.push_back({{at.x + (block.x - size.x) * fx, top - size.y}, size});
    top -= size.y + spacing_;
  }
  return out;
}

void GridLayoutGroup::describe(ClassBuilder<GridLayoutGroup>& c) {
  describe_group(c);
  c.field("cellSize", &GridLayoutGroup::cell_size_)
      .field("spacing", &GridLayoutGroup::spacing_)
      .field("constraintCount", &GridLayoutGroup::columns_);
  c.check([](const GridLayoutGroup& g) -> std::string {
    return g.columns_ >= 1 ? "" : "field constraintCount: must be at least 1";
  });
}

std::vector<LayoutGroup::Slot> GridLayoutGroup::slots(const std::vector<Vec2>& sizes, const Rect& area) const {
  int n = int(sizes.size());
  // Fewer children than columns narrow the block to the columns in use, so alignment works on what
  // is there. The outer max keeps the divisor above zero for an empty group.
  int cols = std::max(1, std::min(columns_, n));
  int rows = n ? (n + cols - 1) / cols : 0;
  Vec2 block{cols * cell_size_.x + (cols - 1) * spacing_.x, rows ? rows * cell_size_.y + (rows - 1) * spacing_.y : 0};
  Vec2 at = aligned(block, area);
  std::vector<Slot> out;
  for (int i = 0; i < n; ++i) {
    int col = i % cols, row = i / cols;  // rows fill left to right, from the top
    // With 5 children, 3 columns, 100x100 cells and spacing 10, the block is 320x210. Child 4
    // falls in column 1, row 1, so its corner is 110 right of and 0 above the block's.
    Vec2 min{at.x + col * (cell_size_.x + spacing_.x), at.y + block.y - (row + 1) * cell_size_.y - row * spacing_.y};
    out.push_back({min, cell_size_});
  }
  return out;
}

}  // namespace tf
