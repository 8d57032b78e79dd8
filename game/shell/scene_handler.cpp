/*
 * Turns scene names into load requests on the current runtime, and remembers one scene to come
 * back to. The record is a name together with the runtime's id, and it is handed out only while
 * that id is still the current one. Without a current runtime the requests do nothing.
 */
#include "game/shell/scene_handler.h"

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/games/game_table.h"

namespace tf {

uint32_t SceneHandler::recorded_runtime_ = 0;
std::string SceneHandler::recorded_scene_;

void SceneHandler::describe(ClassBuilder<SceneHandler>& c) {
  auto op = [&c](const char* name, void (*fn)()) {
    c.op_with(name, [fn](SceneHandler&, const OpArg&) { fn(); });
  };
  op("LoadHomeScene", &SceneHandler::LoadHomeScene);
  auto load_op = [&c](const char* name, const char* scene) {
    c.op_with(name, [scene](SceneHandler&, const OpArg&) { load(scene); });
  };
  // A game without a chooser gets only its game operation. The operations keep the table's string
  // pointers, not copies, so those strings must outlive them.
  for (const GameRow& game : game_table()) {
    if (game.chooser_scene) load_op(game.load_chooser_op, game.chooser_scene);
    load_op(game.load_game_op, game.game_scene);
  }
  op("GetActiveScene", &SceneHandler::GetActiveScene);
  op("LoadActiveScene", &SceneHandler::LoadActiveScene);
}

void SceneHandler::load(const char* scene) {
  if (Runtime* rt = Runtime::current()) rt->load_scene(scene);
}

void SceneHandler::LoadHomeScene() { load(kMainScene); }

void SceneHandler::GetActiveScene() {
  Runtime* rt = Runtime::current();
  if (!rt) return;
  recorded_runtime_ = rt->id();
  recorded_scene_ = rt->scene_name();
}

std::string SceneHandler::getActiveScene() {
  Runtime* rt = Runtime::current();
  if (!rt || rt->id() != recorded_runtime_) return "";
  return recorded_scene_;
}

void SceneHandler::LoadActiveScene() {
  std::string scene = getActiveScene();
  // Covers both no record and one made on another runtime.
  if (scene.empty()) return;
  if (Runtime* rt = Runtime::current()) rt->load_scene(scene);
}

}  // namespace tf
