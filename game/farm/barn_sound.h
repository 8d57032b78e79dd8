// game/farm/barn_sound.h — the barn doors' two sounds, each played once over whatever the barn's
// audio source plays.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class AudioSource;

class BarnSound : public Component {
 public:
  static void describe(ClassBuilder<BarnSound>& c);

  void PlayOpenCloseDoor();
  void PlayDoorCollide();

  AudioClipRef _barnDoor;
  AudioClipRef _barnDoorCollide;
  Ref<AudioSource> _audioSource;

 protected:
  void awake() override;
};

}  // namespace tf
