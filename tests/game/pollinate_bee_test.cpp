// The Pollinate bee's flight on a bare runtime: which way it faces, when it turns (at the
// threshold, or once past its goal when the threshold is never reached), and a path that stays the
// same at 30, 60 and 144 frames per second.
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

}  // namespace
}  // namespace tf
