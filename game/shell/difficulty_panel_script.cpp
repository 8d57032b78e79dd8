/*
 * Wires the chooser's four buttons: the first goes home, the other three store a difficulty in the
 * Player and load the game that belongs to this chooser scene. The scene's name, taken in start,
 * is the key by which LoadScenes finds that game.
 */
#include "game/shell/difficulty_panel_script.h"

#include <functional>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "game/games/game_table.h"
#include "game/shell/player.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {
namespace {
void click_sound() {
  if (SoundManager* sm = SoundManager::Instance()) sm->SNDBtnClick();
}
}  // namespace

void DifficultyPanelScript::describe(ClassBuilder<DifficultyPanelScript>& c) {
  c.field("diffBtnL", &DifficultyPanelScript::diffBtnL)
      .min_items("diffBtnL", &DifficultyPanelScript::diffBtnL, 4)
      .op("Difficulty1", &DifficultyPanelScript::Difficulty1)
      .op("Difficulty2", &DifficultyPanelScript::Difficulty2)
      .op("Difficulty3", &DifficultyPanelScript::Difficulty3)
      .op("LoadScenes", &DifficultyPanelScript::LoadScenes);
}

void DifficultyPanelScript::start() {
  getActiveScene = runtime().scene_name();
  // Entries 0 to 3 are read below, so a shorter list wires nothing at all.
  if (diffBtnL.size() < 4) return;
  auto button = [this](size_t i) -> Button* {
    Object* o = diffBtnL[i].get();
    return o ? o->get_component<Button>() : nullptr;
  };
  if (Button* home = button(0)) {
    home->add_listener(click_sound);
    home->add_listener(&SceneHandler::LoadHomeScene);
  }
  // The listeners hold a handle instead of this, so a click after the panel is gone does nothing.
  Ref<DifficultyPanelScript> self = ref<DifficultyPanelScript>();
  using Store = void (DifficultyPanelScript::*)();
  const Store stores[] = {&DifficultyPanelScript::Difficulty1, &DifficultyPanelScript::Difficulty2,
                          &DifficultyPanelScript::Difficulty3};
  for (size_t i = 1; i <= 3; ++i) {
    Button* b = button(i);
    if (!b) continue;
    // Button 0 is home, hence the shift by one: button 1 stores through Difficulty1.
    Store store = stores[i - 1];
    b->add_listener(click_sound);
    b->add_listener([self] {
      if (auto* me = self.get()) me->LoadScenes();
    });
    b->add_listener([self, store] {
      if (auto* me = self.get()) (me->*store)();
    });
  }
}

void DifficultyPanelScript::set_difficulty(int d) {
  // Without a Player the choice is dropped silently.
  if (Player* p = Player::Instance()) p->SetDifficulty(d);
}

void DifficultyPanelScript::LoadScenes() {
  // A scene that is no game's chooser yields null, and nothing is loaded.
  if (const GameRow* game = game_with_chooser(getActiveScene)) SceneHandler::load(game->game_scene);
}

}  // namespace tf
