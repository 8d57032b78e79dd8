// game/rewards/play_complete_sound_script.h — plays the level-complete effect when the scene data
// asks (the congratulations screen's animation calls it as it opens).
#pragma once

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class PlayCompleteSoundScript : public Component {
 public:
  static void describe(ClassBuilder<PlayCompleteSoundScript>& c);
  void PlayCompleteSound();
};

}  // namespace tf
