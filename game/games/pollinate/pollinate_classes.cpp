/*
 * Registers the six Pollinate scripts so that scene data can create them by name; the strings are
 * what scenes refer to, so a renamed C++ class must keep its string for existing scenes to work.
 */
#include "game/games/pollinate/pollinate_classes.h"

#include "engine/data/class_builder.h"
#include "game/games/pollinate/bee_fly.h"
#include "game/games/pollinate/harvester_script.h"
#include "game/games/pollinate/orchard_fit.h"
#include "game/games/pollinate/pollinate_audio_script.h"
#include "game/games/pollinate/pollinate_game_script.h"
#include "game/games/pollinate/pollinate_obj_script.h"

namespace tf {

void register_pollinate_classes() {
  register_class<PollinateGameScript>("PollinateGameScript");
  register_class<PollinateObjScript>("PollinateObjScript");
  register_class<PollinateAudioScript>("PollinateAudioScript");
  register_class<BeeFly>("BeeFly");
  register_class<HarvesterScript>("HarvesterScript");
  register_class<OrchardFit>("OrchardFit");
}

}  // namespace tf
