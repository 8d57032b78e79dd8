// game/games/pollinate/pollinate_audio_script.h — the Pollinate game's own three sounds, on the
// scene object "PollinateAudio": a bud opening, a flower becoming fruit, a fruit picked. Each plays
// once on the object's audio source, over whatever plays.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class AudioSource;

class PollinateAudioScript : public Component {
 public:
  static void describe(ClassBuilder<PollinateAudioScript>& c);

  void PlayFruitSnd() { play(fruitSnd); }
  void PlayBuddSnd() { play(buddSnd); }
  void PlayChopSnd() { play(chopSnd); }

  AudioClipRef fruitSnd, buddSnd, chopSnd;
  Ref<AudioSource> audioSource;

 protected:
  void start() override;

 private:
  void play(const AudioClipRef& clip);
};

}  // namespace tf
