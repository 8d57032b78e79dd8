/*
 * Puts the object under a held pointer and otherwise, or without input or a camera, returns it to
 * restPosition, which start() reads from the object itself before update() uses it.
 */
#include "game/games/pollinate/harvester_script.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace tf {

void HarvesterScript::describe(ClassBuilder<HarvesterScript>& c) {
  c.field("restPosition", &HarvesterScript::restPosition);
}

void HarvesterScript::start() { restPosition = object().local_position(); }

bool HarvesterScript::quiet() const {
  const Input* input = runtime().service<Input>();
  const bool held = input && input->pointer_held() && main_camera(runtime());
  return !held && object().local_position() == restPosition;
}

void HarvesterScript::update() {
  const Input* input = runtime().service<Input>();
  Camera* camera = main_camera(runtime());
  if (!input || !camera || !input->pointer_held()) {
    object().set_local_position(restPosition);
    return;
  }
  const Vec2 px = input->pointer_position();
  const Vec3 here = object().position();
  // The third value is the z distance from camera to harvester: -10 and 0 give 10, so the point is
  // taken at the harvester's own depth, and its z is kept below.
  const Vec3 world = camera->screen_to_world({px.x, px.y, here.z - camera->object().position().z});
  object().set_position({world.x, world.y, here.z});
}

}  // namespace tf
