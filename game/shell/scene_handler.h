// game/shell/scene_handler.h — the catalogue of scenes: one operation per scene that the game
// moves to. Every load is the runtime's deferred load: it happens at the end of the frame, so all
// listeners of one click run before the next scene is created.
// The operations are static (scripts call SceneHandler::LoadHomeScene()); a SceneHandler component
// on a scene object offers the same operations to scene data (button bindings, animation events).
// The games' scenes and their operations ("LoadPairSceneD", "LoadPairScene", ...) come from the
// table of games (game/games/game_table.h): each row's chooser and game scene, by its row's names.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;
class Runtime;

class SceneHandler : public Component {
 public:
  static void describe(ClassBuilder<SceneHandler>& c);

  // The scene names the game moves between.
  static constexpr const char* kTitleScene = "Title";
  static constexpr const char* kMainScene = "MainScene";
  /// Where a day's play ends once its time is up (game/parents/play_clock.h).
  static constexpr const char* kGoodNightScene = "GoodNight";

  /// Asks the current runtime to load the main menu at the end of the frame.
  static void LoadHomeScene();
  /// Asks the current runtime to load `scene` at the end of the frame (a game's scene from the
  /// table of games).
  static void load(const char* scene);
  /// Records the current scene, for LoadActiveScene.
  static void GetActiveScene();
  /// Loads the scene GetActiveScene recorded on this runtime; nothing when none was recorded.
  static void LoadActiveScene();
  /// The scene GetActiveScene recorded on the current runtime, or "".
  static std::string getActiveScene();

 private:
  // The recorded scene belongs to the runtime it was recorded on: a new runtime starts empty.
  static uint32_t recorded_runtime_;
  static std::string recorded_scene_;
};

}  // namespace tf
