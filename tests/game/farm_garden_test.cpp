// The farm garden and its watering can, frame by frame: a round for each seed bag (the bag lit and
// its seedling a frame after the touch, the stages at 1.2 and 3.0 s and the fruit at 4.5 s of
// growth, each within a frame, the can told to stop from then on), the fruits one by one into the
// basket, the reset and a second round; a change of bag before watering; a long frame past both
// stage times; a fruit that reaches the basket's box and its trigger area in one step; and the
// visits and taps that used to leave the garden unable to grow again.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/headless/headless_platform.h"
#include "farm_attractions_fixture.h"
#include "game/behaviours/move_to_location.h"
#include "game/farm/garden_grow_regular_script.h"
#include "game/farm/watercan_animate_controller.h"

namespace tf::test {
namespace {

constexpr float kFrame = 1.0f / 60;
const char* kCrops[] = {"carrot", "tomato", "pumpkin"};

class GardenTest : public AttractionTest {
 protected:
  void SetUp() override { open_farm(); }

  GrowRegularScript& garden() { return script<GrowRegularScript>("Garden"); }
  Animator& can_animator() { return *any("Watercan")->get_component<Animator>(); }
  bool collider_on(const std::string& name) { return any(name)->get_component<BoxCollider2D>()->taking_part(); }
  /// A finger down on the object (one frame) and, with `release`, up again (another frame).
  void press(const std::string& name) { ok("down " + screen_of(name)); }
  void release() { ok("up"); }
  bool watering() { return GrowRegularScript::startGrow; }
  bool lit(const std::string& crop) { return shown(crop + "_bag_lit") && !shown(crop + "_bag"); }
  /// The stages of `crop`'s plant that are shown: "s" seedling, "m" middle, "f" final.
  std::string stages(const std::string& crop) {
    std::string s;
    if (shown(crop + "_sprout")) s += "s";
    if (shown(crop + "_middle")) s += "m";
    if (shown(crop + "_final")) s += "f";
    return s;
  }
  int fruits_shown(const std::string& crop) {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += shown(crop + "_fruit" + std::to_string(i));
    return n;
  }
  void expect_idle(const std::string& when) {
    SCOPED_TRACE(when);
    for (const char* crop : kCrops) {
      EXPECT_FALSE(lit(crop)) << crop;
      EXPECT_TRUE(shown(std::string(crop) + "_bag")) << crop;
      EXPECT_TRUE(collider_on(std::string(crop) + "_bag")) << crop;
      EXPECT_EQ(stages(crop), "") << crop;
      EXPECT_EQ(fruits_shown(crop), 0) << crop;
    }
    EXPECT_EQ(garden().clickedSeedBagName, "");
    EXPECT_FLOAT_EQ(garden().growTimer, 0);
    EXPECT_FALSE(watering());
    EXPECT_FALSE(GrowRegularScript::bagsDisabled);
    EXPECT_FALSE(WatercanAnimateController::startIdleAnimation);
    EXPECT_FALSE(WatercanAnimateController::endAnimation);
    EXPECT_FALSE(shown("Sprinkling"));
  }
  /// The bag touched and the can sent, up to the spray's first contact.
  void start_growing(const std::string& crop) {
    ok("tap " + crop + "_bag");
    ok("tap Watercan");
    ASSERT_TRUE(until([&] { return watering(); }, 3)) << "the spray never touched the bed";
  }
  /// Runs frames until the fruit shows; the plant must have been growing.
  void grow_to_fruit(const std::string& crop) {
    ASSERT_TRUE(until([&] { return fruits_shown(crop) == 3; }, 6));
  }
  /// Taps the fruits one by one, each into the basket, until the garden resets.
  void harvest(const std::string& crop) {
    for (int i = 1; i <= 3; ++i) {
      const std::string fruit = crop + "_fruit" + std::to_string(i);
      SCOPED_TRACE(fruit);
      const double t = now();
      ok("tap " + fruit);
      ASSERT_TRUE(until([&] { return !shown(fruit); }, 6)) << "the fruit never reached the basket";
      EXPECT_EQ(count_heard(t, "sounds/harvest"), 1u) << ::testing::PrintToString(heard_since(t)) << " " << t;
      if (i < 3) {
        EXPECT_EQ(fruits_shown(crop), 3 - i) << "the fruits not yet tapped stay on the plant";
        EXPECT_TRUE(lit(crop)) << "the round goes on";
      }
    }
    frame();
  }
  void full_round(const std::string& crop) {
    start_growing(crop);
    grow_to_fruit(crop);
    harvest(crop);
    expect_idle("after a whole round of " + crop);
  }
  HeadlessPlatform& headless() { return dynamic_cast<HeadlessPlatform&>(host().platform()); }
};

TEST_F(GardenTest, EachBagGrowsOnTheClockIsHarvestedFruitByFruitResetsAndGrowsAgain) {
  for (const char* c : kCrops) {
    const std::string crop = c;
    SCOPED_TRACE(crop);
    open_farm();
    expect_idle("at the start");
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // The bag lights up and shows its seedling in the frame after the touch.
      press(crop + "_bag");
      EXPECT_FALSE(lit(crop));
      release();
      EXPECT_TRUE(lit(crop));
      EXPECT_EQ(stages(crop), "s");
      for (const char* other : kCrops)
        if (crop != other) {
          EXPECT_EQ(stages(other), "") << other;
        }
      ASSERT_TRUE(until([&] { return can_animator().is_in_state("watercan_clickMe"); }, 1)) << "the can invites";
      EXPECT_TRUE(collider_on("Watercan"));

      ok("tap Watercan");
      EXPECT_TRUE(GrowRegularScript::bagsDisabled);
      for (const char* any_crop : kCrops) EXPECT_FALSE(collider_on(std::string(any_crop) + "_bag"));
      ASSERT_TRUE(until([&] { return watering(); }, 3));
      EXPECT_TRUE(shown("Sprinkling"));
      EXPECT_TRUE(can_animator().is_in_state("watercan_holdwater"));

      // The clock from the spray's first contact: each change in the first frame at its time.
      struct Moment {
        const char* what;
        float at;
        std::function<bool()> happened;
      };
      const Moment moments[] = {
          {"middle stage", 1.2f, [&] { return stages(crop) == "m"; }},
          {"final stage", 3.0f, [&] { return stages(crop) == "f"; }},
          {"fruit", 4.5f, [&] { return fruits_shown(crop) == 3; }},
      };
      for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(until(m.happened, 5));
        const float t = garden().growTimer;
        EXPECT_GE(t, m.at - 1e-4f);
        EXPECT_LT(t, m.at + kFrame + 1e-4f);
      }
      EXPECT_TRUE(WatercanAnimateController::endAnimation) << "the can is told to stop from the fruit on";
      EXPECT_FALSE(shown("Sprinkling"));
      frame();
      EXPECT_TRUE(WatercanAnimateController::endAnimation);
      EXPECT_TRUE(can_animator().is_in_state("watercan_moveBack"));
      EXPECT_TRUE(lit(crop));

      harvest(crop);
      expect_idle("after the harvest");
    }
  }
}

TEST_F(GardenTest, AnotherBagTouchedBeforeWateringTakesOver) {
  ok("tap carrot_bag");
  ASSERT_TRUE(lit("carrot"));
  ok("tap pumpkin_bag");
  EXPECT_TRUE(lit("pumpkin"));
  EXPECT_FALSE(lit("carrot"));
  EXPECT_EQ(stages("pumpkin"), "s");
  EXPECT_EQ(stages("carrot"), "");
  ok("tap Watercan");
  ASSERT_TRUE(until([&] { return watering(); }, 3));
  grow_to_fruit("pumpkin");
  EXPECT_EQ(stages("pumpkin"), "f");
  EXPECT_EQ(fruits_shown("carrot"), 0);
  harvest("pumpkin");
  expect_idle("after the pumpkins");
}

TEST_F(GardenTest, OneLongFramePastBothStageTimesLeavesOnlyTheFinalStage) {
  start_growing("tomato");
  ASSERT_EQ(stages("tomato"), "s");
  rt().set_max_frame_time(5);
  headless().set_frame_time(3.5f);
  frame();
  headless().set_frame_time(kFrame);
  EXPECT_EQ(stages("tomato"), "f");
  EXPECT_EQ(fruits_shown("tomato"), 0);
  grow_to_fruit("tomato");
  harvest("tomato");
  expect_idle("after the tomatoes");
}

TEST_F(GardenTest, AFruitOnTheBasketsBoxAndInItsTriggerInOneStepStillCounts) {
  start_growing("carrot");
  grow_to_fruit("carrot");
  // Sent, then put straight onto the basket: its solid box and its trigger area report in the
  // same physics step, in whichever order.
  ok("tap carrot_fruit1");
  Object* fruit = any("carrot_fruit1");
  fruit->set_local_position(any("HarvestBasket")->local_position());
  ASSERT_TRUE(until([&] { return !shown("carrot_fruit1"); }, 1));
  frames(3);
  EXPECT_FALSE(shown("carrot_fruit1")) << "it stays in the basket";
  for (const char* f : {"carrot_fruit2", "carrot_fruit3"}) {
    ok(std::string("tap ") + f);
    ASSERT_TRUE(until([&] { return !shown(f); }, 6));
  }
  frame();
  expect_idle("after the carrots");
}

// The relay keeps handing on the last name touched: a tap on the can while the round's last
// fruit flies must not water by itself in the next round.
TEST_F(GardenTest, ACanTappedWhileTheLastFruitFliesWaitsForItsOwnTouchInTheNextRound) {
  start_growing("tomato");
  grow_to_fruit("tomato");
  for (const char* fruit : {"tomato_fruit1", "tomato_fruit2"}) {
    ok(std::string("tap ") + fruit);
    ASSERT_TRUE(until([&] { return !shown(fruit); }, 6));
  }
  ok("tap tomato_fruit3");
  ok("tap Watercan");
  ASSERT_TRUE(shown("tomato_fruit3")) << "the can was tapped while the last fruit flew";
  ASSERT_TRUE(until([&] { return !shown("tomato_fruit3"); }, 6));
  frame();
  expect_idle("after the round");
  ok("wait 2");
  EXPECT_FALSE(watering());

  // The next bag makes the can invite a touch, and a finger sliding from the bag onto the can is
  // not a touch on the can.
  ok("tap carrot_bag");
  ok("wait 2");
  EXPECT_TRUE(can_animator().is_in_state("watercan_clickMe"));
  ok("down " + screen_of("pumpkin_bag"));
  ok("frames 3");
  const std::string can = screen_of("Watercan");
  ok("move " + can);
  ok("frames 3");
  ok("up");
  ok("wait 2");
  EXPECT_TRUE(lit("pumpkin")) << "the press chose the pumpkin";
  EXPECT_TRUE(can_animator().is_in_state("watercan_clickMe")) << "the can still invites";
  EXPECT_FALSE(watering());
  EXPECT_FALSE(GrowRegularScript::bagsDisabled);

  // Its own touch sends it; from then on the bags take no touch until the round is over.
  ok("tap Watercan");
  EXPECT_TRUE(GrowRegularScript::bagsDisabled);
  ok("tap tomato_bag");
  ASSERT_TRUE(until([&] { return watering(); }, 3));
  ok("tap carrot_bag");
  frame();
  EXPECT_TRUE(lit("pumpkin"));
  EXPECT_FALSE(lit("tomato"));
  EXPECT_FALSE(lit("carrot")) << "no second bag lights mid-growth";
  grow_to_fruit("pumpkin");
  harvest("pumpkin");
  expect_idle("after the pumpkins");
}

TEST_F(GardenTest, NoVisitOrStrayTapLeavesTheGardenUnableToGrow) {
  struct Case {
    const char* what;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"the can tapped before any bag",
       [&] {
         ok("tap Watercan");
         ok("wait 2");
         EXPECT_FALSE(watering());
         EXPECT_TRUE(can_animator().is_in_state("watercan_idle"));
       }},
      {"the can tapped after a whole round",
       [&] {
         full_round("carrot");
         EXPECT_FALSE(collider_on("Watercan"));
         ok("tap Watercan");
         ok("wait 2");
         EXPECT_FALSE(watering());
         EXPECT_FALSE(shown("Sprinkling"));
         // The next bag makes the can invite a touch, not water by itself.
         ok("tap tomato_bag");
         ok("wait 2");
         EXPECT_TRUE(can_animator().is_in_state("watercan_clickMe"));
         EXPECT_FALSE(watering());
         ok("tap tomato_bag_lit");  // nothing: the lit look takes no touch
         ok("tap Watercan");
         ASSERT_TRUE(until([&] { return watering(); }, 3));
         grow_to_fruit("tomato");
         harvest("tomato");
       }},
      {"the farm left as the can flies over",
       [&] {
         ok("tap tomato_bag");
         ok("tap Watercan");
         frames(5);
         ASSERT_TRUE(GrowRegularScript::bagsDisabled);
         reload_farm();
       }},
      {"the farm left after the spray touched the bed",
       [&] {
         start_growing("tomato");
         frames(30);
         reload_farm();
       }},
      {"the farm left as the can goes back",
       [&] {
         start_growing("pumpkin");
         grow_to_fruit("pumpkin");
         ASSERT_TRUE(WatercanAnimateController::endAnimation);
         reload_farm();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_farm();
    c.before();
    frame();
    expect_idle("before the next round");
    full_round("carrot");
  }
}

}  // namespace
}  // namespace tf::test
