#include "game/farm/garden_grow_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void GrowSound::describe(ClassBuilder<GrowSound>& c) {
  c.field("HarvestSnd", &GrowSound::HarvestSnd).field("BasketHarvestSnd", &GrowSound::BasketHarvestSnd);
  c.op("PlayHarvestSnd", &GrowSound::PlayHarvestSnd).op("PlayBasketHarvestSnd", &GrowSound::PlayBasketHarvestSnd);
}

// Taken on creation rather than before the first frame: an animation event may call it in the
// very frame its object is first shown.
void GrowSound::awake() {
  if (auto* s = object().get_component<AudioSource>()) audioSource = s->ref<AudioSource>();
}

void GrowSound::play(const AudioClipRef& clip) {
  if (AudioSource* s = audioSource.get()) s->play_one_shot(clip);
}

}  // namespace tf
