// The barn: the idle wiggle every 3 s; a press opens both doors with one creak and one bang per
// swing and shows the surprise once open; the doors close 3 s after the press and the surprise
// hides once they are shut; a press while open changes neither; the next press draws again,
// every surprise comes up over seeded presses, and an empty list opens on nothing. Left alone,
// the doors and every other nudged thing wiggle (their own animation and the scene's nudge at
// once) within their range and come back to rest.
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "farm_attractions_fixture.h"
#include "game/behaviours/nudge.h"
#include "game/farm/barn_reg_script.h"

namespace tf::test {
namespace {

constexpr float kFrame = 1.0f / 60;

class BarnTest : public AttractionTest {
 protected:
  void SetUp() override { open_farm(); }

  BarnRegScript& barn() { return script<BarnRegScript>("Barn"); }
  Animator& door(const char* side) { return *any(std::string("BarnDoor") + side)->get_component<Animator>(); }
  bool doors_in(const char* state) { return door("Left").is_in_state(state) && door("Right").is_in_state(state); }
  /// The surprises shown now, by name.
  std::set<std::string> surprises() {
    std::set<std::string> out;
    for (int i = 1; i <= static_cast<int>(barn().doorObjects.size()); ++i)
      if (shown("BarnSurprise" + std::to_string(i))) out.insert("BarnSurprise" + std::to_string(i));
    return out;
  }
  /// One press on the left door and a whole swing open and shut; returns what was shown.
  std::set<std::string> open_and_close() {
    ok("tap BarnDoorLeft");
    EXPECT_TRUE(until([&] { return !surprises().empty(); }, 2));
    std::set<std::string> seen = surprises();
    EXPECT_TRUE(until([&] { return doors_in("Closed"); }, 5));
    frame();
    return seen;
  }
};

TEST_F(BarnTest, TheDoorsWiggleForOneFrameEveryThreeSeconds) {
  std::vector<double> pulses;
  for (int i = 0; i < 60 * 10; ++i) {
    frame();
    if (door("Left").get_bool("doorIdle")) {
      EXPECT_TRUE(door("Right").get_bool("doorIdle"));
      pulses.push_back(now());
    }
  }
  ASSERT_GE(pulses.size(), 3u);
  // 3 s of countdown, started again in the frame after each pulse (and the float count may take
  // one frame more to cross 0).
  for (size_t i = 1; i < pulses.size(); ++i) {
    EXPECT_NEAR(pulses[i] - pulses[i - 1], 3.0, 2.5 * kFrame);
    EXPECT_GT(pulses[i] - pulses[i - 1], 1.5 * kFrame) << "true for one frame only";
  }
  EXPECT_TRUE(surprises().empty());
}

TEST_F(BarnTest, APressOpensBothDoorsOnASurpriseThatHidesWhenTheyHaveClosed) {
  ASSERT_TRUE(surprises().empty());
  const double t0 = now();
  ok("down " + [&] {
    std::string at = field(run("find BarnDoorRight"), "screen");
    return at.replace(at.find(','), 1, " ");
  }());
  const double pressed = now();
  ok("up");
  EXPECT_TRUE(doors_in("Opening")) << door("Left").current_state() << " " << door("Right").current_state();
  ASSERT_TRUE(until([&] { return !surprises().empty(); }, 2));
  EXPECT_EQ(surprises().size(), 1u);
  EXPECT_EQ(*surprises().begin(), "BarnSurprise" + std::to_string(barn().randomObjectNr + 1));
  EXPECT_EQ(count_heard(t0, "sounds/door_creak"), 1u);
  EXPECT_EQ(count_heard(t0, "sounds/door_bang"), 1u);

  // A press while open: the same surprise, the same countdown.
  const int drawn = barn().randomObjectNr;
  ok("wait 1");
  ok("tap BarnDoorLeft");
  EXPECT_EQ(barn().randomObjectNr, drawn);
  EXPECT_TRUE(doors_in("Open"));

  ASSERT_TRUE(until([&] { return doors_in("Closing"); }, 3));
  EXPECT_NEAR(now() - pressed, 3.0, 2 * kFrame) << "closing 3 s after the first press";
  EXPECT_EQ(surprises().size(), 1u) << "still there while the doors swing shut";
  ASSERT_TRUE(until([&] { return surprises().empty(); }, 2));
  EXPECT_EQ(count_heard(t0, "sounds/door_creak"), 2u);
  EXPECT_EQ(count_heard(t0, "sounds/door_bang"), 2u);
  EXPECT_TRUE(barn().randomizeObject) << "the next press draws again";
  ASSERT_TRUE(until([&] { return doors_in("Closed"); }, 1));
  ok("frames 2");
  EXPECT_TRUE(doors_in("Closed")) << "no opening left over from the press while open";
}

// The close countdown starts afresh for each opening: the third swing stays open as long as the
// first, however soon after the last closing the door is pressed again.
TEST_F(BarnTest, EveryOpeningWaitsItsFullTimeBeforeTheDoorsClose) {
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    ok("tap BarnDoorLeft");
    const double pressed = now() - kFrame;  // the press came in the tap's first frame
    ASSERT_TRUE(until([&] { return doors_in("Closing"); }, 5));
    EXPECT_NEAR(now() - pressed, 3.0, 2 * kFrame);
    ASSERT_TRUE(until([&] { return doors_in("Closed"); }, 2));
    frame();
  }
}

TEST_F(BarnTest, EverySurpriseComesUpOverSeededPresses) {
  for (uint64_t seed : {1u, 7u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    open_farm(seed);
    const size_t n = barn().doorObjects.size();
    ASSERT_GE(n, 4u);
    std::set<std::string> seen;
    for (int press = 0; press < 40 && seen.size() < n; ++press) {
      std::set<std::string> shown_now = open_and_close();
      ASSERT_EQ(shown_now.size(), 1u);
      seen.insert(*shown_now.begin());
      ASSERT_TRUE(surprises().empty());
    }
    EXPECT_EQ(seen.size(), n);
  }
}

TEST_F(BarnTest, AnEmptyListOpensOnNothing) {
  barn().doorObjects.clear();
  ok("log");
  ok("tap BarnDoorLeft");
  ok("wait 1");
  EXPECT_EQ(barn().randomObjectNr, 0);
  EXPECT_TRUE(doors_in("Open"));
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(shown("BarnSurprise" + std::to_string(i)));
  ok("wait 3");
  EXPECT_TRUE(doors_in("Closed"));
}

TEST_F(BarnTest, LeftAloneTheNudgedThingsWiggleWithinTheirRangeAndComeBackToRest) {
  // The scene's nudge wiggles the touchable ones in turn, one every 4 s after 8 s; the doors also
  // wiggle by their own animation every 3 s (narrowing to 82 %), and the watering can, once a seed
  // bag is chosen, sways by its own by up to 10 degrees. A wiggle sways by at most 9 degrees and
  // swells by at most 8 %.
  struct Watched {
    const char* name;
    float own_degrees = 0;  // the sway of its own animation
    bool nudged = true;
    Vec3 scale{}, euler{};  // at rest
    bool swayed = false, swelled = false, narrowed = false;
  };
  struct Case {
    const char* what;
    const char* first;  // a touch before the wait, or ""
    std::vector<Watched> watched;
  };
  const std::vector<Case> cases = {
      {"from the start", "", {{"BarnDoorLeft"}, {"BarnDoorRight", 0, false}, {"carrot_bag"}, {"ChickenRadio"}}},
      {"a seed bag chosen", "tap carrot_bag", {{"BarnDoorLeft"}, {"BarnDoorRight", 0, false}, {"Watercan", 10}}},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    open_farm();
    if (*c.first) ok(c.first);
    for (Watched& w : c.watched) {
      Object* o = any(w.name);
      ASSERT_TRUE(o && o->active_in_hierarchy()) << w.name;
      w.scale = o->local_scale();
      w.euler = o->local_euler();
    }
    auto at_rest = [&](const Watched& w) {
      const Object* o = any(w.name);
      return o->local_scale() == w.scale && (w.own_degrees > 0 || o->local_euler() == w.euler);
    };
    const int before = script<Nudge>("FarmLogistics").nudgeCount;
    // Enough for each of them to be nudged twice, over about a dozen wiggles of the doors.
    for (int i = 0; i < 60 * 34; ++i) {
      frame();
      for (Watched& w : c.watched) {
        const Object* o = any(w.name);
        const Vec3 s = o->local_scale(), e = o->local_euler();
        for (float share : {s.x / w.scale.x, s.y / w.scale.y})
          ASSERT_TRUE(share > 0.8f && share < 1.09f)
              << w.name << " scale " << s.x << "," << s.y << " at " << now() << " s (rest " << w.scale.x << ")";
        ASSERT_EQ(s.z, w.scale.z) << w.name;
        ASSERT_LT(std::abs(e.z - w.euler.z), w.own_degrees + 9.01f) << w.name << " at " << now() << " s";
        ASSERT_TRUE(e.x == w.euler.x && e.y == w.euler.y) << w.name;
        w.swayed = w.swayed || e.z != w.euler.z;
        w.swelled = w.swelled || (s.x > w.scale.x && s.y > w.scale.y);  // the door's x is animated too
        w.narrowed = w.narrowed || s.x < 0.9f * w.scale.x;
      }
    }
    EXPECT_GE(script<Nudge>("FarmLogistics").nudgeCount - before, 6);
    for (const Watched& w : c.watched) {
      SCOPED_TRACE(w.name);
      EXPECT_TRUE(until([&] { return at_rest(w); }, 2)) << "back at rest once the wiggles are over";
      EXPECT_EQ(w.swelled, w.nudged) << "the nudge swells it";
      if (w.own_degrees == 0) {
        EXPECT_EQ(w.swayed, w.nudged) << "the nudge sways it";
      }
      EXPECT_EQ(w.narrowed, std::string(w.name).rfind("BarnDoor", 0) == 0) << "only the doors narrow by themselves";
    }
  }
}

}  // namespace
}  // namespace tf::test
