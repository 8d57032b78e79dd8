/*
 * Makes the five Pair scripts known to the class registry, each under the string that scene data
 * uses, so a changed string here breaks the scenes that name it, whatever the C++ class is called.
 */
#include "game/games/pair/pair_classes.h"

#include "engine/data/class_builder.h"
#include "game/games/pair/flip.h"
#include "game/games/pair/memory_game_script.h"
#include "game/games/pair/pair_board_fit.h"
#include "game/games/pair/play_correct_sound_script.h"
#include "game/games/pair/tile_cover.h"

namespace tf {

void register_pair_classes() {
  register_class<MemoryGameScript>("MemoryGameScript");
  register_class<Flip>("Flip");
  register_class<PlayCorrectSoundScript>("PlayCorrectSoundScript");
  register_class<TileCover>("TileCover");
  register_class<PairBoardFit>("PairBoardFit");
}

}  // namespace tf
