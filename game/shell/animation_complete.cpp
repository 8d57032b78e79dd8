/*
 * Looks up the title script once, in awake, and passes it this object's name when the animation
 * ends. Without the title object or its script the handle is empty and AnimationDone does nothing.
 */
#include "game/shell/animation_complete.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/shell/title_script.h"

namespace tf {

void AnimationComplete::describe(ClassBuilder<AnimationComplete>& c) {
  c.op("AnimationDone", &AnimationComplete::AnimationDone);
}

void AnimationComplete::awake() {
  Object* o = runtime().find("TitleScripts");
  titleScriptObject = o ? o->ref() : ObjectRef{};
  TitleScript* script = o ? o->get_component<TitleScript>() : nullptr;
  titleScript = script ? script->ref<TitleScript>() : Ref<TitleScript>{};
}

void AnimationComplete::AnimationDone() {
  if (TitleScript* script = titleScript.get()) script->GetAnimationComplete(object().name());
}

}  // namespace tf
