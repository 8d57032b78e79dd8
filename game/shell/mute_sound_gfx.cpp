/*
 * Copies the sound manager's mute state into getMuted each frame and puts the matching sprite on
 * this object's Image; without a sound manager the last picture stays.
 */
#include "game/shell/mute_sound_gfx.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/image.h"
#include "game/shell/sound_manager.h"

namespace tf {

void MuteSoundGFX::describe(ClassBuilder<MuteSoundGFX>& c) {
  c.field("sprMutedOn", &MuteSoundGFX::sprMutedOn).field("sprMutedOff", &MuteSoundGFX::sprMutedOff);
}

void MuteSoundGFX::update() {
  SoundManager* sm = SoundManager::Instance();
  if (!sm) return;
  getMuted = sm->ReturnMuted();
  if (Image* image = object().get_component<Image>()) image->set_sprite((getMuted ? sprMutedOn : sprMutedOff).get());
}

}  // namespace tf
