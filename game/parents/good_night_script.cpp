/*
 * On start, selects the night music and then calls ToggleBGMusic(false), in that order; without a
 * SoundManager it only logs.
 */
#include "game/parents/good_night_script.h"

#include "engine/data/class_builder.h"
#include "game/shell/sound_manager.h"

namespace tf {

void GoodNightScript::describe(ClassBuilder<GoodNightScript>&) {}

void GoodNightScript::start() {
  if (SoundManager* sm = SoundManager::Instance()) {
    sm->ToggleSceneNr(SoundManager::kNightMusic);
    sm->ToggleBGMusic(false);
  }
  log("good night: the day's play time is up");
}

}  // namespace tf
