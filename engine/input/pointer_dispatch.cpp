/*
 * Turns each frame's pointer state into hook calls on the PointerHandler components of one object.
 * A press finds that object by hit test and keeps a handle to it; later frames send it drags, and
 * a release or cancel ends the press there, wherever the pointer has gone. Each run also stores
 * the pointer position, from which the next run measures movement.
 */
#include "engine/input/pointer_dispatch.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/pointer_hit.h"
#include "engine/render/camera.h"

namespace tf {
namespace {

using Hook = void (PointerHandler::*)(const PointerEvent&);

void notify(Object& o, Hook hook, const PointerEvent& event) {
  // Collected first: a handler may add or remove components of the object.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : o.components())
    if (component_cast<PointerHandler>(c.get())) handlers.push_back(c->ref<Component>());
  for (const auto& ref : handlers) {
    Component* c = ref.get();
    // Checked right before each call, so a component that an earlier handler switched off is
    // skipped.
    if (!c || !c->active_and_enabled()) continue;
    (component_cast<PointerHandler>(c)->*hook)(event);
  }
}

}  // namespace

PointerEvent PointerDispatch::event_for(Runtime& rt, const Object& object, Vec2 screen, Vec2 press_screen,
                                        Vec2 previous, int64_t finger) {
  PointerEvent e;
  e.screen = screen;
  e.press_screen = press_screen;
  e.screen_delta = screen - previous;
  e.finger = finger;
  Camera* cam = main_camera(rt);
  if (!cam) {
    e.world = {screen.x, screen.y, 0};
    e.press_world = {press_screen.x, press_screen.y, 0};
    e.world_delta = {e.screen_delta.x, e.screen_delta.y, 0};
    return e;
  }
  // One view for all three conversions: the same camera, screen and depth.
  CameraView view = cam->view();
  e.depth = view.world_to_screen(object.position()).z;
  e.world = view.screen_to_world({screen.x, screen.y, e.depth});
  e.press_world = view.screen_to_world({press_screen.x, press_screen.y, e.depth});
  // The old position goes through the current camera and depth, so the difference holds the
  // pointer's movement alone.
  Vec3 before = view.screen_to_world({previous.x, previous.y, e.depth});
  e.world_delta = {e.world.x - before.x, e.world.y - before.y, 0};
  return e;
}

void PointerDispatch::run(Runtime& rt, const Input& input) {
  Vec2 now = input.pointer_position();
  Vec2 previous = last_screen_;
  last_screen_ = now;
  auto event = [&](const Object& o) {
    return event_for(rt, o, now, press_screen_, previous, input.pointer_finger());
  };
  // Comes before the press check: when both fall in one frame, the old object hears up before the
  // new one hears down.
  if (input.pointer_cancelled()) {
    Object* was = pressed_.get();
    pressed_ = {};
    if (was) notify(*was, &PointerHandler::on_pointer_up, event(*was));
  }
  if (input.pointer_pressed()) {
    pressed_ = {};
    press_screen_ = now;
    // The event lambda holds this variable by reference, so the down event gets zero deltas.
    previous = now;  // a press starts without movement
    if (Object* hit = world_object_under(rt, now)) {
      pressed_ = hit->ref();
      notify(*hit, &PointerHandler::on_pointer_down, event(*hit));
    }
    return;
  }
  Object* target = pressed_.get();
  if (!target) return;
  if (input.pointer_released()) {
    pressed_ = {};
    // Tested before the handlers run: an up handler that moves the object does not undo the tap.
    bool over = world_object_under(rt, now) == target;
    PointerEvent e = event(*target);
    notify(*target, &PointerHandler::on_pointer_up, e);
    // The event is built again because the up handler may have moved the object or the camera.
    if (over && !target->destroy_pending()) notify(*target, &PointerHandler::on_pointer_tap, event(*target));
  } else if (input.pointer_held()) {
    notify(*target, &PointerHandler::on_pointer_drag, event(*target));
  }
}

}  // namespace tf
