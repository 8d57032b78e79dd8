#include "engine/ui/ui_layout.h"

#include <cstdio>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace tf {
namespace {

// `above_unchanged`: no object from the root down to `o`'s parent changed since `since` (nor the
// root's parent rect), so a subtree of `o` in which nothing changed would be laid out exactly as it
// is and may be skipped. Placing and arranging stamp what they move, so that what follows sees it.
void lay_out(Object& o, bool above_unchanged, uint64_t since, size_t& placed) {
  if (auto* r = o.get_component<RectTransform>()) {
    r->place();
    ++placed;
  }
  for (auto* g : o.get_components<LayoutGroup>())
    if (g->active_and_enabled()) g->arrange();
  const bool unchanged = above_unchanged && o.changed_at() < since;
  for (const auto& ref : o.children())
    if (Object* ch = ref.get()) {
      if (unchanged && ch->subtree_changed_at() < since) continue;
      if (!ch->get_component<Canvas>()) lay_out(*ch, unchanged, since, placed);
    }
}

}  // namespace

size_t lay_out_tree(Object& root) {
  size_t placed = 0;
  lay_out(root, false, 0, placed);
  return placed;
}

size_t lay_out_changes(Object& root, uint64_t since) {
  size_t placed = 0;
  lay_out(root, true, since, placed);
  return placed;
}

void LayoutPass::run(Runtime& rt) {
  if (version_ != rt.hierarchy_version()) {
    version_ = rt.hierarchy_version();
    canvases_.clear();
    camera_ = nullptr;
    const auto index = rt.scene_index();
    for (const auto& cv : index->all<Canvas>())
      if (cv.as->active_and_enabled()) canvases_.push_back(cv.as);
    camera_ = main_camera(rt);
  }
  placed_last_ = 0;
  for (Canvas* c : canvases_) placed_last_ += c->lay_out_changes(camera_);
  placed_total_ += placed_last_;
  ++runs_;
}

std::string LayoutPass::summary() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "interface layout: %llu passes placed %llu rects (%.2f a pass), %zu in the last",
                static_cast<unsigned long long>(runs_), static_cast<unsigned long long>(placed_total_),
                runs_ ? double(placed_total_) / double(runs_) : 0.0, placed_last_);
  return buf;
}

void lay_out_all_canvases(Runtime& rt) {
  if (auto* pass = rt.service<LayoutPass>()) {
    pass->run(rt);
    return;
  }
  LayoutPass once;
  once.run(rt);
}

}  // namespace tf
