#include "game/shell/click_play.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {

void ClickPlay::on_pointer_up(const PointerEvent&) {
  // A press taken over by another finger, or ended by the app going away, is no release.
  const Input* input = runtime().service<Input>();
  if (input && !input->pointer_released()) return;
  SceneHandler::LoadHomeScene();
  if (SoundManager* sm = SoundManager::Instance()) sm->SNDBtnClick();
}

}  // namespace tf
