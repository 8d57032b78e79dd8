// How long the physics step and the hit test take for a busy scene: dynamic boxes piling on a
// floor, kinematic movers carried by their transforms through static triggers, and many tap
// areas without bodies. Reports microseconds per step (over all steps, and over the second half
// alone: the pile falls and settles for about five seconds, 300 steps, and then sleeps) and per
// hit test; asserts nothing.
//   physics_bench [bodies=200] [steps=600]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics_module.h"

namespace {

int g_entries = 0;

class Counter : public tf::Component, public tf::ContactHandler {
 public:
  void on_collision_enter(tf::Object&) override { ++g_entries; }
  void on_trigger_enter(tf::Object&) override { ++g_entries; }
};

tf::Object* box(tf::Runtime& rt, tf::Vec3 at, tf::BodyType* type, bool trigger = false) {
  tf::Object* o = rt.spawn("Box");
  o->set_position(at);
  o->add_component<tf::BoxCollider2D>()->is_trigger = trigger;
  if (type) o->add_component<tf::Rigidbody2D>()->body_type = *type;
  o->add_component<Counter>();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const int bodies = argc > 1 ? std::atoi(argv[1]) : 200;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 600;

  tf::Runtime rt{1};
  tf::register_physics_classes();
  tf::PhysicsSystem& physics = tf::install_physics(rt);
  tf::BodyType dynamic = tf::BodyType::Dynamic, kinematic = tf::BodyType::Kinematic, fixed = tf::BodyType::Static;
  box(rt, {0, -10, 0}, nullptr)->get_component<tf::BoxCollider2D>()->size = {60, 1};
  for (int i = 0; i < bodies; ++i) box(rt, {float(i % 40) - 20, float(i / 40) * 1.5f, 0}, &dynamic);
  std::vector<tf::Object*> movers;
  // Each group in its own region, as a game scene keeps its play areas apart.
  for (int i = 0; i < bodies / 4; ++i) movers.push_back(box(rt, {float(i) - 25, 60, 0}, &kinematic));
  for (int i = 0; i < bodies / 4; ++i) box(rt, {float(i) * 2 - 25, 60, 0}, &fixed, true);
  for (int i = 0; i < bodies; ++i) box(rt, {float(i % 20) * 1.5f - 15, float(i / 20) * 1.5f + 30, 0}, nullptr);

  auto start = std::chrono::steady_clock::now();
  auto half = start;
  for (int s = 0; s < steps; ++s) {
    if (s == steps / 2) half = std::chrono::steady_clock::now();
    for (size_t m = 0; m < movers.size(); ++m)
      movers[m]->set_position({float(m) - 25 + 3 * std::sin(s * 0.05f), 60, 0});
    rt.run_frame(1 / 60.f);
  }
  const auto end = std::chrono::steady_clock::now();
  double step_us = std::chrono::duration<double, std::micro>(end - start).count();
  double second_half_us = std::chrono::duration<double, std::micro>(end - half).count();

  const int tests = 1000;
  size_t hits = 0;
  start = std::chrono::steady_clock::now();
  for (int t = 0; t < tests; ++t) hits += physics.hit_test_all({float(t % 20) * 1.5f - 15, float(t % 10) * 1.5f + 30}).size();
  double hit_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();

  const int later = steps - steps / 2;
  std::printf(
      "physics_bench: %zu bodies, %zu fixtures, %.1f us per frame (%d entries; %.1f us in the second half), %.1f us per hit "
      "test (%zu hits)\n",
      physics.body_count(), physics.fixture_count(), step_us / (steps > 0 ? steps : 1), g_entries,
      second_half_us / (later > 0 ? later : 1), hit_us / tests, hits);
  return 0;
}
