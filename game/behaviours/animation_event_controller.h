// game/behaviours/animation_event_controller.h — the relay: the last state an animation reported
// (AddAnimationEventScript) is sent again on every frame, in its Update, to the receivers gathered
// before its first frame.
//
// Receivers: for each object of `_objectsToRecieveAnimationEvent`, in list order, the first
// IRececieveAnimationEvent script on it; an object without one is skipped, an object listed twice
// is called twice. The list is read once, at start: later changes do not change who receives.
// The state starts at 0 and the relay never resets it. An animation event of frame t (the
// Animation step) reaches the receivers in the relay's Update of frame t+1; of several reports
// before one Update only the last is sent, so scene data keeps states that must all be seen apart
// by more than the longest frame (Runtime::max_frame_time).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/behaviours/animation_event_interfaces.h"

namespace tf {

template <class T>
class ClassBuilder;

class AnimationEventController : public Component, public IAnimationEventController {
 public:
  static void describe(ClassBuilder<AnimationEventController>& c);

  const std::vector<ObjectRef>& GetObjectsToRecieveAnimationEvent() const override {
    return _objectsToRecieveAnimationEvent;
  }
  void SetObjectsToRecieveAnimationEvent(std::vector<ObjectRef> objects) override {
    _objectsToRecieveAnimationEvent = std::move(objects);
  }
  int GetAnimationTriggeredState() const override { return AnimationTriggeredState; }
  void SetAnimationTriggeredState(int state) override { AnimationTriggeredState = state; }
  void getTriggeredAnimationEvent(int triggeredState) override { AnimationTriggeredState = triggeredState; }

  /// Calls every gathered receiver that still exists with `triggeredState`, in list order.
  void SendTriggeredEventToObjects(int triggeredState);

  /// Designer-set: the objects whose receiver gets the state.
  std::vector<ObjectRef> _objectsToRecieveAnimationEvent;
  /// Gathered before the first frame.
  std::vector<Ref<IRececieveAnimationEvent>> _getRecieveAnimationMethodFromObjects;
  int AnimationTriggeredState = 0;

 protected:
  void start() override;
  void update() override { SendTriggeredEventToObjects(AnimationTriggeredState); }
};

}  // namespace tf
