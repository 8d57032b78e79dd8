/*
 * Turns named operations into scene loads on the current runtime. Scene data reaches the static
 * functions through the table built in describe, scripts call them directly, and both paths end in
 * Runtime::load_scene. GetActiveScene stores the scene name together with the runtime's id, and
 * LoadActiveScene returns to that name only while the same runtime is current. Without a current
 * runtime, loading and recording do nothing.
 */
#include "game/shell/scene_handler.h"

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"

namespace tf {

uint32_t SceneHandler::recorded_runtime_ = 0;
std::string SceneHandler::recorded_scene_;

void SceneHandler::describe(ClassBuilder<SceneHandler>& c) {
  // The operations are static, so this adapter drops both the component and the argument that
  // op_with hands over.
  auto op = [&c](const char* name, void (*fn)()) {
    c.op_with(name, [fn](SceneHandler&, const OpArg&) { fn(); });
  };
  op("LoadHomeScene", &SceneHandler::LoadHomeScene);
  op("LoadPairSceneD", &SceneHandler::LoadPairSceneD);
  op("LoadPairScene", &SceneHandler::LoadPairScene);
  op("LoadPollinateSceneD", &SceneHandler::LoadPollinateSceneD);
  op("LoadPollinateScene", &SceneHandler::LoadPollinateScene);
  op("LoadGrocerySceneD", &SceneHandler::LoadGrocerySceneD);
  op("LoadGroceryScene", &SceneHandler::LoadGroceryScene);
  op("LoadGrowGameScene", &SceneHandler::LoadGrowGameScene);
  op("LoadMyFarmScene", &SceneHandler::LoadMyFarmScene);
  op("GetActiveScene", &SceneHandler::GetActiveScene);
  op("LoadActiveScene", &SceneHandler::LoadActiveScene);
}

void SceneHandler::load(const char* scene) {
  if (Runtime* rt = Runtime::current()) rt->load_scene(scene);
}

void SceneHandler::LoadHomeScene() { load(kMainScene); }
void SceneHandler::LoadPairSceneD() { load(kPairSceneD); }
void SceneHandler::LoadPairScene() { load(kPairScene); }
void SceneHandler::LoadPollinateSceneD() { load(kPollinateSceneD); }
void SceneHandler::LoadPollinateScene() { load(kPollinateScene); }
void SceneHandler::LoadGrocerySceneD() { load(kGrocerySceneD); }
void SceneHandler::LoadGroceryScene() { load(kGroceryScene); }
void SceneHandler::LoadGrowGameScene() { load(kGrowScene); }
void SceneHandler::LoadMyFarmScene() { load(kMyFarmScene); }

// The name and the id are static and outlive a runtime; storing them as a pair lets getActiveScene
// reject a name left by an earlier runtime.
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
  if (scene.empty()) return;
  if (Runtime* rt = Runtime::current()) rt->load_scene(scene);
}

}  // namespace tf
