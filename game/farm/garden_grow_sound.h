// game/farm/garden_grow_sound.h — two garden sounds played once on the audio source of its own
// object. No script calls them: animation events of the plants' stages and fruits do.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class AudioSource;

class GrowSound : public Component {
 public:
  static void describe(ClassBuilder<GrowSound>& c);

  void PlayHarvestSnd() { play(HarvestSnd); }
  void PlayBasketHarvestSnd() { play(BasketHarvestSnd); }

  AudioClipRef HarvestSnd, BasketHarvestSnd;
  Ref<AudioSource> audioSource;

 protected:
  void awake() override;

 private:
  void play(const AudioClipRef& clip);
};

}  // namespace tf
