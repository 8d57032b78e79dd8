// The waiting screens of the shell, the games and the farm let a window rest: once what unfolds
// has unfolded, nothing in them asks for the next frame until a hop, a timed step or a touch (see
// Runtime::next_change). Where something moves all the time (the Pollinate bee in flight, a
// Grocery animal swaying while it waits) only that asks for frames. And resting misses nothing:
// a countdown that runs while the window rests ends at the same moment as one counted frame by frame.
#include <functional>
#include <map>
#include <typeinfo>

#include "engine/anim/animator.h"
#include "engine/core/component_class.h"
#include "engine/platform/draw_list.h"
#include "engine/render/camera.h"
#include "game/farm/garden_grow_regular_script.h"
#include "game/games/grow/grow_game_script.h"
#include "game/games/grow/plant_decider.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class StillScreenTest : public GameTest {
 protected:
  /// The scripts that ask for the next frame (active, enabled and not quiet), as "Object:Class".
  std::string busy_scripts() {
    std::string out;
    for (Object* o : rt().scene_order(true))
      for (const auto& c : o->components())
        if (c->enabled() && !c->quiet())
          out += " " + o->name() + ":" + (c->component_class() ? c->component_class()->name : typeid(*c).name());
    return out;
  }
  /// The scripts that ask for frames by themselves, as "Object:Class", seen over one more frame
  /// (run here): one that tells its own rest (quiet()) and is not quiet, or one the engine tells
  /// that is not quiet and whose described fields that frame changed. While anything moves the
  /// engine takes every script it tells as busy, so quiet() alone would name them all.
  std::string scripts_asking_for_frames() {
    auto digest = [](const Component& c) {
      std::string d;
      for (const FieldInfo& f : c.component_class()->fields)
        if (f.digest) f.digest(c, d);
      return d;
    };
    auto engine_tells = [](const Component& c) {
      const ComponentClass* cls = c.component_class();
      return cls && !cls->own_quiet && !cls->reads_clock;
    };
    std::map<uint32_t, std::string> before;
    for (Object* o : rt().scene_order(true))
      for (const auto& c : o->components())
        if (engine_tells(*c)) before[c->serial()] = digest(*c);
    ok("frames 1");
    std::string out;
    for (Object* o : rt().scene_order(true))
      for (const auto& c : o->components()) {
        if (!c->enabled() || c->quiet()) continue;
        if (engine_tells(*c)) {
          auto was = before.find(c->serial());
          if (was != before.end() && was->second == digest(*c)) continue;
        }
        out += " " + o->name() + ":" + (c->component_class() ? c->component_class()->name : typeid(*c).name());
      }
    return out;
  }
  /// One turn of a window's loop that rests (GameHost): when the next change is two frames or
  /// more away, a rest until a frame before it (never past `until`), then the next frame.
  /// With `checking_` set it rests not but checks: a frame that a resting window would skip (the
  /// next change two frames or more away) must leave the picture as it was.
  void rest_then_frame(double until) {
    const double due = rt().next_change();
    if (!checking_) {
      if (due >= 2 * kFrame) rt().skip_time(std::min(due - kFrame, until - rt().time()));
      ok("frames 1");
      return;
    }
    const DrawList before = host().draw_list();
    const std::string busy = busy_scripts();
    ok("frames 1");
    if (due < 2 * kFrame) return;
    ++checked_;
    EXPECT_TRUE(host().draw_list() == before)
        << "a frame a resting window would have skipped changed the picture, at " << rt().time() << "; busy:" << busy;
  }
  bool checking_ = false;
  int checked_ = 0;
  /// Moves game time on by `seconds` so; returns the frames run.
  int rest_through(double seconds) {
    const double end = rt().time() + seconds;
    int frames = 0;
    for (; rt().time() < end; ++frames) rest_then_frame(end);
    return frames;
  }
  std::string get(const std::string& what) { return run("get " + what); }
  bool shown(const std::string& name) { return rt().find(name) != nullptr; }
  /// Rests and runs frames as a resting window does until `done` holds, at most `seconds` of game
  /// time; false if it never did.
  bool rest_until(const std::function<bool()>& done, double seconds) {
    const double end = rt().time() + seconds;
    while (!done() && rt().time() < end) rest_then_frame(end);
    return done();
  }
};

TEST_F(StillScreenTest, WaitingScreensAskForNoFrameUntilTheirNextTimedChange) {
  struct Case {
    const char* name;
    const char* scene;
    std::vector<std::string> steps;  // driver commands that lead to the waiting screen
    const char* shown;               // an object the waiting screen shows ("": none to check)
    double at_least;                 // seconds the screen may rest now (0: the moment may be next to a
                                     // timed step; the frames counted below tell)
  };
  const std::vector<std::string> pollinate_harvest = {"tap PollinateGameBtn", "wait 1", "tap Diff1Btn", "wait 24"};
  const std::vector<std::string> grow = {"tap GrowGameBtn", "wait 4.5"};
  const std::vector<std::string> farm = {"tap MyFarmBtn", "wait 2", "tap InstructionsCloseBtn", "wait 1"};
  auto then = [](std::vector<std::string> steps, std::initializer_list<std::string> more) {
    steps.insert(steps.end(), more);
    return steps;
  };
  const Case cases[] = {
      {"the title, unfolded", "Title", {"wait 6"}, "", 0.25},
      {"the good night, which may stay all night", "GoodNight", {"wait 2"}, "SheepAsleep", 1.0},
      {"the main menu", "MainScene", {"wait 2"}, "", 1.0},
      {"the main menu between two nudges", "MainScene", {"wait 9"}, "", 1.0},
      {"a difficulty chooser", "MainScene", {"tap PairGameBtn", "wait 2"}, "Diff3Btn", 1.0},
      {"the Pair board of 12 tiles", "MainScene", {"tap PairGameBtn", "wait 1", "tap Diff3Btn", "wait 2"}, "Tile12", 1.0},
      {"Pollinate's chooser", "MainScene", {"tap PollinateGameBtn", "wait 2"}, "Diff1Btn", 1.0},
      {"Grocery's chooser", "MainScene", {"tap GroceryGameBtn", "wait 2"}, "Diff1Btn", 1.0},
      {"the Pollinate fruit waiting to be picked, the bee gone", "MainScene", pollinate_harvest, "Harvester", 0},
      {"the Grow animal at its bubble waiting for the seed bag", "MainScene", grow, "SpeechBubble", 1.0},
      {"the Grow hose out, waiting to water the seeds", "MainScene",
       then(grow, {"tap seedbag", "tap seedbag", "tap seedbag", "tap seedbag", "tap seedbag", "wait 1"}), "Hose", 1.0},
      {"the farm's picture instructions, on the first visit", "MainScene", {"tap MyFarmBtn", "wait 2"},
       "InstructionsCloseBtn", 0},
      {"the farm with nothing moving but the barn doors' wiggle", "MainScene", farm, "BarnDoorLeft", 0},
      {"the farm shop open", "MainScene", then(farm, {"tap ShopBtn", "wait 1"}), "ShopWrapper", 0},
      {"the farm shop on another tab", "MainScene", then(farm, {"tap ShopBtn", "tap ShopGRTab", "wait 1"}),
       "ShopWrapper", 0},
      {"the farm's building panel", "MainScene", then(farm, {"tap addBUbtn1", "wait 1"}), "ShopWrapper", 0},
      {"the farm garden's carrots waiting to be picked", "MainScene",
       then(farm, {"tap carrot_bag", "wait 1", "tap Watercan", "wait 7"}), "carrot_fruit3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stop_and_forget_saves();  // each on a new device: the farm's first visit shows its instructions
    start(c.scene);
    for (const std::string& step : c.steps) ok(step);
    if (*c.shown) {
      ASSERT_EQ(run(std::string("find ") + c.shown).rfind("ok", 0), 0u) << c.shown << " is shown";
    }
    EXPECT_GE(rt().next_change(), c.at_least) << "asking for frames:" << busy_scripts();
    // Over the next 4 s (240 frames when nothing rests), hops, nudges and wiggles included.
    EXPECT_LE(rest_through(4), 120) << "a resting window runs less than half the frames";
  }
}

TEST_F(StillScreenTest, WhatMovesAllTheTimeIsAllThatAsksForFrames) {
  // The bee flies from the first frame until the harvest.
  start("MainScene");
  for (const char* step : {"tap PollinateGameBtn", "wait 1", "tap Diff1Btn", "wait 1"}) ok(step);
  EXPECT_EQ(rt().next_change(), 0);
  EXPECT_EQ(scripts_asking_for_frames(), " Bee:BeeFly PollinateGame:PollinateGameScript")
      << "the bee, and the first bud's countdown";

  // A Grocery animal waiting for its food sways now and then: its animation is all that runs.
  start("MainScene");
  for (const char* step : {"tap GroceryGameBtn", "wait 1", "tap Diff1Btn", "wait 6"}) ok(step);
  EXPECT_EQ(scripts_asking_for_frames(), "");
  for (Object* o : rt().scene_order(true)) {
    if (const Animator* a = o->get_component<Animator>(); a && a->next_change() == 0) {
      EXPECT_EQ(o->name(), "Animal1") << "only the waiting animal moves";
    }
  }
}

TEST_F(StillScreenTest, AFingerOnTheOrchardKeepsFramesComingAndTheScreenRestsAgainAfter) {
  start("MainScene");
  for (const char* step : {"tap PollinateGameBtn", "wait 1", "tap Diff1Btn", "wait 24"}) ok(step);
  ASSERT_EQ(run("find Bee"), "error not found") << "the harvest";
  ASSERT_GT(rt().next_change(), 0);
  ok("down 640 650");  // on the sky, over no fruit
  ok("frames 2");
  EXPECT_EQ(rt().next_change(), 0) << "the harvester follows the finger";
  EXPECT_EQ(scripts_asking_for_frames(), "") << "the held finger asks for the frames, no script";
  ok("move 600 600");
  ok("frames 2");
  EXPECT_EQ(rt().next_change(), 0);
  ok("up");
  ok("frames 2");
  EXPECT_GT(rt().next_change(), 0) << "the harvester is back at its place" << busy_scripts();
  EXPECT_EQ(busy_scripts(), "");
}

TEST_F(StillScreenTest, ATurnedTileKeepsThePairBoardAwakeUntilTheTurnEnds) {
  start("MainScene");
  for (const char* step : {"tap PairGameBtn", "wait 1", "tap Diff1Btn", "wait 2"}) ok(step);
  ok("tap Tile1");
  ok("frames 2");
  EXPECT_EQ(rt().next_change(), 0);  // turning
  ok("wait 2");
  EXPECT_GE(rt().next_change(), 1.0);  // one tile up, waiting for the second
}

TEST_F(StillScreenTest, TheBarnDoorsWiggleOnTimeWhileTheFarmRestsBetweenWiggles) {
  // The wiggles' start times over 12 s, counted frame by frame and then resting in between.
  auto wiggles = [this](bool resting, int& frames_run) {
    start("MainScene");
    ok("tap MyFarmBtn");
    std::vector<double> at;
    bool was = false;
    frames_run = 0;
    const double end = rt().time() + 12;
    for (; rt().time() < end; ++frames_run) {
      if (resting) rest_then_frame(end);
      else ok("frames 1");
      Object* door = rt().find("BarnDoorLeft");
      const bool now = door && door->get_component<Animator>()->is_in_state("Wiggle");
      if (now && !was) at.push_back(rt().time());
      was = now;
    }
    return at;
  };
  int every_frame = 0, rested = 0;
  const std::vector<double> counted = wiggles(false, every_frame);
  const std::vector<double> resting = wiggles(true, rested);
  ASSERT_GE(counted.size(), 3u);
  ASSERT_EQ(resting.size(), counted.size());
  for (size_t i = 0; i < counted.size(); ++i) EXPECT_NEAR(resting[i], counted[i], 1.5 * kFrame) << "wiggle " << i;
  EXPECT_LT(rested, every_frame / 2) << "the farm rested between the wiggles";
}

TEST_F(StillScreenTest, AChickenRestedWhileTheWindowRestedLaysAgain) {
  start("MainScene");
  for (const char* step : {"tap MyFarmBtn", "wait 2", "tap InstructionsCloseBtn", "wait 1"}) ok(step);
  ok("tap ChickenStand2");
  ASSERT_EQ(get("ChickenStand2 ChickenStandScript canClick"), "ok false") << "the egg is laid; the chicken rests 2 s";
  const int frames = rest_through(2.5);
  EXPECT_EQ(get("ChickenStand2 ChickenStandScript canClick"), "ok true") << "its rest ended while the window rested";
  EXPECT_LT(frames, 120) << "the window rested meanwhile";
  ok("tap ChickenStand2");
  EXPECT_EQ(get("ChickenStand2 ChickenStandScript canClick"), "ok false") << "it lays again";
}

// The games and the farm played through on a window that rests whenever nothing asks for a frame:
// a script that says it is quiet while it still has something to do would stall them here, or
// (played frame by frame) change the picture in a frame that the window would have skipped.
TEST_F(StillScreenTest, TheGamesAndTheFarmPlayThroughOnAWindowThatRestsAndEverySkippedFrameIsStill) {
  // Played twice: on a window that rests, and frame by frame checking every frame it would skip.
  for (bool checking : {false, true}) {
  SCOPED_TRACE(checking ? "frame by frame" : "resting");
  checking_ = checking;
  stop_and_forget_saves();
  {
    // Each character is shown by the report of the one before, an animation event.
    SCOPED_TRACE("the title");
    start("Title");
    ASSERT_TRUE(rest_until([&] { return shown("Fox"); }, 10)) << "the title unfolded to its last character";
  }
  {
    SCOPED_TRACE("Pair");
    start("MainScene");
    for (const char* step : {"tap PairGameBtn", "wait 1", "tap Diff1Btn"}) ok(step);
    rest_through(1);
    std::map<char, std::vector<std::string>> pairs;  // tile names by pair key
    for (const std::string& tile : words(run("list Tile"))) pairs[field(run("find " + tile), "sprite")[0]].push_back(tile);
    ASSERT_EQ(pairs.size(), 2u);
    // A wrong pair turns back; then each pair leaves the board, and the last one wins it.
    ok("tap " + pairs.begin()->second[0]);
    ok("tap " + std::next(pairs.begin())->second[0]);
    rest_through(4.6);
    for (const auto& [key, tiles] : pairs) {
      ok("tap " + tiles[0]);
      ok("tap " + tiles[1]);
      ASSERT_TRUE(rest_until([&] { return !shown(tiles[0]) && !shown(tiles[1]); }, 6)) << "pair " << key << " left";
      rest_through(4.6);
    }
    EXPECT_TRUE(rest_until([&] { return shown("CongratsScreen"); }, 5)) << "the board won";
  }
  {
    SCOPED_TRACE("Pollinate");
    stop_and_forget_saves();
    start("MainScene");
    for (const char* step : {"tap PollinateGameBtn", "wait 1", "tap Diff1Btn"}) ok(step);
    ASSERT_TRUE(rest_until([&] { return !shown("Bee"); }, 60)) << "the bee made every flower a fruit";
    for (const std::string& bud : words(run("list Bloom"))) {
      ok("tap " + bud);
      rest_through(0.5);
    }
    ASSERT_TRUE(rest_until([&] { return shown("CongratsScreen"); }, 30)) << "the harvest won";
    const double shown_at = rt().time();
    int frames = 0;
    for (; rt().scene_name() != "MainScene" && rt().time() < shown_at + 30; ++frames) rest_then_frame(shown_at + 30);
    EXPECT_EQ(rt().scene_name(), "MainScene") << "the congratulations went home";
    if (!checking) {
      // A celebration is alive for as long as it is shown (the confetti falls): it rests not.
      EXPECT_GT(frames, (rt().time() - shown_at) * 60 * 0.95) << "the congratulations asked for every frame";
    }
    EXPECT_EQ(run("save Stars"), "ok 1");
  }
  {
    SCOPED_TRACE("Grow");
    stop_and_forget_saves();
    start("MainScene");
    ok("tap GrowGameBtn");
    ASSERT_TRUE(rest_until([&] { return shown("SpeechBubble") && !PlantDecider::SeedName.empty(); }, 10));
    const int seeds = PlantDecider::SeedName == "califlower" ? 3 : 5;
    rest_through(2);
    for (int i = 0; i < seeds; ++i) ok("tap seedbag");
    ASSERT_TRUE(rest_until([&] { return shown("Hose"); }, 3)) << "the hose came out";
    rest_through(2);
    const Object* hose = rt().find("Hose");
    Camera* camera = main_camera(rt());
    float x = camera->world_to_screen(hose->position()).x;
    ok("down " + std::to_string(x) + " 40");
    for (; x > 40; x -= 12) ok("move " + std::to_string(x) + " 40");
    for (; x < 1240; x += 12) ok("move " + std::to_string(x) + " 40");
    ok("up");
    ASSERT_TRUE(rest_until([&] { return shown("HoseGround") && shown("Grown"); }, 5)) << "the plants grew";
    rest_through(2);
    for (int i = 0; i < seeds && shown("Grown"); ++i) ok("tap Grown");
    ASSERT_TRUE(rest_until([&] { return rt().find("GrowGame")->get_component<GrowGameScript>()->_scoreCount == 1; }, 5))
        << "the serving counted";
    EXPECT_TRUE(rest_until([&] { return shown("SpeechBubble") && !PlantDecider::SeedName.empty(); }, 10))
        << "the next animal came to the bubble";
  }
  {
    SCOPED_TRACE("the farm garden");
    stop_and_forget_saves();
    start("MainScene");
    for (const char* step : {"tap MyFarmBtn", "wait 2", "tap InstructionsCloseBtn", "wait 1"}) ok(step);
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      rest_through(2);
      ok("tap carrot_bag");
      ASSERT_TRUE(rest_until([&] { return rt().find("Watercan")->get_component<Animator>()->is_in_state("watercan_clickMe"); }, 2));
      ok("tap Watercan");
      ASSERT_TRUE(rest_until([&] { return shown("carrot_fruit3"); }, 10)) << "the carrots grew";
      for (int i = 1; i <= 3; ++i) {
        const std::string fruit = "carrot_fruit" + std::to_string(i);
        ok("tap " + fruit);
        ASSERT_TRUE(rest_until([&] { return !shown(fruit); }, 6)) << fruit << " reached the basket";
      }
      EXPECT_TRUE(rest_until([&] { return shown("carrot_bag") && !GrowRegularScript::startGrow; }, 2)) << "the garden reset";
    }
  }
  {
    SCOPED_TRACE("the farm's barn, chickens and shop");
    Animator& door = *rt().find("BarnDoorLeft")->get_component<Animator>();
    ok("tap BarnDoorLeft");
    ASSERT_TRUE(rest_until([&] { return door.is_in_state("Open"); }, 3)) << "the doors opened";
    EXPECT_TRUE(rest_until([&] { return door.is_in_state("Closed"); }, 8)) << "and closed again";
    ok("tap ChickenStand1");
    rest_through(3);
    ok("tap ChickenStand1");
    EXPECT_EQ(get("ChickenStand1 ChickenStandScript canClick"), "ok false") << "it laid again after its rest";
    rest_through(3);
    for (const char* step : {"tap ShopBtn", "tap ShopGRTab", "tap ShopBtn", "tap addBUbtn1", "tap ShopCloseBtn"}) {
      ok(step);
      rest_through(1.5);
    }
    EXPECT_FALSE(shown("ShopWrapper")) << "the shop closed";
  }
  }
  EXPECT_GT(checked_, 500) << "frames a resting window would skip, checked";
}

}  // namespace
}  // namespace tf::test
