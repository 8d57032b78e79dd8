/*
 * Copies the game's comparison into compareTrue late in each frame; the sound call reads that
 * stored answer and does not ask the game again.
 */
#include "game/games/pair/play_correct_sound_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/games/pair/memory_game_script.h"
#include "game/shell/sound_manager.h"

namespace tf {

void PlayCorrectSoundScript::describe(ClassBuilder<PlayCorrectSoundScript>& c) {
  c.field("MemoryGame", &PlayCorrectSoundScript::MemoryGame)
      .op("PlayCorrectGuessSnd", &PlayCorrectSoundScript::PlayCorrectGuessSnd);
}

void PlayCorrectSoundScript::awake() {
  // Cleared first, so a missing object or script leaves an empty handle, and late_update() then
  // returns without touching compareTrue.
  memoryGameScript = {};
  if (Object* game = MemoryGame.get())
    if (auto* script = game->get_component<MemoryGameScript>()) memoryGameScript = script->ref<MemoryGameScript>();
}

void PlayCorrectSoundScript::late_update() {
  MemoryGameScript* game = memoryGameScript.get();
  if (!game) return;
  compareTrue = game->CompareSpriteStrings();
  log(std::string("COMPARE TRUE:") + (compareTrue ? "True" : "False"));
}

void PlayCorrectSoundScript::PlayCorrectGuessSnd() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  if (compareTrue) {
    sound->SNDUpdateProgressbar();
    sound->SNDCorrectGuess();
  } else {
    sound->SNDWrongGuess();
  }
}

}  // namespace tf
