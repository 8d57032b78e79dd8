#include "game/games/pollinate/harvester_script.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"

namespace tf {

void HarvesterScript::describe(ClassBuilder<HarvesterScript>& c) {
  c.field("restPosition", &HarvesterScript::restPosition);
}

void HarvesterScript::start() { restPosition = object().local_position(); }

void HarvesterScript::update() {
  const Input* input = runtime().service<Input>();
  Camera* camera = main_camera(runtime());
  const bool touching = input && camera && (input->pointer_held() || input->pointer_released());
  if (touching) {
    const float z = object().position().z;
    auto world_of = [&](Vec2 px) {
      const Vec3 w = camera->screen_to_world({px.x, px.y, z - camera->object().position().z});
      return Vec2{w.x, w.y};
    };
    auto* body = object().get_component<Rigidbody2D>();
    if (!down_ || input->pointer_pressed() || !body) {
      // The hand comes down where the finger is: nothing between its rest and there is picked.
      const Vec2 at = world_of(input->pointer_position());
      object().set_position({at.x, at.y, z});
      down_ = true;
    } else {
      // It follows the finger over every fruit crossed since the last frame, the lift included.
      for (Vec2 px : input->pointer_path()) body->slide_to(world_of(px));
    }
  }
  if (!input || !camera || !input->pointer_held()) {
    object().set_local_position(restPosition);
    down_ = false;
  }
}

}  // namespace tf
