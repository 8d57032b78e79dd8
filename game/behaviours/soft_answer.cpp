/*
 * Collider presses and refused button presses both end in Answer(), which picks one of three ways
 * to answer: animator state, wiggle or sound alone. Only an accepted answer updates the time, the
 * count and the sound.
 */
#include "game/behaviours/soft_answer.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "game/shell/sound_manager.h"

namespace tf {

void SoftAnswer::describe(ClassBuilder<SoftAnswer>& c) {
  c.field("sound", &SoftAnswer::sound)
      .field("volume", &SoftAnswer::volume)
      .field("wiggles", &SoftAnswer::wiggles)
      .field("animatorState", &SoftAnswer::animatorState)
      .field("restState", &SoftAnswer::restState)
      .field("answerCount", &SoftAnswer::answerCount);
  c.op("Answer", &SoftAnswer::Answer);
}

void SoftAnswer::start() {
  if (auto* button = object().get_component<Button>()) {
    // The listener holds a handle, so a call after this component is gone does nothing.
    Ref<SoftAnswer> self = ref<SoftAnswer>();
    button->add_refused_listener([self] {
      if (auto* me = self.get()) me->Answer();
    });
  }
}

void SoftAnswer::Answer() {
  if (!active_and_enabled()) return;
  bool answered = false;
  auto* animator = object().get_component<Animator>();
  if (!animatorState.empty() && animator && animator->running()) {
    // In any other state the tap goes unanswered; it does not fall through to the wiggle.
    if (restState.empty() || animator->is_in_state(restState)) answered = animator->play(animatorState);
  } else if (wiggles) {
    answered = wiggler_.start(*this, object().ref(), {0.45f, 7, 0.05f, 1.5f});
  } else {
    // last_answer_ starts far in the past, so the first tap passes.
    answered = runtime().time() - last_answer_ >= kQuietGap;
  }
  if (!answered) return;
  last_answer_ = runtime().time();
  ++answerCount;
  if (SoundManager* sounds = SoundManager::Instance(); sounds && sound) sounds->PlaySoftSoundEffect(sound, volume);
}

}  // namespace tf
