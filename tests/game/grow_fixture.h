// The Grow game on the headless backend, played through the automation driver as a child plays
// it: wait for the animal, tap the seed bag, slide the hose, tap the grown plants.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "game/behaviours/animation_event_controller.h"
#include "game/games/grow/click_seed_bag.h"
#include "game/games/grow/grow_game_script.h"
#include "game/games/grow/instantiate_plant.h"
#include "game/games/grow/plant_decider.h"
#include "game_fixture.h"

namespace tf::test {

class GrowTest : public GameTest {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  GrowGameScript& game() { return *rt().find("GrowGame")->get_component<GrowGameScript>(); }
  ClickSeedBag& bag() { return *rt().find("seedbag")->get_component<ClickSeedBag>(); }
  bool bag_takes_taps() {
    auto* collider = rt().find("seedbag")->get_component<BoxCollider2D>();
    return collider && collider->taking_part();
  }
  int state() { return game()._animationTriggeredState; }
  void frames(int n) { ok("frames " + std::to_string(n)); }
  /// Stops the animals' own animations, so that the test alone reports the relay's states.
  void still_animals() {
    for (const char* animal : {"Cow", "Pig", "Sheep"}) rt().find(animal)->get_component<Animator>()->set_enabled(false);
  }
  /// Reports a relay state as an animal's animation event does.
  void report(int state) {
    rt().find("AnimationEventController")->get_component<AnimationEventController>()->getTriggeredAnimationEvent(state);
  }

  /// The plants in the bed, in scene order, as "Plant_<kind>@<spot>".
  std::vector<std::string> plants() {
    std::vector<std::string> out;
    for (Object* o : rt().scene_order(true))
      if (o->name().rfind("Plant_", 0) == 0) out.push_back(o->name() + "@" + (o->parent() ? o->parent()->name() : ""));
    return out;
  }
  size_t plant_count() { return plants().size(); }

  /// The screen x (pixels) of a world x, through the main camera.
  float screen_x(float world_x) {
    Camera* cam = main_camera(rt());
    return cam->world_to_screen({world_x, 0, 1}).x;
  }
  float spot_x(int i) { return rt().find("SpawnPoint" + std::to_string(i))->position().x; }

  /// Presses the hose and slides it, one small step a frame, to each screen x in turn.
  void slide_hose(const std::vector<float>& xs) {
    Object* hose = rt().find("Hose");
    ASSERT_NE(hose, nullptr) << "the hose is out";
    float x = screen_x(hose->position().x);
    ok("down " + std::to_string(x) + " 40");
    for (float target : xs) {
      while (std::abs(target - x) > 0.5f) {
        x += std::clamp(target - x, -12.0f, 12.0f);
        ok("move " + std::to_string(x) + " 40");
      }
    }
    ok("up");
  }
  /// Slides the hose from one end of the bed to the other.
  void water_every_spot() { slide_hose({screen_x(spot_x(0)) - 60, screen_x(spot_x(5)) + 60}); }

  /// Taps every grown plant once.
  void harvest_all() {
    for (int i = 0; i < 6 && shown("Grown"); ++i) ok("tap Grown");
  }
};

}  // namespace tf::test
