// Prints the cost of the interface layout pass on a board like the Pair game's: three boards of
// 12 tiles, 4 rects a tile, in grids, plus a few edge-anchored rects (151 rects). Laid out whole
// (what every frame did before the pass laid out only what changed) and by the pass, when nothing
// changed, when one tile moves, when one board changes size, and when the screen changes size.
//   build/release/bin/layout_bench
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"

namespace {
using Clock = std::chrono::steady_clock;

tf::Object* rect(tf::Runtime& rt, const std::string& name, tf::Object* parent, tf::Vec2 anchor_min, tf::Vec2 anchor_max,
                 tf::Vec2 size) {
  tf::Object* o = rt.spawn(name, parent);
  auto* r = o->add_component<tf::RectTransform>();
  r->set_anchor_min(anchor_min);
  r->set_anchor_max(anchor_max);
  r->set_size_delta(size);
  return o;
}

// Every active canvas found by searching the scene, each laid out whole.
void lay_out_whole(tf::Runtime& rt) {
  for (tf::Object* o : rt.scene_order(true))
    for (tf::Canvas* c : o->get_components<tf::Canvas>())
      if (c->active_and_enabled()) c->layout();
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / "tinyfarm-layout-bench";
  fs::create_directories(root);
  tf::AssetFiles files(root.string());
  tf::register_render_classes();
  tf::register_ui_classes();
  tf::Runtime rt(1);
  tf::RenderSystem& render = tf::install_render(rt, files);
  tf::install_ui(rt);
  render.screen().set_size(1280, 720);
  tf::LayoutPass& pass = *rt.service<tf::LayoutPass>();

  tf::Object* cam = rt.spawn("Main Camera");
  cam->set_local_position({0, 0, -10});
  cam->add_component<tf::Camera>()->set_orthographic_size(5);
  tf::Object* canvas = rt.spawn("Canvas");
  canvas->add_component<tf::Canvas>();
  for (const char* name : {"Home", "Sound", "Progress", "Panel"}) rect(rt, name, canvas, {0, 1}, {0, 1}, {160, 160});
  std::vector<tf::Object*> boards, tiles;
  for (int b = 0; b < 3; ++b) {
    tf::Object* board = rect(rt, "Board" + std::to_string(b), canvas, {0, 0}, {1, 1}, {-120, -290});
    auto* grid = board->add_component<tf::GridLayoutGroup>();
    grid->set_child_alignment(tf::ChildAlignment::MiddleCenter);
    grid->set_constraint_count(4);
    grid->set_cell_size({200, 200});
    for (int t = 0; t < 12; ++t) {
      tf::Object* frame = rect(rt, "Frame" + std::to_string(t), board, {0, 1}, {0, 1}, {100, 100});
      rect(rt, "Face", frame, {0.09f, 0.09f}, {0.91f, 0.91f}, {0, 0});
      tf::Object* tile = rect(rt, "Tile", frame, {0.09f, 0.09f}, {0.91f, 0.91f}, {0, 0});
      rect(rt, "Cover", tile, {-0.17f, -0.17f}, {1.17f, 1.17f}, {0, 0});
      tiles.push_back(tile);
    }
    boards.push_back(board);
  }
  lay_out_whole(rt);

  // The mean of the layouts, each after `change` (whose own time counts only with `with_change`);
  // prints it with the rects the pass placed.
  auto measure = [&](const char* what, const std::function<void(int)>& change, bool whole, bool with_change = false) {
    constexpr int kRuns = 20000;
    double change_ms = 0;
    uint64_t placed = pass.rects_placed_total();
    auto t = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
      auto c = Clock::now();
      change(i);
      change_ms += std::chrono::duration<double, std::milli>(Clock::now() - c).count();
      if (whole) lay_out_whole(rt);
      else pass.run(rt);
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    ms = (with_change ? ms : ms - change_ms) / kRuns;
    if (whole) std::printf("  %-52s %7.2f us\n", what, ms * 1000);
    else
      std::printf("  %-52s %7.2f us   %5.1f rects placed\n", what, ms * 1000,
                  double(pass.rects_placed_total() - placed) / kRuns);
  };
  auto nothing = [](int) {};
  auto move_tile = [&](int i) { tiles[5]->set_local_scale({1 + (i % 30) * 0.01f, 1, 1}); };
  auto resize_board = [&](int i) {
    boards[1]->get_component<tf::RectTransform>()->set_size_delta({-120.0f - float(i % 2), -290});
  };
  auto resize_screen = [&](int i) { render.screen().set_size(i % 2 ? 1024 : 1280, i % 2 ? 768 : 720); };

  std::printf("layout of 3 boards of 12 tiles in grids, 4 rects a tile, and 4 rects more (151 rects):\n");
  std::printf(" laid out whole, the scene searched for canvases (as in every frame before):\n");
  measure("nothing changed", nothing, true);
  measure("the screen resized (laid out when heard, and again)", resize_screen, true, true);
  std::printf(" the layout pass, laying out what changed:\n");
  measure("nothing changed", nothing, false);
  measure("one tile scaled (an animation)", move_tile, false);
  measure("one board resized", resize_board, false);
  measure("the screen resized (laid out when heard)", resize_screen, false, true);
  fs::remove_all(root);
  return 0;
}
