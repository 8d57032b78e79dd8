#include "engine/ui/ui_layout.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace tf {
namespace {

void lay_out(Object& o) {
  if (auto* r = o.get_component<RectTransform>()) r->place();
  for (auto* g : o.get_components<LayoutGroup>())
    if (g->active_and_enabled()) g->arrange();
  for (const auto& ref : o.children())
    if (Object* ch = ref.get())
      if (!ch->get_component<Canvas>()) lay_out(*ch);
}

}  // namespace

void lay_out_tree(Object& root) { lay_out(root); }

void lay_out_all_canvases(Runtime& rt) {
  std::vector<Canvas*> canvases;
  for (Object* o : rt.scene_order(true))
    for (Canvas* c : o->get_components<Canvas>())
      if (c->active_and_enabled()) canvases.push_back(c);
  for (Canvas* c : canvases) c->layout();
}

}  // namespace tf
