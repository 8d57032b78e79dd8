// The Grow controller: what each relay state leaves behind (bubble, seed bag, hose, flags), a state
// held for many frames, the same animal served twice, plants picked while the hose is still out in
// the first and second servings, and the animals' states seen one by one even at the longest frame.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/platform/headless/headless_platform.h"
#include "game/behaviours/animation_event_controller.h"
#include "grow_fixture.h"

namespace tf::test {
namespace {

class GrowControllerTest : public GrowTest {
 protected:
  int proceed() {
    Object* animal = game().Animals[game()._rndAnimal].get();
    return animal->get_component<Animator>()->get_int("Proceed");
  }
  int draws() {
    int n = 0;
    for (const auto& l : rt().log().take_new_lines())
      if (l.rfind("_rndAnimal ", 0) == 0) ++n;
    return n;
  }
};

TEST_F(GrowControllerTest, EachRelayStateLeavesTheBubbleTheBagAndTheHoseAsItShould) {
  struct Step {
    int state;
    int frames;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool bubble, bag, hose;
    bool stop_rnd;
    int proceed;  // of the current animal
    bool has_order;
    int draws;
  };
  const Case cases[] = {
      {"0 at start: nothing to tap", {{0, 10}}, false, false, false, true, 0, false, 0},
      {"4 held many frames draws once and calls the animal every frame", {{4, 40}}, false, false, false, false, 1,
       false, 1},
      {"1: the bubble with an order and a bag to tap", {{4, 3}, {1, 40}}, true, true, false, false, 1, true, 1},
      {"2: the animal is sent to waiting", {{4, 3}, {1, 40}, {2, 5}}, true, true, false, false, 3, true, 1},
      {"3: the next draw is allowed", {{4, 3}, {1, 40}, {2, 5}, {3, 5}}, true, true, false, true, 3, true, 1},
      {"0 after a serving: bubble and order gone", {{4, 3}, {1, 40}, {2, 5}, {3, 5}, {0, 5}}, false, true, false, true,
       3, false, 1},
      {"4 again: a new draw", {{4, 3}, {1, 40}, {2, 5}, {3, 5}, {0, 5}, {4, 5}}, false, true, false, false, 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("GrowScene");
    still_animals();
    rt().log().take_new_lines();
    for (const Step& s : c.steps) {
      report(s.state);
      frames(s.frames);
    }
    EXPECT_EQ(shown("SpeechBubble"), c.bubble);
    EXPECT_EQ(bag_takes_taps(), c.bag);
    EXPECT_EQ(shown("Hose"), c.hose);
    EXPECT_EQ(shown("HoseGround"), !c.hose);
    EXPECT_EQ(game()._stopRndAnimal, c.stop_rnd);
    EXPECT_EQ(proceed(), c.proceed);
    EXPECT_EQ(!PlantDecider::SeedName.empty(), c.has_order);
    EXPECT_EQ(draws(), c.draws);
    EXPECT_EQ(shown("CongratsScreen"), false);
  }
}

TEST_F(GrowControllerTest, TheFirstAnimalIsCalledWithinASecondAndReachesTheBubbleWithinThree) {
  start("GrowScene");
  ASSERT_TRUE(until([&] { return state() == 4; }, 1.0));
  double called = now();
  ASSERT_TRUE(until([&] { return shown("SpeechBubble"); }, 3.0 + 3 * kFrame));
  EXPECT_LE(now() - called, 3.0 + 3 * kFrame);
}

// The animals' events run in the frame's animation step, after the relay's update: the controller
// hears a report in the next frame.
TEST_F(GrowControllerTest, AReportReachesTheControllerInTheFrameAfterTheAnimationsEvent) {
  start("GrowScene");
  auto* relay = rt().find("AnimationEventController")->get_component<AnimationEventController>();
  int changes = 0;
  for (int i = 0; i < 240; ++i) {
    int before = relay->GetAnimationTriggeredState();
    frames(1);
    int reported = relay->GetAnimationTriggeredState();
    if (reported == before) continue;
    ++changes;
    EXPECT_EQ(state(), before) << "not yet in the frame of the event";
    frames(1);
    EXPECT_EQ(state(), reported) << "heard in the next frame";
  }
  EXPECT_GE(changes, 3) << "3, 0 and 4 while the first animal is called, then 1";
}

TEST_F(GrowControllerTest, StateThreeStartsTheSeedCountAgain) {
  start("GrowScene");
  still_animals();
  report(1);
  ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 1));
  PlantDecider::SeedName = "carrot";
  frames(1);
  ok("tap seedbag");
  ok("tap seedbag");
  EXPECT_EQ(bag().CountInstantiate, 2);
  game()._canActivateHose = false;
  report(3);
  frames(2);
  EXPECT_EQ(bag().CountInstantiate, 0);
  EXPECT_TRUE(game()._canActivateHose);
  EXPECT_TRUE(game()._stopRndAnimal);
}

// One animal only: every draw is the same one, which walks up again after it has left; plants
// picked while the hose is out count once, in the first serving and in the second.
TEST_F(GrowControllerTest, TheSameAnimalTwiceWithPlantsPickedWhileTheHoseIsOut) {
  start("GrowScene");
  game().Animals.resize(1);
  rt().log().take_new_lines();
  for (int serving = 1; serving <= 2; ++serving) {
    SCOPED_TRACE("serving " + std::to_string(serving));
    if (serving > 1) {
      ASSERT_TRUE(until([&] { return state() == 0; }, 6)) << "the animal left";
    }
    ASSERT_TRUE(until([&] { return shown("SpeechBubble") && state() == 1; }, 10));
    ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 1));
    PlantDecider::SeedName = "carrot";  // 5 seeds: at spots 1, 0, 3, 4, 5
    frames(1);
    for (int i = 0; i < 5; ++i) ok("tap seedbag");
    ASSERT_TRUE(until([&] { return shown("Hose"); }, 0.5));
    // Water the two plants at the left end only, and pick one of them at once, with the spray
    // still over it (the spray lies behind the plants: it takes no tap from them).
    slide_hose({screen_x(spot_x(0)) - 40, screen_x(spot_x(1)), screen_x(spot_x(0))});
    ASSERT_TRUE(until([&] { return game().PlantStageAmount == 2; }, 2));
    ok("tap Grown");
    ok("wait 1.5");
    EXPECT_EQ(game().InstantiatedAmount, 4);
    EXPECT_EQ(game().PlantStageAmount, 1);
    EXPECT_TRUE(shown("Hose")) << "three seedlings still want water";
    EXPECT_EQ(game()._scoreCount, serving - 1);
    // The rest.
    water_every_spot();
    EXPECT_TRUE(until([&] { return !shown("Hose"); }, 2)) << "all left in the bed have grown";
    harvest_all();
    EXPECT_TRUE(until([&] { return plant_count() == 0; }, 2));
    ok("wait 0.5");
    EXPECT_EQ(game()._scoreCount, serving);
  }
  int scores = 0, draws = 0;
  for (const auto& l : rt().log().take_new_lines()) {
    if (l.rfind("SCORECOUNT:", 0) == 0) ++scores;
    if (l == "_rndAnimal 0") ++draws;
  }
  EXPECT_EQ(scores, 2) << "each serving counted once";
  EXPECT_EQ(draws, 2) << "the one animal drawn for each call";
}

// The hose follows a dragging finger along the bottom edge only: wherever the finger goes, up the
// screen or past a side, the hose stays on the ground and 30 px inside each side.
TEST_F(GrowControllerTest, TheDraggedHoseStaysOnTheGroundAndWithinItsMargins) {
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{1280, 720}, Case{768, 1024}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    start("GrowScene", c.width, c.height);
    ASSERT_TRUE(until([&] { return shown("SpeechBubble") && state() == 1; }, 10));
    ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 1));
    PlantDecider::SeedName = "carrot";
    frames(1);
    for (int i = 0; i < 5; ++i) ok("tap seedbag");
    ASSERT_TRUE(until([&] { return shown("Hose"); }, 0.5));
    Object* hose = rt().find("Hose");
    Camera* cam = main_camera(rt());
    auto hose_screen = [&] { return cam->world_to_screen(hose->position()); };
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    struct Step {
      float x, y;  // the finger, in pixels from the bottom left
      float want_x;
    };
    const Step steps[] = {
        {w / 2, h * 0.6f, w / 2},  // up the screen
        {10, h * 0.3f, 30},        // inside the left margin
        {-50, 40, 30},             // off the screen
        {w - 5, h - 5, w - 30},    // the top right corner
        {w + 80, 20, w - 30},
        {200, 5, 200},
    };
    ok("down " + std::to_string(hose_screen().x) + " 40");
    for (const Step& s : steps) {
      SCOPED_TRACE("finger at " + std::to_string(s.x) + "," + std::to_string(s.y));
      ok("move " + std::to_string(s.x) + " " + std::to_string(s.y));
      EXPECT_NEAR(hose_screen().x, s.want_x, 0.5);
      EXPECT_NEAR(hose_screen().y, 0, 0.5) << "on the ground";
    }
    ok("up");
  }
}

// At the longest frame the runtime allows, every state the animals report is still seen, for more
// than one frame: the order after a serving can be planted.
TEST_F(GrowControllerTest, AtTheLongestFrameEveryReportedStateIsSeenInTurn) {
  start("GrowScene");
  host().headless()->set_frame_time(5.0f);  // clamped to the runtime's longest frame
  std::vector<std::pair<int, int>> runs;  // state, frames held
  auto watch = [&](double seconds, const std::function<bool()>& stop) {
    for (int i = 0; i < static_cast<int>(seconds / rt().max_frame_time()); ++i) {
      ok("frames 1");
      if (runs.empty() || runs.back().first != state()) runs.push_back({state(), 0});
      ++runs.back().second;
      if (stop()) return;
    }
  };
  watch(6, [&] { return state() == 1; });
  ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 1));
  host().headless()->set_frame_time(1.0f / 60);
  const std::string kind = PlantDecider::SeedName;
  const size_t seeds = kind == "califlower" ? 3 : 5;
  for (size_t i = 0; i < seeds; ++i) ok("tap seedbag");
  ASSERT_TRUE(until([&] { return shown("Hose"); }, 0.5));
  water_every_spot();
  ASSERT_TRUE(until([&] { return !shown("Hose"); }, 2));
  harvest_all();
  ASSERT_TRUE(until([&] { return plant_count() == 0; }, 2));
  host().headless()->set_frame_time(5.0f);
  watch(10, [&] { return runs.size() > 5 && state() == 1; });
  host().headless()->set_frame_time(1.0f / 60);

  std::vector<int> seen;
  for (auto [s, n] : runs) {
    seen.push_back(s);
    if (s != 1) {
      EXPECT_GE(n, 2) << "state " << s << " held for more than one frame";
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 3, 0, 4, 1, 2, 3, 0, 4, 1}));
  EXPECT_EQ(bag().CountInstantiate, 0) << "the 3 was not swallowed";
  ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 1));
  ok("tap seedbag");
  EXPECT_EQ(plant_count(), 1u) << "the next order plants";
}

}  // namespace
}  // namespace tf::test
