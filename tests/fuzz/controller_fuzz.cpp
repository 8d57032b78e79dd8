// Animation controllers and their clips: each input is read as a controller file, with every game
// class registered (curves may name any component field), through a library of its own so that
// nothing is cached between inputs; one that loads is then bound to an object in a scene.
#include "engine/anim/controller_library.h"
#include "engine/data/scene_library.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  fuzz::World& w = fuzz::World::get();
  Runtime& rt = w.rt();
  fuzz::write_file(w.assets() + "/animations/fuzz.json", fuzz::as_text(data, size));
  fuzz::write_file(w.assets() + "/scenes/FuzzAnimated.json", R"({"objects": [
      {"name": "Thing", "components": [{"type": "Animator", "controller": "animations/fuzz"},
                                       {"type": "SpriteRenderer"}],
       "children": [{"name": "Child", "components": [{"type": "SpriteRenderer"}]}]}]})");
  fuzz::write_file(w.assets() + "/scenes/FuzzEmpty.json", R"({"objects": []})");
  AssetFiles files(w.assets());
  ControllerLibrary fresh(files, rt);
  ControllerLibrary* shared = rt.service<ControllerLibrary>();
  rt.set_service<ControllerLibrary>(&fresh);
  if (fresh.get("animations/fuzz").controller) {
    if (auto* library = dynamic_cast<SceneLibrary*>(rt.scene_source())) library->clear_cache();
    rt.load_scene_now("FuzzAnimated");
    rt.load_scene_now("FuzzEmpty");
  }
  rt.set_service<ControllerLibrary>(shared);
  return 0;
}
