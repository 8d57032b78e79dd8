// game/behaviours/animation_event_interfaces.h — the two sides of the animation-event relay.
// Animations report a numbered state to one relay (IAnimationEventController); the relay passes
// the current state on, every frame, to its receivers (IRececieveAnimationEvent).
#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace tf {

/// The receiver side: a script that reacts to the relay's current state.
class IRececieveAnimationEvent {
 public:
  virtual ~IRececieveAnimationEvent() = default;
  /// Called by the relay every frame with the current state.
  virtual void RecieveTriggeredAnimationEvent(int triggeredState) = 0;
};

/// The relay side: keeps one state (a level, not a queue) and the objects it sends it to.
class IAnimationEventController {
 public:
  virtual ~IAnimationEventController() = default;
  virtual const std::vector<ObjectRef>& GetObjectsToRecieveAnimationEvent() const = 0;
  virtual void SetObjectsToRecieveAnimationEvent(std::vector<ObjectRef> objects) = 0;
  virtual int GetAnimationTriggeredState() const = 0;
  virtual void SetAnimationTriggeredState(int state) = 0;
  /// An animation reported `triggeredState`: it becomes the current state.
  virtual void getTriggeredAnimationEvent(int triggeredState) = 0;
};

}  // namespace tf
