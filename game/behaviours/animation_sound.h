// game/behaviours/animation_sound.h — sounds that an object's own animations call for by number
// (an animation event "Say" with an int): a character's munch while it eats, its happy call. Each
// plays quietly, at `volume` of the effects volume, over whatever plays; a number outside
// `sounds` or an empty entry plays nothing.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class AnimationSound : public Component {
 public:
  static void describe(ClassBuilder<AnimationSound>& c);

  void Say(int index);

  std::vector<AudioClipRef> sounds;
  float volume = 0.6f;
};

}  // namespace tf
