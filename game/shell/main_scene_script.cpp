/*
 * Wires the main menu's picture buttons, each with two listeners: the click sound, then the load.
 * The load listener does not know its own button; it asks the event system what was just clicked
 * and finds the scene by that object's name. The listeners hold a handle to this component, so a
 * click after it is gone does nothing.
 */
#include "game/shell/main_scene_script.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/games/game_table.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {

void MainSceneScript::describe(ClassBuilder<MainSceneScript>& c) {
  c.field("BtnList", &MainSceneScript::BtnList)
      .op("PlayBtnSound", &MainSceneScript::PlayBtnSound)
      .op("LoadScene", &MainSceneScript::LoadScene)
      .op("QuitGame", &MainSceneScript::QuitGame);
}

void MainSceneScript::start() {
  Ref<MainSceneScript> self = ref<MainSceneScript>();
  for (const ObjectRef& entry : BtnList) {
    Object* o = entry.get();
    Button* button = o ? o->get_component<Button>() : nullptr;
    if (!button) continue;
    button->add_listener([self] {
      if (auto* me = self.get()) me->PlayBtnSound();
    });
    button->add_listener([self] {
      if (auto* me = self.get()) me->load_clicked();
    });
  }
}

// Compares names, not objects, so a listed button must carry the name the table of games knows.
// Without an event system or a clicked object nothing loads.
void MainSceneScript::load_clicked() {
  const EventSystem* events = runtime().service<EventSystem>();
  const Object* clicked = events ? events->just_clicked() : nullptr;
  if (!clicked) return;
  for (const ObjectRef& entry : BtnList)
    if (const Object* o = entry.get(); o && o->name() == clicked->name()) LoadScene(clicked->name());
}

void MainSceneScript::PlayBtnSound() {
  if (SoundManager* sm = SoundManager::Instance()) sm->SNDBtnClick();
}

void MainSceneScript::LoadScene(std::string clicked) {
  if (const GameRow* game = game_with_menu_button(clicked)) SceneHandler::load(game->menu_scene());
}

void MainSceneScript::QuitGame() { runtime().quit(); }

}  // namespace tf
