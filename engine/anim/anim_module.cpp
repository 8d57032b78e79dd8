/*
 * Registers the Animator class and installs its frame step, publishing the system's own controller
 * library as the service that Animator::set_controller looks up.
 */
#include "engine/anim/anim_module.h"

#include <memory>

#include "engine/data/class_builder.h"

namespace tf {

void register_anim_classes() { register_class<Animator>("Animator"); }

AnimationSystem& install_anim(Runtime& rt, const AssetFiles& files) {
  AnimationSystem& system = rt.install(std::make_unique<AnimationSystem>(files, rt), {FrameStep::Animation});
  rt.set_service<ControllerLibrary>(&system.controllers());
  return system;
}

}  // namespace tf
