/*
 * Exposes one named operation that plays the level-complete effect through the shared sound
 * manager, and does nothing when there is no manager.
 */
#include "game/rewards/play_complete_sound_script.h"

#include "engine/data/class_builder.h"
#include "game/shell/sound_manager.h"

namespace tf {

void PlayCompleteSoundScript::describe(ClassBuilder<PlayCompleteSoundScript>& c) {
  c.op("PlayCompleteSound", &PlayCompleteSoundScript::PlayCompleteSound);
}

void PlayCompleteSoundScript::PlayCompleteSound() {
  if (SoundManager* sm = SoundManager::Instance()) sm->SNDCompleteLevel();
}

}  // namespace tf
