// game/shell/title_script.h — the title's sequence: the lettering plays first; each animated
// object reports the end of its animation (AnimationComplete), and the report shows the next one:
// lettering → start button → panda → fox. Sits on the title's object "TitleScripts".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class TitleScript : public Component {
 public:
  static void describe(ClassBuilder<TitleScript>& c);

  /// Records the name of the object whose animation ended last (a field: the next update acts on it).
  void GetAnimationComplete(std::string name) { animationClipComplete = std::move(name); }
  /// Logs "STart The Game"; nothing else.
  void StartGame();

  ObjectRef TitleText, StartButton, Panda, Fox;
  std::string animationClipComplete;

 protected:
  void awake() override;
  void update() override;
};

}  // namespace tf
