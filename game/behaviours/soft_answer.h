// game/behaviours/soft_answer.h — a small, kind answer to a tap on something that cannot act now
// (the scenery, a character, a tile while the board waits): the object wiggles (wiggle.h), or
// plays its own animator state, and a quiet sound plays. Never the wrong-answer sound: nothing was
// wrong.
//
// It hears a press on its object's collider (a world object), and a press on its object's Button
// while that button is not interactable (Button::add_refused_listener). An object that wiggles
// already, or whose animator is not in `restState`, does not answer again until it has finished,
// so a child drumming on it gets one answer at a time.
//
// Fields: `sound` (optional clip) at `volume` of the effects source; `degrees` (7): the wiggle's
// sway; `wiggles` (default true): false answers with the sound alone (a large panel should not
// sway), at most once in kQuietGap seconds; `animatorState` (optional): the Animator state to
// play instead of the wiggle; `restState`: the state it may be played from (so a character's
// entrance is never cut short); `answerCount` (read by tests).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/input/pointer_handler.h"
#include "game/behaviours/wiggle.h"

namespace tf {

template <class T>
class ClassBuilder;

class SoftAnswer : public Component, public PointerHandler {
 public:
  static void describe(ClassBuilder<SoftAnswer>& c);

  /// Answers once, if the object is not still answering.
  void Answer();
  /// Answers with one of `parts` (any object in fact): it wiggles, with `partSound`; false when it
  /// is still answering.
  bool AnswerPart(ObjectRef part);

  static constexpr double kQuietGap = 0.4;
  AudioClipRef sound;
  float volume = 0.5f;
  bool wiggles = true;
  /// The wiggle's largest sway, degrees (a wide object sways less).
  float degrees = 7;
  std::string animatorState;
  std::string restState;
  int answerCount = 0;
  std::vector<ObjectRef> parts;
  AudioClipRef partSound;
  std::string operation;
  bool onPress = true;

  void on_pointer_down(const PointerEvent& ev) override;

 protected:
  void start() override;
  void on_disable() override { wiggler_.restore_all(); }
  void late_update() override { wiggler_.lay(); }

 private:
  /// The sound of an answer that was given.
  void answered(const AudioClipRef& clip);
  /// Calls `operation` on every script of the object that offers it; false when none does.
  bool call_operation();
  Wiggler wiggler_;
  double last_answer_ = -1e9;
};

}  // namespace tf
