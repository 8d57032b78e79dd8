// A plant's life: water starts its clock, which keeps running after the water has moved on and
// pauses at a touch of anything else; it grows once, is picked once and leaves the controller's
// counts once each.
#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/behaviours/instantiat_helper.h"
#include "game/games/grow/plant_pref_script.h"
#include "grow_fixture.h"

namespace tf::test {
namespace {

class GrowPlantTest : public GrowTest {
 protected:
  void SetUp() override {
    start("GrowScene");
    still_animals();
    Object* spot = rt().find("SpawnPoint0");
    plant_ = InstantiatHelper::InstantiateExtender({{"Prefabs/Growgame/Plant_carrot"}}, spot, "CARROT")->ref();
    water_ = toucher("Water", "Watersprinkle");
    stone_ = toucher("Stone", "");
    frames(1);
  }
  /// A kinematic body with a trigger box, parked away from the bed.
  ObjectRef toucher(const std::string& name, const std::string& tag) {
    Object* o = rt().spawn(name);
    o->set_tag(tag);
    o->set_position({0, 40, 1});
    o->add_component<Rigidbody2D>()->body_type = BodyType::Kinematic;
    auto* box = o->add_component<BoxCollider2D>();
    box->size = {0.5f, 0.5f};
    box->is_trigger = true;
    return o->ref();
  }
  /// Puts `who` on the plant for one frame, then away again.
  void touch(const ObjectRef& who) {
    Vec3 p = plant_.get()->position();
    who.get()->set_position({p.x, p.y + 0.5f, 1});
    frames(1);
    who.get()->set_position({0, 40, 1});
    frames(1);
  }
  bool grown() { return plant_.get() && plant_.get()->find_child("Grown")->active_self(); }
  /// Seconds from now until the plant has grown (at most `limit`).
  double time_to_grow(double limit = 3) {
    double from = now();
    until([&] { return grown(); }, limit);
    return now() - from;
  }

  ObjectRef plant_, water_, stone_;
};

TEST_F(GrowPlantTest, OneTouchOfWaterIsEnough) {
  double from = now();
  touch(water_);
  EXPECT_FALSE(grown());
  EXPECT_TRUE(until([&] { return grown(); }, 2));
  EXPECT_NEAR(now() - from, 1.0, 3 * kFrame);
  EXPECT_FALSE(plant_.get()->find_child("Seedling")->active_self());
}

TEST_F(GrowPlantTest, AnythingElsePausesTheClockAndTheWaterTimeAddsUp) {
  auto left = [&] { return plant_.get()->get_component<PlantPrefScript>()->_collisionTimer; };
  touch(water_);
  ASSERT_TRUE(until([&] { return left() <= 0.4f + 1e-4f; }, 1));  // 0.6 s since the water
  touch(stone_);
  const float paused_at = left();
  ok("wait 2");
  EXPECT_FALSE(grown()) << "paused since the stone";
  EXPECT_FLOAT_EQ(left(), paused_at);
  touch(water_);
  // The water's frame counts, and touch() ran two frames before the clock below starts.
  EXPECT_NEAR(time_to_grow() + 2 * kFrame, 0.4, 2 * kFrame);
}

TEST_F(GrowPlantTest, EachPlantIsCountedOnceWhenCreatedGrownAndRemoved) {
  AudioSystem& audio = *rt().service<AudioSystem>();
  EXPECT_EQ(game().InstantiatedAmount, 1);
  EXPECT_TRUE(game()._canDeactivateHose);
  touch(water_);
  touch(water_);  // a second touch does not count the plant again
  ASSERT_TRUE(until([&] { return grown(); }, 2));
  ok("wait 1");
  EXPECT_EQ(game().PlantStageAmount, 1);
  EXPECT_EQ(audio.plays_of("sounds/grow"), 1u);
  ok("tap Grown");
  EXPECT_TRUE(shown("Fruit"));
  EXPECT_FALSE(shown("Grown"));
  double picked = now();
  EXPECT_TRUE(until([&] { return !plant_.get(); }, 2)) << "the plant goes within 2 s";
  EXPECT_LE(now() - picked, 2.0);
  EXPECT_EQ(audio.plays_of("sounds/harvest"), 1u);
  ok("wait 0.5");
  EXPECT_EQ(game().InstantiatedAmount, 0);
  EXPECT_EQ(game().PlantStageAmount, 0) << "a picked plant leaves the grown count too";
}

}  // namespace
}  // namespace tf::test
