/*
 * Keeps a handle to the audio source on its own object, found in awake(), and plays one of two
 * clips through it on request; without a source both calls are silent.
 */
#include "game/farm/barn_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void BarnSound::describe(ClassBuilder<BarnSound>& c) {
  // Neither clip has a load check registered here.
  c.field("_barnDoor", &BarnSound::_barnDoor).field("_barnDoorCollide", &BarnSound::_barnDoorCollide);
  c.op("PlayOpenCloseDoor", &BarnSound::PlayOpenCloseDoor).op("PlayDoorCollide", &BarnSound::PlayDoorCollide);
}

void BarnSound::awake() {
  if (auto* s = object().get_component<AudioSource>()) _audioSource = s->ref<AudioSource>();
}

void BarnSound::PlayOpenCloseDoor() {
  if (AudioSource* s = _audioSource.get()) s->play_one_shot(_barnDoor);
}

void BarnSound::PlayDoorCollide() {
  if (AudioSource* s = _audioSource.get()) s->play_one_shot(_barnDoorCollide);
}

}  // namespace tf
