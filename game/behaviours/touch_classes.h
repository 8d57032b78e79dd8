// game/behaviours/touch_classes.h — registers the behaviours that answer a child's touch (and its
// absence): PressLook, SoftAnswer, Nudge.
#pragma once

namespace tf {

void register_touch_classes();

}  // namespace tf
