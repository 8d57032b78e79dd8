/*
 * Plays the game's clips as one-shots through a single audio source on the same object, whose
 * handle start() looks up once and play() checks before each use.
 */
#include "game/games/pollinate/pollinate_audio_script.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void PollinateAudioScript::describe(ClassBuilder<PollinateAudioScript>& c) {
  c.field("fruitSnd", &PollinateAudioScript::fruitSnd)
      .field("buddSnd", &PollinateAudioScript::buddSnd)
      .field("chopSnd", &PollinateAudioScript::chopSnd);
  c.check([](const PollinateAudioScript& s) -> std::string {
    // Reported as a data error, because play() has no other source to fall back on and would just
    // stay silent.
    return s.object().get_component<AudioSource>() ? "" : "needs an AudioSource on its object";
  });
  c.op("PlayFruitSnd", &PollinateAudioScript::PlayFruitSnd)
      .op("PlayBuddSnd", &PollinateAudioScript::PlayBuddSnd)
      .op("PlayChopSnd", &PollinateAudioScript::PlayChopSnd);
}

void PollinateAudioScript::start() {
  if (AudioSource* source = object().get_component<AudioSource>()) audioSource = source->ref<AudioSource>();
}

void PollinateAudioScript::play(const AudioClipRef& clip) {
  if (AudioSource* source = audioSource.get()) source->play_one_shot(clip);
}

}  // namespace tf
