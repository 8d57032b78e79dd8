/*
 * Makes the relay and the script that reports to it available to the class registry under their
 * own class names.
 */
#include "game/behaviours/animation_event_classes.h"

#include "engine/data/class_builder.h"
#include "game/behaviours/add_animation_event_script.h"
#include "game/behaviours/animation_event_controller.h"

namespace tf {

void register_animation_event_classes() {
  register_class<AnimationEventController>("AnimationEventController");
  register_class<AddAnimationEventScript>("AddAnimationEventScript");
}

}  // namespace tf
