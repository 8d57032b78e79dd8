/*
 * Asks one multiplication question and opens the parents' corner on the right answer. OpenGate
 * shows the object, draws the question and starts the timeout. A tap reaches ChooseAnswer with the
 * button's index, which is also the index into shown_, the numbers new_question laid out. A tap on
 * an answer and the timeout both end in CloseGate, which cancels the delayed call, while update
 * shrinks the bar from the time of opening.
 */
#include "game/parents/parent_gate_script.h"

#include <algorithm>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/parents/parent_corner_script.h"
#include "game/shell/sound_manager.h"

namespace tf {

void ParentGateScript::describe(ClassBuilder<ParentGateScript>& c) {
  c.field("question", &ParentGateScript::question)
      .field("answers", &ParentGateScript::answers)
      .field("timeBar", &ParentGateScript::timeBar)
      .field("timeoutSeconds", &ParentGateScript::timeoutSeconds)
      .field("corner", &ParentGateScript::corner)
      .field("answer", &ParentGateScript::answer)
      // The time bar shrinks with the game's clock while the gate is shown.
      .reads_clock()
      .op("OpenGate", &ParentGateScript::OpenGate)
      .op("CloseGate", &ParentGateScript::CloseGate)
      .op("ChooseAnswer", &ParentGateScript::ChooseAnswer);
}

void ParentGateScript::wire_buttons() {
  if (wired_) return;
  wired_ = true;
  for (size_t i = 0; i < answers.size(); ++i)
    if (Object* o = answers[i].get())
      if (Button* b = o->get_component<Button>()) {
        Ref<ParentGateScript> self = ref<ParentGateScript>();
        b->add_listener([self, i] {
          if (ParentGateScript* gate = self.get()) gate->ChooseAnswer(static_cast<int>(i));
        });
      }
}

void ParentGateScript::OpenGate() {
  object().set_active(true);
  wire_buttons();
  new_question();
  opened_at_ = runtime().time();
  Timers& timers = runtime().timers();
  // A gate opened again 5 s into an 8 s timeout would otherwise be closed by the old call after 3
  // s more.
  timers.cancel_all(*this);
  timers.call_later(*this, "CloseGate", timeoutSeconds);
  if (SoundManager* sm = SoundManager::Instance()) sm->SNDBtnClick();
  log("parent gate: open");
}

void ParentGateScript::CloseGate() {
  runtime().timers().cancel_all(*this);
  object().set_active(false);
}

void ParentGateScript::new_question() {
  Random& rng = runtime().random();
  int a = 0, b = 0;
  // Draws again on the last pair in either order: after 4 × 7 neither 4 × 7 nor 7 × 4 comes next.
  // The stored pair starts as 0 and 0, outside the range, so the first draw passes.
  do {
    a = rng.range(kSmallest, kLargest + 1);
    b = rng.range(kSmallest, kLargest + 1);
  } while ((a == last_a_ && b == last_b_) || (a == last_b_ && b == last_a_));
  last_a_ = a;
  last_b_ = b;
  answer = a * b;

  // Near misses a grown-up tells apart at a glance and a child cannot.
  std::vector<int> near = {(a + 1) * b, (a - 1) * b, a * (b + 1), a * (b - 1), answer + 10, answer - 10};
  for (size_t i = near.size(); i > 1; --i) std::swap(near[i - 1], near[static_cast<size_t>(rng.range(0, static_cast<int>(i)))]);
  shown_.assign(1, answer);
  // Skips repeats and numbers below 1. For 3 × 3 the six candidates are 12, 6, 12, 6, 19 and -1,
  // which leaves 12, 6 and 19: just enough beside 9 for four buttons.
  for (int n : near)
    if (shown_.size() < answers.size() && n > 0 && std::find(shown_.begin(), shown_.end(), n) == shown_.end())
      shown_.push_back(n);
  // The right answer went in first; without this swap it would sit on the first button each time.
  std::swap(shown_[0], shown_[static_cast<size_t>(rng.range(0, static_cast<int>(shown_.size())))]);

  if (Text* q = question.get()) q->set_text(std::to_string(a) + " \u00d7 " + std::to_string(b) + " = ?");
  for (size_t i = 0; i < answers.size(); ++i) {
    Object* o = answers[i].get();
    if (!o) continue;
    bool used = i < shown_.size();
    o->set_active(used);
    if (Text* t = o->get_component<Text>()) t->set_text(used ? std::to_string(shown_[i]) : "");
  }
}

void ParentGateScript::ChooseAnswer(int index) {
  if (index < 0 || static_cast<size_t>(index) >= shown_.size() || !object().active_in_hierarchy()) return;
  const bool right = shown_[static_cast<size_t>(index)] == answer;
  CloseGate();
  if (!right) {
    log("parent gate: wrong answer, closed");
    return;
  }
  log("parent gate: passed");
  if (Object* c = corner.get())
    if (auto* script = c->get_component<ParentCornerScript>()) script->Open();
}

void ParentGateScript::update() {
  if (Image* bar = timeBar.get()) {
    // With 2 s of 8 s gone the bar is at 0.75. A timeout of 0 or less gives an empty bar instead
    // of a division by zero.
    float left = timeoutSeconds > 0 ? 1.f - static_cast<float>(runtime().time() - opened_at_) / timeoutSeconds : 0.f;
    bar->set_fill_amount(left);
  }
}

}  // namespace tf
