// A still screen: what the runtime says about the next frame that may change something
// (next_change), and that skipping the time in between (skip_time) runs everything at the same
// moments as running every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_module.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/scene_library.h"

namespace tf {
namespace {
namespace fs = std::filesystem;

constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr float kFrame = 1 / 60.0f;

std::vector<std::string>* g_events = nullptr;

// Quiet: no update of its own. Records the operations that timers and animation events call.
class StillProbe : public Component {
 public:
  static void describe(ClassBuilder<StillProbe>& c) {
    c.op("Mark", &StillProbe::Mark);
    c.op("Tick", &StillProbe::Tick);
  }
  void Mark(int n) { note("Mark " + std::to_string(n)); }
  void Tick() { note("Tick"); }

 private:
  void note(const std::string& what) {
    if (!g_events) return;
    char at[32];
    std::snprintf(at, sizeof at, "@%.3f", runtime().time());
    g_events->push_back(what + at);
  }
};

// Counts down in its update, as many game scripts do: busy until it is done.
class Countdown : public Component {
 public:
  float left = 0.5f;
  bool quiet() const override { return left <= 0; }

 protected:
  void update() override { left -= runtime().delta_time(); }
};

// An update of its own and no word on when it is quiet.
class Poller : public Component {
 protected:
  void update() override {}
};

// A described script that polls in its update, with no word on when it is quiet: the engine tells
// from what its frames change. `act` is what each update does (the cases below).
class Stepper : public Component {
 public:
  static void describe(ClassBuilder<Stepper>& c) {
    c.field("value", &Stepper::value).field("target", &Stepper::target).field("clip", &Stepper::clip);
    c.op("Aim", &Stepper::Aim);
  }
  void Aim(int to) { target = to; }
  int value = 0;
  int target = 0;
  AudioClipRef clip;
  void (*act)(Stepper&) = [](Stepper& s) {
    if (s.value != s.target) s.value += s.value < s.target ? 1 : -1;
  };

 protected:
  void update() override { act(*this); }
};

// The same, on the clock: its class says so.
class ClockWatcher : public Component {
 public:
  static void describe(ClassBuilder<ClockWatcher>& c) { c.field("seen", &ClockWatcher::seen).reads_clock(); }
  int seen = 0;

 protected:
  void update() override {
    if (runtime().time() > 30) seen = 1;
  }
};

Routine wait_then_mark(StillProbe& p, float seconds) {
  co_await wait(seconds);
  p.Mark(9);
}

Routine next_frame_forever() {
  for (;;) co_await next_frame();
}

fs::path make_root() {
  static int n = 0;
  fs::path p = fs::temp_directory_path() / ("tf_still_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
  fs::remove_all(p);
  fs::create_directories(p / "animations");
  fs::create_directories(p / "scenes");
  return p;
}

// A hop now and then: moves for 0.6 s, rests until 10 s, an event at 4 s; then a held pose.
const char* kHop = R"({
  "entry": "Hop",
  "states": [{"name": "Hop", "clip": "hop"}, {"name": "Held", "clip": "held"}],
  "parameters": [{"name": "Stop", "kind": "trigger"}],
  "transitions": [{"from": "Hop", "to": "Held", "conditions": [{"param": "Stop"}]}],
  "clips": {
    "hop": {"length": 10, "loop": true,
            "curves": [{"property": "scale", "keys": [[0, 1], [0.3, 1.06], [0.6, 1], [10, 1]]}],
            "events": [{"time": 4, "call": "Mark", "arg": 4}]},
    "held": {"length": 1, "curves": [{"property": "position", "keys": [[0, [0, 0]], [1, [2, 0]]]}]}
  }
})";

struct World {
  fs::path root = make_root();
  AssetFiles files{root.string()};
  SceneLibrary library{files};
  Runtime rt{5};
  explicit World(const std::string& controller) {
    rt.set_max_frame_time(0.1f);
    rt.set_scene_source(&library);
    install_anim(rt, files);
    std::ofstream(root / "animations/hop.json") << controller;
    std::ofstream(root / "scenes/S.json") << R"({"objects": [{"name": "Thing", "components": [
        {"type": "Animator", "controller": "animations/hop"}, {"type": "StillProbe"}]}]})";
    EXPECT_FALSE(rt.load_scene_now("S").has_value());
  }
  ~World() { fs::remove_all(root); }
  StillProbe& probe() { return *rt.find("Thing")->get_component<StillProbe>(); }
  Animator& animator() { return *rt.find("Thing")->get_component<Animator>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.run_frame(kFrame);
  }
};

class StillScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    register_anim_classes();
    register_class<StillProbe>("StillProbe");
    register_class<Countdown>("StillCountdown");
    register_class<Poller>("StillPoller");
    register_class<Stepper>("StillStepper");
    register_class<ClockWatcher>("StillClockWatcher");
  }
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
};

TEST_F(StillScreenTest, WhatKeepsTheNextFrameDueAndWhatWaits) {
  struct Case {
    const char* name;
    void (*setup)(World&);
    double expected;  // seconds from now; kNever: nothing timed
  };
  const Case cases[] = {
      // The animator shows its time 0 in the first frame, so its clock is a frame behind.
      {"a resting hop waits for its event at 4 s", [](World&) {}, 4 - 1.0 + kFrame},
      {"a delayed call sooner than that", [](World& w) { w.rt.timers().call_later(w.probe(), "Tick", 2.0f); }, 2.0},
      {"a routine's wait", [](World& w) { w.rt.start_routine(w.probe(), wait_then_mark(w.probe(), 1.5f)); }, 1.5},
      {"a routine that waits for frames", [](World& w) { w.rt.start_routine(w.probe(), next_frame_forever()); }, 0},
      {"a script counting down", [](World& w) { w.rt.find("Thing")->add_component<Countdown>(); }, 0},
      {"a script with an update of its own, not started yet",
       [](World& w) { w.rt.find("Thing")->add_component<Poller>(); }, 0},
      {"an object to destroy", [](World& w) { w.rt.spawn("gone")->destroy(); }, 0},
      {"a scene to load", [](World& w) { w.rt.load_scene("S"); }, 0},
      {"a held last pose",
       [](World& w) {
         w.animator().set_trigger("Stop");
         w.frames(70);  // past the held clip's 1 s
       },
       kNever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(kHop);
    w.frames(60);  // 1 s: the hop is over, the clip rests until 10 s
    c.setup(w);
    if (c.expected == kNever) EXPECT_EQ(w.rt.next_change(), kNever);
    else EXPECT_NEAR(w.rt.next_change(), c.expected, 1e-3);
  }
}

// What a polling script does in its update, and whether the engine then lets the screen rest.
TEST_F(StillScreenTest, APollingScriptIsStillOnlyWhenItsFramesChangeNothingTheEngineSees) {
  struct Case {
    const char* name;
    void (*act)(Stepper&);
    bool rests;
  };
  const Case cases[] = {
      {"nothing", [](Stepper&) {}, true},
      {"a field set to the value it has", [](Stepper& s) { s.value = s.target; }, true},
      {"an object shown that is shown", [](Stepper& s) { s.object().set_active(true); }, true},
      {"a field counting up", [](Stepper& s) { ++s.value; }, false},
      {"a sound clip field swapped", [](Stepper& s) { s.clip.file = s.clip.file == "a.wav" ? "b.wav" : "a.wav"; }, false},
      {"a sound clip field set to the clip it holds", [](Stepper& s) { s.clip = {"sounds/a", "sounds/a.wav"}; }, true},
      {"its object moving", [](Stepper& s) { s.object().set_local_position({s.object().local_position().x + 1, 0, 0}); }, false},
      {"an object hidden and shown again", [](Stepper& s) {
         s.object().set_active(false);
         s.object().set_active(true);
       }, false},
      {"a random number drawn", [](Stepper& s) { s.runtime().random().range(0, 2); }, false},
      {"a delayed call started", [](Stepper& s) { s.runtime().timers().after(s, 5, [] {}); }, false},
      {"a routine started", [](Stepper& s) { s.runtime().start_routine(s, wait_then_mark(*s.object().get_component<StillProbe>(), 5)); }, false},
      {"an animator parameter set and set back", [](Stepper& s) {
         Animator& a = *s.object().get_component<Animator>();
         a.set_trigger("Stop");
         a.reset_trigger("Stop");
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(kHop);
    w.frames(60);
    w.rt.find("Thing")->add_component<Stepper>()->act = c.act;
    w.frames(3);  // its start, then two frames to compare
    if (c.rests) EXPECT_GT(w.rt.next_change(), 1);
    else EXPECT_EQ(w.rt.next_change(), 0);
  }
  World w(kHop);
  w.frames(60);
  w.rt.find("Thing")->add_component<ClockWatcher>();
  w.frames(3);
  EXPECT_EQ(w.rt.next_change(), 0) << "a class on the clock";
}

// A still script wakes for what a delayed call asks of it and steps there frame by frame, as
// without resting; then the screen rests again.
TEST_F(StillScreenTest, AStillScriptTakesUpWhatAChangeAsksOfItAtTheSameFrames) {
  auto play = [&](bool rest) {
    World w(kHop);
    auto* s = w.rt.find("Thing")->add_component<Stepper>();
    w.rt.timers().after(*s, 12.5f, [s] { s->target = 4; });
    w.rt.timers().after(*s, 25.25f, [s] { s->Aim(-2); });
    std::vector<std::string> seen;
    int last = 0;
    uint64_t frames_run = 0;
    while (w.rt.time() < 40) {
      double due = w.rt.next_change();
      if (rest && due > 2 * kFrame) w.rt.skip_time(std::floor((due - kFrame) / kFrame) * kFrame);
      w.rt.run_frame(kFrame);
      ++frames_run;
      if (s->value != last) {
        char at[48];
        std::snprintf(at, sizeof at, "%d@%.3f", s->value, w.rt.time());
        seen.push_back(at);
        last = s->value;
      }
    }
    if (rest) {
      EXPECT_LT(frames_run, 40u * 60 / 4) << "it rested";
    }
    return seen;
  };
  std::vector<std::string> every_frame = play(false), resting = play(true);
  ASSERT_EQ(every_frame.size(), 10u);  // 1..4, then 3..-2
  EXPECT_EQ(every_frame, resting);
}

TEST_F(StillScreenTest, ACountdownIsBusyUntilItSaysItIsDone) {
  World w(kHop);
  w.frames(60);
  auto* countdown = w.rt.find("Thing")->add_component<Countdown>();
  w.frames(1);
  EXPECT_EQ(w.rt.next_change(), 0);
  w.frames(31);  // 0.53 s
  EXPECT_LE(countdown->left, 0);
  EXPECT_GT(w.rt.next_change(), 1);
}

TEST_F(StillScreenTest, AMovingCurveIsDueEveryFrameAndAfterTheEventTheNextKeyIsWaitedFor) {
  World w(kHop);
  w.frames(6);  // 0.1 s into the hop
  EXPECT_EQ(w.rt.next_change(), 0);
  w.frames(60 * 5);  // 5.1 s: past the event
  EXPECT_NEAR(w.rt.next_change(), 10 - 5.1 + kFrame, 1e-3);  // the loop's wrap at 10 s
}

// The same minute played twice: every frame, and resting whenever nothing is due for more than
// two frames (as a window does). Every call and event happens at the same game time.
TEST_F(StillScreenTest, SkippingStillTimeRunsEverythingAtItsTime) {
  uint64_t frames_run = 0;
  auto play = [&](bool rest) {
    events.clear();
    World w(kHop);
    w.rt.timers().call_later(w.probe(), "Tick", 7.25f, 7.25f);
    w.rt.start_routine(w.probe(), wait_then_mark(w.probe(), 23.5f));
    while (w.rt.time() < 60) {
      double due = w.rt.next_change();
      if (rest && due > 2 * kFrame) {
        // The host skips whole frames' worth, as its clock is not a frame multiple either.
        double skip = std::floor((due - kFrame) / kFrame) * kFrame;
        w.rt.skip_time(skip);
      }
      w.rt.run_frame(kFrame);
    }
    frames_run = w.rt.frame_count();
    std::vector<std::string> out = events;
    char pose[64];
    std::snprintf(pose, sizeof pose, "state %s %.3f", w.animator().current_state().c_str(), w.animator().state_time());
    out.push_back(pose);
    return out;
  };
  std::vector<std::string> every_frame = play(false);
  std::vector<std::string> resting = play(true);
  EXPECT_LT(frames_run, 60u * 60 / 4);  // it did rest: the hops move 6 % of the time
  ASSERT_GE(every_frame.size(), 10u);  // 6 hop events, 8 ticks, the routine's mark
  ASSERT_EQ(every_frame.size(), resting.size());
  for (size_t i = 0; i < every_frame.size(); ++i) {
    // The same event within a frame's time of it.
    const std::string& a = every_frame[i];
    const std::string& b = resting[i];
    EXPECT_EQ(a.substr(0, a.find('@')), b.substr(0, b.find('@'))) << i;
    if (a.find('@') != std::string::npos) {
      EXPECT_NEAR(std::stod(a.substr(a.find('@') + 1)), std::stod(b.substr(b.find('@') + 1)), kFrame + 1e-3) << a;
    }
  }
}

}  // namespace
}  // namespace tf
