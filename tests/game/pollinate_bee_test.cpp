// The Pollinate bee's flight on a bare runtime: which way it faces, when it turns (at the
// threshold, or once past its goal when the threshold is never reached), a path that stays the
// same at 30, 60 and 144 frames per second, a call to a flower and a loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/games/pollinate/bee_fly.h"

namespace tf {
namespace {

struct Flight {
  float speed = 1;
  float magnitude = 0;
  float frequency = 2;
  int threshold = 1;
  float timer = 3;
  float left_goal = -5, right_goal = 5;
};

/// A bee between two goal markers on its own runtime.
struct BeeRig {
  explicit BeeRig(const Flight& f, Vec3 scale = {70, 70, 1}) {
    rt.make_current();
    Object* left = rt.spawn("LeftGoal");
    left->set_local_position({f.left_goal, 40, 0});  // only a goal's x counts
    Object* right = rt.spawn("RightGoal");
    right->set_local_position({f.right_goal, -40, 0});
    Object* o = rt.spawn("Bee");
    o->set_local_scale(scale);
    bee = o->add_component<BeeFly>();
    bee->_startPositionPoint = right->ref();
    bee->_endPositionPoint = left->ref();
    bee->_speed = f.speed;
    bee->_magnitude = f.magnitude;
    bee->_frequency = f.frequency;
    bee->resetStartPositionAtDistance = f.threshold;
    bee->spawnTimer = f.timer;
  }
  /// Runs frames of `dt` until `seconds` of game time have passed; returns the times of the turns.
  std::vector<double> fly_until(double seconds, float dt) {
    std::vector<double> turns;
    bool left = bee->facingLeft;
    while (rt.time() < seconds - 1e-6) {
      rt.run_frame(dt);
      if (bee->facingLeft != left) turns.push_back(rt.time());
      left = bee->facingLeft;
    }
    return turns;
  }
  Vec3 at() const { return bee->object().local_position(); }

  Runtime rt{3};
  BeeFly* bee = nullptr;
};

TEST(BeeFlightTest, TheFirstFrameFliesLeftFacingLeftWhateverTheScenesScale) {
  BeeRig rig({}, {2, 3, 1});
  rig.rt.run_frame(0.1f);
  EXPECT_NEAR(rig.at().x, -0.1f, 1e-5);
  EXPECT_EQ(rig.bee->object().local_scale(), (Vec3{70, 3, 1}));
}

TEST(BeeFlightTest, ItFliesOnForTheTurnTimerThenTurnsEachTimeFromTheFullTimer) {
  struct Case {
    const char* what;
    int threshold;
    std::vector<double> turns;
  };
  // From x 0 at 1 unit/s with goals at -5 and 5 and a timer of 3 s.
  const Case cases[] = {
      {"within 1 of the goal at x -4, then at x 4 on the way back from -7", 1, {7, 21}},
      {"threshold 0: turns once past the goal's x, at -5 and then 5", 0, {8, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Flight f;
    f.threshold = c.threshold;
    BeeRig rig(f);
    std::vector<double> turns = rig.fly_until(25, 1 / 60.f);
    ASSERT_EQ(turns.size(), c.turns.size());
    for (size_t i = 0; i < turns.size(); ++i) EXPECT_NEAR(turns[i], c.turns[i], 0.15) << "turn " << i << " (within a few frames)";
  }
}

TEST(BeeFlightTest, FlyingRightItFacesRightAndStillMovesAlongItsOwnAxes) {
  BeeRig rig({});
  rig.fly_until(7.5, 1 / 60.f);  // turned at 7 s, at x -7
  ASSERT_FALSE(rig.bee->facingLeft);
  EXPECT_EQ(rig.bee->object().local_scale().x, -70);
  const float x = rig.at().x;
  rig.fly_until(8.5, 1 / 60.f);
  EXPECT_NEAR(rig.at().x - x, 1, 1e-3) << "a mirrored bee moves one world unit per second, to the right";
}

TEST(BeeFlightTest, ThePathIsTheSameAtThirtySixtyAndOneHundredFortyFourFramesPerSecond) {
  Flight f;
  f.magnitude = 0.5f;
  f.timer = 1;
  f.left_goal = -3;
  f.right_goal = 3;
  std::vector<std::vector<Vec3>> paths;
  for (float dt : {1 / 60.f, 1 / 30.f, 1 / 144.f}) {
    BeeRig rig(f, {1, 1, 1});
    std::vector<Vec3> path;
    for (int second = 1; second <= 12; ++second) {
      rig.fly_until(second, dt);
      path.push_back(rig.at());
    }
    paths.push_back(path);
  }
  float highest = 0;
  for (const Vec3& p : paths[0]) highest = std::max(highest, p.y);
  EXPECT_NEAR(highest, 2 * f.magnitude / f.frequency, 0.05f) << "from phase 0 the wobble rises 2 x _magnitude / _frequency";
  for (size_t run = 1; run < paths.size(); ++run)
    for (size_t s = 0; s < paths[0].size(); ++s) {
      SCOPED_TRACE("frame rate " + std::string(run == 1 ? "30" : "144") + ", second " + std::to_string(s + 1));
      EXPECT_NEAR(paths[run][s].x, paths[0][s].x, 0.08f);
      EXPECT_NEAR(paths[run][s].y, paths[0][s].y, 0.05f);
    }
}

TEST(BeeFlightTest, ACalledBeeTurnsFliesStraightThereFasterThenFliesOnAndGlidesBackToItsHeight) {
  BeeRig rig({});  // 1 unit/s, no wobble, from (0, 0) leftwards
  Object* flower = rig.rt.spawn("Flower");
  flower->set_local_position({3, -4, 0});  // 5 units away, behind it and below
  rig.rt.run_frame(0.1f);
  rig.bee->CallTo(flower->ref());
  rig.rt.run_frame(0.1f);
  EXPECT_FALSE(rig.bee->facingLeft) << "it turns towards the flower at once";
  EXPECT_EQ(rig.bee->object().local_scale().x, -70);
  const Vec3 from{-0.1f, 0, 0};
  const Vec3 step = rig.at() - from;
  EXPECT_NEAR(step.length(), 0.4f, 1e-4) << "four times its speed";
  EXPECT_NEAR(step.x * -4 - step.y * 3.1f, 0, 0.02f) << "straight at the flower";

  // 4.6 units left at 4 units/s.
  while (rig.bee->called() && rig.rt.time() < 3) rig.rt.run_frame(1 / 60.f);
  EXPECT_NEAR(rig.rt.time(), 0.2 + 4.6 / 4, 0.03);
  EXPECT_NEAR(rig.at().x, 3, 1e-4);
  EXPECT_NEAR(rig.at().y, -4, 1e-4);
  rig.fly_until(rig.rt.time() + 1, 1 / 60.f);
  EXPECT_NEAR(rig.at().x, 4, 0.02) << "arrived, it flies on the way it faced at its own speed";
  EXPECT_NEAR(rig.at().y, -3.5, 0.02) << "and climbs back at half that";
  // The legs go on as before: past the right goal (x 5, 2 s after arriving) it turns after its
  // timer of 3 s.
  const double arrived = rig.rt.time() - 1;
  const std::vector<double> turns = rig.fly_until(arrived + 9, 1 / 60.f);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_NEAR(turns[0] - arrived, 5, 0.05);
  EXPECT_NEAR(rig.at().y, 0, 1e-4) << "back at the height it left (4 units at 0.5 units/s)";
  EXPECT_EQ(rig.bee->callCount, 1);
}

TEST(BeeFlightTest, ACallToAFlowerThatGoesEndsWhereTheBeeIsAndItFliesOn) {
  BeeRig rig({});
  Object* flower = rig.rt.spawn("Flower");
  flower->set_local_position({-4, 3, 0});
  rig.bee->CallTo(flower->ref());
  rig.fly_until(0.5, 1 / 60.f);
  flower->set_active(false);
  const Vec3 left_at = rig.at();
  rig.fly_until(1.5, 1 / 60.f);
  EXPECT_FALSE(rig.bee->called());
  EXPECT_NEAR(rig.at().x, left_at.x - 1, 0.05f) << "at its own speed again, the same way";
  EXPECT_LT(rig.at().y, left_at.y) << "sinking back to its path";
}

TEST(BeeFlightTest, ALoopTurnsTheBeeRoundOnceAndEndsOnTheFlightItWouldHaveFlown) {
  BeeRig looping({}), plain({});
  looping.fly_until(1, 1 / 60.f);
  plain.fly_until(1, 1 / 60.f);
  looping.bee->Loop();
  looping.bee->Loop();  // drumming on the bee: one loop
  float highest = 0, most_turned = 0;
  while (looping.rt.time() < 1 + looping.bee->loopSeconds - 1e-3) {
    looping.rt.run_frame(1 / 60.f);
    highest = std::max(highest, looping.at().y);
    most_turned = std::max(most_turned, std::abs(looping.bee->object().local_euler().z));
  }
  EXPECT_NEAR(highest, 2 * 0.75f, 0.05f) << "up and over, as high as the loop is wide";
  EXPECT_GT(most_turned, 300) << "its nose goes all the way round";
  looping.fly_until(3, 1 / 60.f);
  plain.fly_until(3, 1 / 60.f);
  EXPECT_NEAR(looping.at().x, plain.at().x, 1e-3);
  EXPECT_NEAR(looping.at().y, plain.at().y, 1e-3);
  EXPECT_EQ(looping.bee->object().local_euler().z, 0);
  EXPECT_EQ(looping.bee->loopCount, 1);
}

}  // namespace
}  // namespace tf
