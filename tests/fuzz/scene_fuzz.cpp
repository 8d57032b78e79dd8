// Scenes and templates through the game's own loader, with every game class registered: each
// input is loaded as a scene and built as the template "Fuzz/Self" (which it may nest).
#include "engine/data/scene_library.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  fuzz::World& w = fuzz::World::get();
  Runtime& rt = w.rt();
  std::string_view text = fuzz::as_text(data, size);
  fuzz::write_file(w.assets() + "/scenes/FuzzScene.json", text);
  fuzz::write_file(w.assets() + "/templates/Fuzz/Self.json", text);
  fuzz::write_file(w.assets() + "/scenes/FuzzEmpty.json", R"({"objects": []})");
  if (auto* library = dynamic_cast<SceneLibrary*>(rt.scene_source())) library->clear_cache();
  rt.load_scene_now("FuzzScene");
  rt.instantiate(TemplateRef{"Fuzz/Self"});
  // Back to an empty scene, so that what one input made does not pile up.
  rt.load_scene_now("FuzzEmpty");
  return 0;
}
