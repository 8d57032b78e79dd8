// Prints the frame cost of a busy scene without drawing: 2,000 sprites, 500 of them with rigid
// bodies and 200 with animators; one frame = updates + physics + animators + building the draw list.
//   build/release/bin/scene_bench [FRAMES]     (FRAMES timed frames, 300 unless given)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/anim_module.h"
#include "engine/physics/physics_module.h"
#include "engine/render/render_module.h"

namespace {
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Creates the parent folders first because ofstream does not, and the temporary stream closes the
// file before the function returns.
void write(const fs::path& p, const char* text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}
}  // namespace

int main(int argc, char** argv) {
  constexpr int kSprites = 2000, kBodies = 500, kAnimated = 200;
  fs::path root = fs::temp_directory_path() / "tinyfarm-scene-bench";
  fs::remove_all(root);
  write(root / "sprites/B/dot.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50" viewBox="0 0 50 50"><circle cx="25" cy="25" r="20" fill="#f80"/></svg>)");
  write(root / "animations/bob.json", R"({"entry": "Bob", "states": [{"name": "Bob", "clip": "bob"}],
    "clips": {"bob": {"length": 1, "loop": true, "curves": [
      {"property": "scale", "keys": [[0, [1, 1, 1]], [0.5, [1.2, 0.8, 1]], [1, [1, 1, 1]]]},
      {"property": "SpriteRenderer.color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0.5, 0.5, 1]]]}]}}})");
  tf::AssetFiles files(root.string());
  tf::register_render_classes();
  tf::register_physics_classes();
  tf::register_anim_classes();
  tf::Runtime rt(1);
  rt.set_service<tf::AssetFiles>(&files);
  tf::RenderSystem& render = tf::install_render(rt, files);
  tf::install_physics(rt);
  tf::install_anim(rt, files);
  render.screen().set_size(1280, 720);

  tf::Object* cam = rt.spawn("Main Camera");
  cam->set_local_position({0, 0, -10});
  cam->add_component<tf::Camera>()->set_orthographic_size(25);
  const tf::Sprite* dot = render.sprites().find("B/dot");
  for (int i = 0; i < kSprites; ++i) {
    tf::Object* o = rt.create_object(std::string("s").append(std::to_string(i)));
    o->set_local_position({-40.0f + (i % 80), -20.0f + (i / 80) * 1.6f, 0});
    o->add_component<tf::SpriteRenderer>()->set_sprite(dot);
    if (i < kBodies) {
      o->add_component<tf::BoxCollider2D>();
      auto* body = o->add_component<tf::Rigidbody2D>();
      body->gravity_scale = i % 2 ? 0.0f : 0.2f;
    }
    if (i >= kSprites - kAnimated) {
      auto* a = o->add_component<tf::Animator>();
      std::string err = a->set_controller("animations/bob");
      if (!err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
      }
    }
    rt.attach(*o);
    rt.awaken(*o);
  }
  for (int i = 0; i < 10; ++i) rt.run_frame(1 / 60.f);  // warm up: starts, bodies, rasters

  const int kFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  // Each frame timed on its own: the median is what a frame costs, the mean also counts the
  // frames another process on a busy machine took the core from.
  std::vector<double> ms(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    auto t = Clock::now();
    rt.run_frame(1 / 60.f);
    ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  }
  double mean = 0;
  for (double m : ms) mean += m / kFrames;
  std::sort(ms.begin(), ms.end());
  std::printf("scene: %d sprites, %d with rigid bodies, %d with animators\n", kSprites, kBodies, kAnimated);
  std::printf("  one frame (update + physics + animators + draw list, no drawing): median %.3f ms, mean %.3f ms (%d frames)\n",
              ms[ms.size() / 2], mean, kFrames);
  std::printf("  draw list items: %zu\n", render.last_draw_list().items.size());
  fs::remove_all(root);
  return 0;
}
