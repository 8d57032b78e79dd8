// Prints the runtime's cost for a scene of 2,000 active objects with a script each: one frame of
// updates (no physics, animators or drawing) and loading such a scene from its data file.
//   build/release/bin/core_bench
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/scene_library.h"

namespace {

// Drifts along x and jumps back to its start, so an update costs one position read and one write
// however long the run lasts.
class Wobble : public tf::Component {
 public:
  float speed = 1;
  tf::Vec3 home;
  void start() override { home = object().local_position(); }
  void update() override {
    tf::Vec3 p = object().local_position();
    p.x += speed * runtime().delta_time();
    // Keeps x within 1 of home. At speed 3 a frame of 1/60 s adds 0.05, so the jump back comes
    // about every 20 frames.
    if (p.x > home.x + 1) p.x = home.x;
    object().set_local_position(p);
  }
  static void describe(tf::ClassBuilder<Wobble>& c) { c.field("speed", &Wobble::speed); }
};

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

int main() {
  constexpr int kObjects = 2000;
  // The scene file names this type as text, so it must be registered before the first load.
  tf::register_class<Wobble>("Wobble");
  auto root = std::filesystem::temp_directory_path() / "tinyfarm-core-bench";
  std::filesystem::create_directories(root / "scenes");
  {
    // The enclosing block closes the stream, which flushes the file before the library reads it.
    std::ofstream out(root / "scenes" / "Big.json");
    out << "{\"objects\": [";
    // Fills rows of 50: object 123 lands at (23, 2) with speed 1 + 123 % 3 = 1.
    for (int i = 0; i < kObjects; ++i)
      out << (i ? "," : "") << "{\"name\": \"o" << i << "\", \"position\": [" << i % 50 << ", " << i / 50
          << ", 0], \"components\": [{\"type\": \"Wobble\", \"speed\": " << 1 + i % 3 << "}]}";
    out << "]}";
  }
  tf::AssetFiles files(root.string());
  tf::SceneLibrary library(files);
  tf::Runtime rt(1);
  rt.set_scene_source(&library);

  constexpr int kLoads = 20;
  double load_ms = 0;
  for (int i = 0; i < kLoads; ++i) {
    // Without this, later loads could reuse the parsed scene and the mean would miss the parse. It
    // runs before the clock starts.
    library.clear_cache();
    auto t = Clock::now();
    if (auto err = rt.load_scene_now("Big")) {
      std::fprintf(stderr, "load failed: %s\n", err->c_str());
      return 1;
    }
    load_ms += ms_since(t);
  }
  // Kept outside the timed loop so that one-off work does not raise the frame mean.
  rt.run_frame(1 / 60.f);  // the Starts

  constexpr int kFrames = 600;
  auto t = Clock::now();
  for (int i = 0; i < kFrames; ++i) rt.run_frame(1 / 60.f);
  double frame_ms = ms_since(t) / kFrames;

  std::printf("scene of %d objects with a script each\n", kObjects);
  std::printf("  load from its data file (parse + build + Awake): %.3f ms (mean of %d)\n", load_ms / kLoads, kLoads);
  std::printf("  one frame, update only:                          %.3f ms (mean of %d)\n", frame_ms, kFrames);
  std::filesystem::remove_all(root);
  return 0;
}
