// Prints what loading each shipped scene costs on the headless backend: the old scene's objects
// destroyed, the file's template instances expanded, the objects created, their fields set and
// their Awake run (the parsed files are kept, as in the game). Mean of 50 loads after one to warm.
//   build/release/bin/scene_load_bench [ASSET_DIR]   (default: the assets beside the executable)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/game_host.h"
#include "engine/data/scene_library.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  tf::HostOptions o;
  o.headless = true;
  o.seed = 1;
  o.asset_dir = argc > 1 ? argv[1] : tf::GameHost::find_asset_dir();
  o.save_dir = (fs::temp_directory_path() / "tinyfarm-scene-load-bench").string();
  fs::remove_all(o.save_dir);
  std::string error;
  auto host = tf::GameHost::create(o, error);
  if (!host) {
    std::fprintf(stderr, "scene_load_bench: %s\n", error.c_str());
    return 1;
  }
  tf::Runtime& rt = host->runtime();
  auto* library = dynamic_cast<tf::SceneLibrary*>(rt.scene_source());
  if (!library) return 1;
  constexpr int kLoads = 50;
  std::printf("scene load (expand, create, set fields, Awake), mean of %d:\n", kLoads);
  for (const std::string& name : library->scene_names()) {
    if (auto err = rt.load_scene_now(name)) {
      std::fprintf(stderr, "scene_load_bench: %s\n", err->c_str());
      return 1;
    }
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLoads; ++i) rt.load_scene_now(name);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kLoads;
    std::printf("  %-16s %7.3f ms  %4zu objects\n", name.c_str(), ms, rt.scene_order(false).size());
  }
  host->shutdown();
  fs::remove_all(o.save_dir);
  return 0;
}
