/*
 * Forwards an animation event's number to the relay component on another object.
 */
#include "game/behaviours/add_animation_event_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/behaviours/animation_event_interfaces.h"

namespace tf {

void AddAnimationEventScript::describe(ClassBuilder<AddAnimationEventScript>& c) {
  c.field("AnimationEventController", &AddAnimationEventScript::AnimationEventController)
      .op("AnimationTriggered", &AddAnimationEventScript::AnimationTriggered);
}

void AddAnimationEventScript::AnimationTriggered(int triggered) {
  Object* relay_object = AnimationEventController.get();
  if (!relay_object) return;
  // The relay only stores the number here; its receivers are called later, from its own update, so
  // a second report before then replaces this one.
  if (auto* relay = relay_object->get_component<IAnimationEventController>()) relay->getTriggeredAnimationEvent(triggered);
}

}  // namespace tf
