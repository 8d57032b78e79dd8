// game/shell/animation_complete.h — on each animated title object: the last frame of its
// animation calls AnimationDone (an animation event), which reports the object's name to the
// title's TitleScript.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class TitleScript;

class AnimationComplete : public Component {
 public:
  static void describe(ClassBuilder<AnimationComplete>& c);

  /// Tells the title script that this object's animation has ended.
  void AnimationDone();

  ObjectRef titleScriptObject;
  Ref<TitleScript> titleScript;

 protected:
  void awake() override;
};

}  // namespace tf
