#include "engine/render/render_system.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/drawable.h"
#include "engine/render/sorting.h"

namespace tf {

RenderSystem::RenderSystem(Runtime& rt, const AssetFiles& files) : sprites_(files), screen_(rt) {}

void RenderSystem::run_step(FrameStep step, Runtime& rt) {
  if (step != FrameStep::Render) return;
  if (!build_every_frame_ && !requested_) return;
  requested_ = false;
  std::swap(list_, previous_);
  build_draw_list(rt);
  unchanged_lists_ = list_ == previous_ ? unchanged_lists_ + 1 : 0;
}

double RenderSystem::next_change(const Runtime&) const {
  if (!build_every_frame_ || unchanged_lists_ >= 2) return std::numeric_limits<double>::infinity();
  return 0;
}

const DrawList& RenderSystem::build_draw_list(Runtime& rt) {
  rt.catch_up(FrameStep::Layout);
  built_frame_ = rt.frame_count();
  list_.width = screen_.width();
  list_.height = screen_.height();
  Camera* cam = main_camera(rt);
  if (!cam) {
    list_.items.clear();
    list_.clear = DrawList{}.clear;
    if (!warned_no_camera_) rt.log().warning("render: no active camera, nothing is drawn");
    warned_no_camera_ = true;
    return list_;
  }
  warned_no_camera_ = false;
  list_.clear = cam->background();
  CameraView view = cam->view();

  std::vector<Entry>& entries = entries_;  // keeps its memory from frame to frame
  entries.clear();
  const auto index = rt.scene_index();
  // The index holds objects active in the hierarchy only.
  for (const auto& d : index->all<Drawable>())
    if (d.component->enabled()) {
      const SortKey key = sort_key_of(*d.as, *d.component, view.position.z);
      entries.push_back({key, depth_steps(key.depth), d.as});
    }
  // drawn_before, with each depth's steps worked out once.
  const auto before = [](const Entry& a, const Entry& b) {
    if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    return a.depth_steps > b.depth_steps;
  };
  // Most frames draw in the order of the last: a list already in order is left as it is, as the
  // stable sort would leave it.
  if (!std::is_sorted(entries.begin(), entries.end(), before)) std::stable_sort(entries.begin(), entries.end(), before);

  {
    // Written over the items of the list before last (list_ and previous_ take turns).
    DrawContext ctx(view, list_);
    for (const Entry& e : entries) e.drawable->draw(ctx);
  }
  return list_;
}

}  // namespace tf
