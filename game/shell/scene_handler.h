// game/shell/scene_handler.h — the catalogue of scenes: one operation per scene that the game
// moves to. Every load is the runtime's deferred load: it happens at the end of the frame, so all
// listeners of one click run before the next scene is created.
// The operations are static (scripts call SceneHandler::LoadHomeScene()); a SceneHandler component
// on a scene object offers the same operations to scene data (button bindings, animation events).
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
  static constexpr const char* kPairSceneD = "MemorySceneD";
  static constexpr const char* kPairScene = "MemoryScene";
  static constexpr const char* kPollinateSceneD = "PollinateSceneD";
  static constexpr const char* kPollinateScene = "PollinateScene";
  static constexpr const char* kGrocerySceneD = "GrocerySceneD";
  static constexpr const char* kGroceryScene = "GroceryScene";
  static constexpr const char* kGrowScene = "GrowScene";
  static constexpr const char* kMyFarmScene = "MyFarm";
  /// Where a day's play ends once its time is up (game/parents/play_clock.h).
  static constexpr const char* kGoodNightScene = "GoodNight";

  // Each asks the current runtime to load its scene at the end of the frame.
  static void LoadHomeScene();
  static void LoadPairSceneD();
  static void LoadPairScene();
  static void LoadPollinateSceneD();
  static void LoadPollinateScene();
  static void LoadGrocerySceneD();
  static void LoadGroceryScene();
  static void LoadGrowGameScene();
  static void LoadMyFarmScene();
  /// Records the current scene, for LoadActiveScene.
  static void GetActiveScene();
  /// Loads the scene GetActiveScene recorded on this runtime; nothing when none was recorded.
  static void LoadActiveScene();
  /// The scene GetActiveScene recorded on the current runtime, or "".
  static std::string getActiveScene();

 private:
  static void load(const char* scene);
  // The recorded scene belongs to the runtime it was recorded on: a new runtime starts empty.
  static uint32_t recorded_runtime_;
  static std::string recorded_scene_;
};

}  // namespace tf
