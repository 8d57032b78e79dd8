/*
 * Finds the topmost graphic under a pixel and turns a press and a release on the same button into
 * a click. The press stores a reference to the button in pressed_; the release takes it back and
 * hit-tests again, so a button that was destroyed, disabled or covered in the meantime is not
 * clicked. Pointer clicks and clicks from code both go through click(), which records the button's
 * object before the listeners run.
 */
#include "engine/ui/event_system.h"

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sorting.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"

namespace tf {

Graphic* EventSystem::graphic_at(Runtime& rt, Vec2 pixel) {
  Camera* cam = main_camera(rt);
  if (!cam) return nullptr;
  float camera_z = cam->object().position().z;
  Graphic* best = nullptr;
  SortKey best_key;
  const auto index = rt.scene_index();
  for (const auto& entry : index->all<Graphic>()) {
    Graphic* g = entry.as;
    if (!g->raycast_target() || !g->active_and_enabled() || !g->contains_screen_point(pixel)) continue;
    SortKey key = sort_key_of(*g, *g, camera_z);
    // Later in scene order wins ties: it is drawn over.
    if (!best || !drawn_before(key, best_key)) {
      best = g;
      best_key = key;
    }
  }
  return best;
}

namespace {
/// The nearest Button on the graphic's object or an ancestor, clickable or not.
Button* nearest_button(Graphic* g) {
  if (!g) return nullptr;
  for (Object* o = &g->object(); o; o = o->parent())
    if (Button* b = o->get_component<Button>()) return b;
  return nullptr;
}
}  // namespace

Button* EventSystem::button_at(Runtime& rt, Vec2 pixel) {
  // The search stops at the nearest button, so a non-clickable button nested in a clickable one
  // blocks the press instead of passing it up.
  Button* b = nearest_button(graphic_at(rt, pixel));
  return b && b->clickable() ? b : nullptr;
}

Object* EventSystem::interface_element_at(Runtime& rt, Vec2 pixel) const {
  Graphic* g = graphic_at(rt, pixel);
  return g ? &g->object() : nullptr;
}

void EventSystem::run_step(FrameStep step, Runtime& rt) {
  if (step != FrameStep::UiEvents) return;
  const Input* input = rt.service<Input>();
  if (!input) return;
  // Handled before the press, so a new press reported in the same frame as a cancel is still
  // remembered.
  if (input->pointer_cancelled()) pressed_ = {};
  if (input->pointer_pressed()) {
    Button* b = button_at(rt, input->pointer_position());
    pressed_ = b ? b->ref<Button>() : Ref<Button>{};
    selected_ = b ? b->object().ref() : ObjectRef{};
    clicked_ = {};
    // The second hit test runs only on a miss, to tell a button that is merely not interactable
    // from empty space or a disabled component.
    if (!b)
      if (Button* refused = nearest_button(graphic_at(rt, input->pointer_position())))
        if (refused->active_and_enabled() && !refused->interactable()) refused->refuse();
    return;
  }
  if (!input->pointer_released()) return;
  Button* b = pressed_.get();
  // Cleared before the click, so pressed_button() is already nullptr while the listeners run.
  pressed_ = {};
  if (b && b->clickable() && button_at(rt, input->pointer_position()) == b) click(*b);
}

bool EventSystem::click(Button& button) {
  if (!button.clickable()) return false;
  clicked_ = button.object().ref();
  selected_ = clicked_;
  button.invoke();
  return true;
}

void EventSystem::scene_loaded(Runtime& rt) { lay_out_all_canvases(rt); }

}  // namespace tf
