/*
 * Runs a chain of delayed calls in which each NudgeNext books the next one before it looks for a
 * candidate to wiggle. Any press or release goes through arm, which drops the chain, restarts the
 * first wait and wakes the resting loops. Once the untouched time reaches restAfter, the chain
 * ends in RestLoops instead.
 */
#include "game/behaviours/nudge.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/timers.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/ui/button.h"
#include "game/behaviours/soft_answer.h"
#include "game/shell/sound_manager.h"

namespace tf {

void Nudge::describe(ClassBuilder<Nudge>& c) {
  c.field("candidates", &Nudge::candidates)
      .field("whileActive", &Nudge::whileActive)
      .field("wantedIn", &Nudge::wantedIn)
      .field("wantedBy", &Nudge::wantedBy)
      .field("firstDelay", &Nudge::firstDelay)
      .field("repeatDelay", &Nudge::repeatDelay)
      .field("silentNudges", &Nudge::silentNudges)
      .field("sounds", &Nudge::sounds)
      .field("sound", &Nudge::sound)
      .field("soundVolume", &Nudge::soundVolume)
      .field("restAfter", &Nudge::restAfter)
      .field("restingLoops", &Nudge::restingLoops)
      .field("nudgeCount", &Nudge::nudgeCount)
      .field("heardCount", &Nudge::heardCount);
  c.op("NudgeNext", &Nudge::NudgeNext);
  c.op("RestLoops", &Nudge::RestLoops);
  // Scene data fails this check when a restingLoops entry is empty or has no Animator.
  c.check([](const Nudge& n) -> std::string {
    for (size_t i = 0; i < n.restingLoops.size(); ++i)
      if (const Object* o = n.restingLoops[i].get(); !o || !o->get_component<Animator>())
        return "field restingLoops: entry " + std::to_string(i) + " has no Animator";
    return "";
  });
}

void Nudge::start() { arm(); }

void Nudge::on_enable() { arm(); }

// Leaves neither a pending call nor a candidate stuck in mid-sway.
void Nudge::on_disable() {
  runtime().timers().cancel_all(*this);
  wiggler_.restore_all();
}

void Nudge::update() {
  const Input* input = runtime().service<Input>();
  if (input && (input->pointer_pressed() || input->pointer_released())) {
    // The touch the nudge asked for: the wiggle gives way at once, before a button presses in.
    if (input->pointer_pressed()) wiggler_.restore_all();
    // A release arms again too, so the wait counts from the moment the finger leaves.
    arm();
  }
}

void Nudge::arm() {
  Timers& timers = runtime().timers();
  // Start, enable and touch can all arm; cancelling first keeps a single chain. It also drops a
  // pending RestLoops, which would otherwise stop the loops enabled below.
  timers.cancel_all(*this);
  timers.call_later(*this, "NudgeNext", firstDelay);
  sinceTouch_ = 0;
  touchedAt_ = runtime().time();
  for (const ObjectRef& loop : restingLoops)
    if (Object* o = loop.get())
      if (auto* a = o->get_component<Animator>()) a->set_enabled(true);
}

void Nudge::RestLoops() {
  bool waiting = false;
  for (const ObjectRef& loop : restingLoops) {
    Object* o = loop.get();
    Animator* a = o ? o->get_component<Animator>() : nullptr;
    // Loops already stopped are skipped, so each retry deals only with those still moving.
    if (!a || !a->enabled()) continue;
    // Between two of its moves it holds its rest pose: stopped now, it keeps it.
    if (a->next_change() > 0.1) a->set_enabled(false);
    else waiting = true;
  }
  if (waiting) runtime().timers().call_later(*this, "RestLoops", 0.1f);
}

bool Nudge::wanted(size_t i) const {
  if (i >= wantedBy.size() || wantedBy[i].empty()) return true;
  const Object* holder = wantedIn.get();
  if (!holder) return true;
  for (const ObjectRef& child : holder->children())
    if (const Object* c = child.get(); c && c->active_in_hierarchy() && c->name() == wantedBy[i]) return true;
  return false;
}

bool Nudge::touchable(size_t i) const {
  Object* o = candidates[i].get();
  if (!o || !o->active_in_hierarchy() || !wanted(i)) return false;
  const Button* button = o->get_component<Button>();
  if (button && !button->clickable()) return false;
  const BoxCollider2D* box = o->get_component<BoxCollider2D>();
  return !box || box->enabled();
}

AudioClipRef Nudge::sound_of(size_t i) const {
  if (i < sounds.size() && sounds[i]) return sounds[i];
  if (const Object* o = candidates[i].get())
    if (const auto* answer = o->get_component<SoftAnswer>(); answer && answer->sound) return answer->sound;
  return sound;
}

// With the default delays, nudges fall at about 8, 12, 16, 20, 24 and 28 s; the call at about 32 s
// finds 30 s passed and rests. The 1e-6 absorbs rounding at the limit.
void Nudge::NudgeNext() {
  // Left alone for long, the game stops asking: no more waits until the next touch.
  if (runtime().time() - touchedAt_ >= restAfter - 1e-6) {
    RestLoops();
    return;
  }
  // Booked before the early returns below, so a held finger or an inactive whileActive skips one
  // turn and does not end the chain.
  runtime().timers().call_later(*this, "NudgeNext", repeatDelay);
  const Input* input = runtime().service<Input>();
  if (input && input->pointer_held()) return;  // a finger is down: the child is busy
  if (whileActive.get() && !whileActive.active()) return;
  for (size_t tried = 0; tried < candidates.size(); ++tried) {
    // With three candidates and next_ at 2 the order tried is 2, 0, 1. next_ may equal the size;
    // the modulo folds it back.
    const size_t i = (next_ + tried) % candidates.size();
    if (!touchable(i)) continue;
    next_ = i + 1;
    if (!wiggler_.start(*this, candidates[i])) return;
    ++nudgeCount;
    // With silentNudges at 2, the third nudge raises the count to 3 and goes on to the sound.
    if (++sinceTouch_ <= silentNudges) return;
    const AudioClipRef clip = sound_of(i);
    if (SoundManager* sounds_out = SoundManager::Instance(); sounds_out && clip) {
      sounds_out->PlaySoftSoundEffect(clip, soundVolume);
      ++heardCount;
    }
    return;
  }
}

}  // namespace tf
