#include "engine/input/pointer_dispatch.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/pointer_handler.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"

namespace tf {
namespace {

using Hook = void (PointerHandler::*)();

void notify(Object& o, Hook hook) {
  // Collected first: a handler may add or remove components of the object.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : o.components())
    if (dynamic_cast<PointerHandler*>(c.get())) handlers.push_back(c->ref<Component>());
  for (const auto& ref : handlers) {
    Component* c = ref.get();
    if (!c || !c->active_and_enabled()) continue;
    (dynamic_cast<PointerHandler*>(c)->*hook)();
  }
}

}  // namespace

Object* PointerDispatch::object_at_pixel(Runtime& rt, Vec2 screen_pixel) {
  Camera* cam = main_camera(rt);
  PhysicsSystem* physics = rt.service<PhysicsSystem>();
  if (!cam || !physics) return nullptr;
  Vec3 world = cam->screen_to_world({screen_pixel.x, screen_pixel.y, 0});
  return physics->hit_test(world.xy());
}

void PointerDispatch::run(Runtime& rt, const Input& input) {
  if (input.pointer_cancelled()) {
    Object* was = pressed_.get();
    pressed_ = {};
    if (was) notify(*was, &PointerHandler::on_pointer_up);
  }
  if (input.pointer_pressed()) {
    pressed_ = {};
    if (Object* hit = object_at_pixel(rt, input.pointer_position())) {
      pressed_ = hit->ref();
      notify(*hit, &PointerHandler::on_pointer_down);
    }
    return;
  }
  Object* target = pressed_.get();
  if (!target) return;
  if (input.pointer_released()) {
    pressed_ = {};
    // Tested before the handlers run: an up handler that moves the object does not undo the tap.
    bool over = object_at_pixel(rt, input.pointer_position()) == target;
    notify(*target, &PointerHandler::on_pointer_up);
    if (over && !target->destroy_pending()) notify(*target, &PointerHandler::on_pointer_tap);
  } else if (input.pointer_held()) {
    notify(*target, &PointerHandler::on_pointer_drag);
  }
}

}  // namespace tf
