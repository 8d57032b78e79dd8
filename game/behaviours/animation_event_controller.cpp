#include "game/behaviours/animation_event_controller.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void AnimationEventController::describe(ClassBuilder<AnimationEventController>& c) {
  c.field("_objectsToRecieveAnimationEvent", &AnimationEventController::_objectsToRecieveAnimationEvent)
      .field("AnimationTriggeredState", &AnimationEventController::AnimationTriggeredState)
      .op("getTriggeredAnimationEvent", &AnimationEventController::getTriggeredAnimationEvent)
      .op("SendTriggeredEventToObjects", &AnimationEventController::SendTriggeredEventToObjects);
}

void AnimationEventController::start() {
  for (const ObjectRef& ref : _objectsToRecieveAnimationEvent) {
    Object* o = ref.get();
    if (!o) continue;
    auto* receiver = o->get_component<IRececieveAnimationEvent>();
    if (!receiver) continue;
    // Receivers are scripts: the handle is taken through the component that implements it.
    if (auto* script = dynamic_cast<Component*>(receiver))
      _getRecieveAnimationMethodFromObjects.push_back(script->ref<IRececieveAnimationEvent>());
  }
}

void AnimationEventController::SendTriggeredEventToObjects(int triggeredState) {
  // A copy: a receiver may change the list's owner (this script) while it is called.
  const auto receivers = _getRecieveAnimationMethodFromObjects;
  for (const auto& ref : receivers)
    if (IRececieveAnimationEvent* r = ref.get()) r->RecieveTriggeredAnimationEvent(triggeredState);
}

}  // namespace tf
