/*
 * Plays one of the object's listed sounds, chosen by number, through the sound manager.
 */
#include "game/behaviours/animation_sound.h"

#include "engine/data/class_builder.h"
#include "game/shell/sound_manager.h"

namespace tf {

void AnimationSound::describe(ClassBuilder<AnimationSound>& c) {
  c.field("sounds", &AnimationSound::sounds).field("volume", &AnimationSound::volume);
  c.op("Say", &AnimationSound::Say);
}

void AnimationSound::Say(int index) {
  // The range tests come first, so the entry is read only at a valid index.
  if (index < 0 || static_cast<size_t>(index) >= sounds.size() || !sounds[index]) return;
  if (SoundManager* out = SoundManager::Instance()) out->PlaySoftSoundEffect(sounds[index], volume);
}

}  // namespace tf
