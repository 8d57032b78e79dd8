// How long building the draw list takes for a busy scene: sprites under turned, scaled parents,
// on several layers. Reports microseconds per build; asserts nothing.
//   render_bench [sprites=600] [builds=500]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/runtime.h"
#include "engine/render/render_module.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // atoi gives 0 for text that is not a number, which here means an empty scene.
  const int sprites = argc > 1 ? std::atoi(argv[1]) : 600;
  const int builds = argc > 2 ? std::atoi(argv[2]) : 500;

  fs::path root = fs::temp_directory_path() / "tf_render_bench";
  fs::create_directories(root / "sprites");
  // The temporary stream is destroyed at the end of this statement, so the file is complete before
  // the sprite lookup below.
  std::ofstream(root / "sprites" / "dot.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"/>)";
  tf::AssetFiles files(root.string());

  tf::Runtime rt{1};
  tf::register_render_classes();
  tf::RenderSystem& render = tf::install_render(rt, files);
  render.screen().set_size(1920, 1080);
  rt.spawn("Camera")->add_component<tf::Camera>();
  const tf::Sprite* dot = render.sprites().find("dot");
  // One group for every four sprites; the inner bound cuts the last group short, so 6 sprites make
  // groups of 4 and 2.
  for (int i = 0; i < sprites; i += 4) {
    tf::Object* group = rt.spawn("Group");
    group->set_local_position({float(i % 17) - 8, float(i % 9) - 4, float(i % 5)});
    // A turn about two axes and an uneven scale mean a child's quad depends on its parent's whole
    // transform, not just an offset.
    group->set_local_euler({0, float(i % 180), float(i)});
    group->set_local_scale({1.5f, 0.75f, 1});
    for (int k = 0; k < 4 && i + k < sprites; ++k) {
      auto* r = rt.spawn("Sprite", group)->add_component<tf::SpriteRenderer>();
      r->set_sprite(dot);
      // Siblings get layers 0, 1, 2, 0, while the order is the same throughout a group.
      r->set_sorting_layer(k % 3);
      r->set_sorting_order(i % 7);
      r->object().set_local_position({float(k) * 0.5f, 0, 0});
    }
  }
  // One frame runs before the clock starts, so first-frame work stays out of the mean.
  rt.run_frame(1 / 60.f);

  auto start = std::chrono::steady_clock::now();
  size_t items = 0;
  for (int b = 0; b < builds; ++b) items += render.build_draw_list(rt).items.size();
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  // With no builds the divisor becomes 1, which avoids a division by zero.
  std::printf("render_bench: %d sprites, %zu quads per list, %.1f us per draw list build\n", sprites,
              items / size_t(builds > 0 ? builds : 1), us / (builds > 0 ? builds : 1));
  fs::remove_all(root);
  return 0;
}
