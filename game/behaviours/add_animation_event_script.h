// game/behaviours/add_animation_event_script.h — on an animated object: its animation events call
// AnimationTriggered with a state number, which goes to the relay on `AnimationEventController`.
// The relay is looked up on every call; without one the call does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class AddAnimationEventScript : public Component {
 public:
  static void describe(ClassBuilder<AddAnimationEventScript>& c);

  /// Hands `triggered` to the relay's getTriggeredAnimationEvent.
  void AnimationTriggered(int triggered);

  /// Designer-set: the object that carries the relay.
  ObjectRef AnimationEventController;
};

}  // namespace tf
