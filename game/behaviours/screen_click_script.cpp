/*
 * Start looks for the first component on ClickController that implements IClickController and
 * keeps a reference to it. While the pointer is held, update runs the hit test and passes the hit
 * object's name to that relay, once per frame.
 */
#include "game/behaviours/screen_click_script.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/input/pointer_hit.h"
#include "engine/render/camera.h"

namespace tf {

void ScreenClickScript::describe(ClassBuilder<ScreenClickScript>& c) {
  c.field("ClickController", &ScreenClickScript::ClickController).required("ClickController", &ScreenClickScript::ClickController);
  // Makes the same search as start(). An empty string means no complaint; an unset field is left
  // to required().
  c.check([](const ScreenClickScript& s) -> std::string {
    const Object* o = s.ClickController.get();
    if (!o) return "";
    for (const auto& comp : o->components())
      if (dynamic_cast<const IClickController*>(comp.get())) return "";
    return "field ClickController: " + o->name() + " carries no click relay";
  });
}

void ScreenClickScript::start() {
  if (Object* o = ClickController.get())
    for (const auto& c : o->components())
      if (dynamic_cast<IClickController*>(c.get())) {
        _clickController = c->ref<IClickController>();
        break;
      }
}

void ScreenClickScript::update() {
  const Input* input = runtime().service<Input>();
  if (!input || !input->pointer_held()) return;
  Vec2 screen = input->pointer_position();
  // Without a camera both positions keep their last values; the hit test works from the screen
  // position.
  if (Camera* cam = main_camera(runtime())) {
    mousePos3D = cam->screen_to_world({screen.x, screen.y, 0});
    mousePos2D = mousePos3D.xy();
  }
  Object* under = world_object_under(runtime(), screen);
  hit = under ? under->ref() : ObjectRef{};
  if (!under) return;
  if (IClickController* relay = _clickController.get()) relay->GetClickedObject(under->name());
}

}  // namespace tf
