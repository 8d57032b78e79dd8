/*
 * Turns a press or a refused button tap into one answer, chosen from an operation call, an
 * animator state, a wiggle or the sound alone. Each path reports whether it took effect; only then
 * does answered stamp the time, raise the count and play the clip. A press that lands on one of
 * the parts is answered by that part instead.
 */
#include "game/behaviours/soft_answer.h"

#include "engine/anim/animator.h"
#include "engine/core/component_class.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "game/shell/sound_manager.h"

namespace tf {

void SoftAnswer::describe(ClassBuilder<SoftAnswer>& c) {
  c.field("sound", &SoftAnswer::sound)
      .field("volume", &SoftAnswer::volume)
      .field("wiggles", &SoftAnswer::wiggles)
      .field("degrees", &SoftAnswer::degrees)
      .field("animatorState", &SoftAnswer::animatorState)
      .field("restState", &SoftAnswer::restState)
      .field("answerCount", &SoftAnswer::answerCount)
      .field("parts", &SoftAnswer::parts)
      .field("partSound", &SoftAnswer::partSound)
      .field("operation", &SoftAnswer::operation)
      .field("onPress", &SoftAnswer::onPress);
  c.op("Answer", &SoftAnswer::Answer);
  // A named operation must be offered by some component of the same object, or the scene data
  // fails this check.
  c.check([](const SoftAnswer& s) -> std::string {
    if (s.operation.empty()) return "";
    for (const auto& component : s.object().components())
      if (component->component_class() && component->component_class()->operation(s.operation)) return "";
    return "operation " + s.operation + ": no component of the object has this operation";
  });
}

void SoftAnswer::start() {
  if (auto* button = object().get_component<Button>()) {
    // The listener keeps a Ref and tests it on each call instead of capturing this, as the button
    // may hold it longer than this component lives.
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
  // The first configured choice is final: an operation still in its quiet gap does not fall back
  // to a wiggle. An animator that is not running does fall through.
  if (!operation.empty()) {
    // The gap is tested first, so a tap within 0.4 s of the last answer does not call the
    // operation at all.
    answered = runtime().time() - last_answer_ >= kQuietGap && call_operation();
  } else if (!animatorState.empty() && animator && animator->running()) {
    if (restState.empty() || animator->is_in_state(restState)) answered = animator->play(animatorState);
  } else if (wiggles) {
    answered = wiggler_.start(*this, object().ref(), {0.45f, degrees, 0.05f, 1.5f});
  } else {
    answered = runtime().time() - last_answer_ >= kQuietGap;
  }
  if (answered) this->answered(sound);
}

bool SoftAnswer::call_operation() {
  bool offered = false;
  for (const auto& component : object().components()) {
    const ComponentClass* cls = component->component_class();
    const Operation* op = cls ? cls->operation(operation) : nullptr;
    if (!op) continue;
    (*op)(*component, OpArg{});
    offered = true;
  }
  return offered;
}

void SoftAnswer::on_pointer_down(const PointerEvent& ev) {
  if (!onPress) return;
  for (const ObjectRef& part : parts) {
    const Object* p = part.get();
    if (!p || !p->active_in_hierarchy()) continue;
    const auto* picture = p->get_component<SpriteRenderer>();
    if (picture && picture->sprite() && picture->world_bounds().contains(ev.world.xy())) {
      AnswerPart(part);
      // Returns even when the part refuses, so a second tap on a wiggling part does not set the
      // whole object off.
      return;
    }
  }
  Answer();
}

bool SoftAnswer::AnswerPart(ObjectRef part) {
  // A part also stays still while the whole object wiggles.
  if (!active_and_enabled() || wiggler_.wiggling(object().ref())) return false;
  if (!wiggler_.start(*this, part, {0.45f, 9, 0.08f, 1.5f})) return false;
  answered(partSound ? partSound : sound);
  return true;
}

void SoftAnswer::answered(const AudioClipRef& clip) {
  last_answer_ = runtime().time();
  ++answerCount;
  if (SoundManager* sounds = SoundManager::Instance(); sounds && clip) sounds->PlaySoftSoundEffect(clip, volume);
}

}  // namespace tf
