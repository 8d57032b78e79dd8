// game/behaviours/animation_event_classes.h — the animation-event relay's scripts.
#pragma once

namespace tf {

/// Registers AnimationEventController and AddAnimationEventScript. Call once at start-up.
void register_animation_event_classes();

}  // namespace tf
