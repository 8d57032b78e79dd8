// game/games/pair/play_correct_sound_script.h — follows the Pair game's comparison of the two
// chosen tiles and, when PlayCorrectGuessSnd() is invoked (by scene data), plays the progress and
// correct-guess sounds for a pair or the wrong-guess sound otherwise, through the sound manager.
// The answer is the comparison at the end of the last finished frame, so the call must come while
// both chosen tiles are still set: between the second tap and the closing of the compare panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class MemoryGameScript;

class PlayCorrectSoundScript : public Component {
 public:
  static void describe(ClassBuilder<PlayCorrectSoundScript>& c);

  /// A pair: SNDUpdateProgressbar, then SNDCorrectGuess; otherwise SNDWrongGuess.
  void PlayCorrectGuessSnd();

  /// Designer-set: the object that carries the game's MemoryGameScript.
  ObjectRef MemoryGame;
  /// Taken from MemoryGame on creation.
  Ref<MemoryGameScript> memoryGameScript;
  /// The comparison at the end of the last frame.
  bool compareTrue = false;

 protected:
  void awake() override;
  void late_update() override;
};

}  // namespace tf
