/*
 * Enters four component types in the class registry, each under a string equal to its type name,
 * from the single call register_touch_classes().
 */
#include "game/behaviours/touch_classes.h"

#include "engine/data/class_builder.h"
#include "game/behaviours/animation_sound.h"
#include "game/behaviours/nudge.h"
#include "game/behaviours/press_look.h"
#include "game/behaviours/soft_answer.h"

namespace tf {

void register_touch_classes() {
  register_class<PressLook>("PressLook");
  register_class<SoftAnswer>("SoftAnswer");
  register_class<Nudge>("Nudge");
  register_class<AnimationSound>("AnimationSound");
}

}  // namespace tf
