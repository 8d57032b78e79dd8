// game/parents/parent_gate_script.h — the grown-up gate in front of the parents' corner: a
// multiplication of two numbers from 3 to 9, shown as digits, answered from four large number
// buttons. A child cannot pass it by chance (one in four, and a wrong tap closes it) or by
// copying (a new question each time, never the last one again).
//
// OpenGate shows the gate (its own object) with a new question and starts `timeoutSeconds`
// (8 s); the right answer closes it and opens `corner` (its ParentCornerScript); a wrong answer
// or the time running out closes it, back to the screen behind. `timeBar` (optional) shrinks
// with the time left.
// Read by tests: `answer`, the product asked for; each of `answers` shows its number in its Text.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Image;
class Text;

class ParentGateScript : public Component {
 public:
  static constexpr int kSmallest = 3;  // factors are kSmallest..kLargest
  static constexpr int kLargest = 9;

  static void describe(ClassBuilder<ParentGateScript>& c);

  /// Shows the gate with a new question; the time starts.
  void OpenGate();
  /// Hides the gate; nothing opens.
  void CloseGate();
  /// The grown-up chose the answer button at `index` (0..3).
  void ChooseAnswer(int index);

  // Designer-set.
  Ref<Text> question;
  std::vector<ObjectRef> answers;
  Ref<Image> timeBar;
  float timeoutSeconds = 8;
  ObjectRef corner;
  // Read by tests.
  int answer = 0;

 protected:
  void update() override;

 private:
  void new_question();
  void wire_buttons();
  bool wired_ = false;
  std::vector<int> shown_;  // the number on each answer button
  int last_a_ = 0, last_b_ = 0;
  double opened_at_ = 0;
};

}  // namespace tf
