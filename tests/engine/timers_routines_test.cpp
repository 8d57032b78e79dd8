// Delayed calls by operation name and timed routines: schedules, cancelling, and routines that
// end with their object.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"

namespace tf {
namespace {

// Drives the runtime frame by frame at 60 frames a second and checks when delayed calls and
// routines run, and that they stop with their owner. A component notes the game time of each call
// made to it by operation name, and the timer tests compare those times with the nominal schedule.
// The routine tests reuse the same fixture but follow a coroutine that reports its progress
// through a global pointer, which is set only while such a test runs.
class Ticker : public Component {
 public:
  std::vector<double> calls;
  // Negative means no limit; with 2, the second call cancels the timers from inside the call
  // itself.
  int stop_after = -1;
  void Tick() {
    calls.push_back(runtime().time());
    if (stop_after >= 0 && static_cast<int>(calls.size()) >= stop_after) runtime().timers().cancel_all(*this);
  }
  static void describe(ClassBuilder<Ticker>& c) { c.op("Tick", &Ticker::Tick); }
};

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override { register_class<Ticker>("Ticker"); }
  void run_seconds(float s) {
    // Adding 0.5 rounds to the nearest whole frame: 1.01 s gives 61.1, so 61 frames.
    int frames = static_cast<int>(s * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) rt.run_frame(1 / 60.f);
  }
  Runtime rt{3};
};

TEST_F(TimersTest, CallLaterByNameOnceAndRepeatingOnNominalSchedule) {
  auto* t = rt.spawn("t")->add_component<Ticker>();
  rt.timers().call_later(*t, "Tick", 0.5f);
  run_seconds(1.0f);
  ASSERT_EQ(t->calls.size(), 1u);
  EXPECT_NEAR(t->calls[0], 0.5, 1 / 60.0 + 1e-6);

  t->calls.clear();
  // The clock has already run for a second, so the nominal times below count from here.
  double start = rt.time();
  rt.timers().call_later(*t, "Tick", 0.25f, 0.25f);
  // One frame more than a second, so that the fourth call, due at 1.0 s, isn't lost to rounding; a
  // fifth would be due only at 1.25 s.
  run_seconds(1.01f);
  ASSERT_EQ(t->calls.size(), 4u);
  // Each call lands within one frame of its nominal time: no drift from frame rounding.
  for (size_t i = 0; i < t->calls.size(); ++i)
    EXPECT_NEAR(t->calls[i] - start, 0.25 * (i + 1), 1 / 60.0 + 1e-6) << i;
}

// Frames that do not divide the interval: each next time is counted from the due time, so the
// calls keep their schedule instead of slipping by a frame each time.
TEST_F(TimersTest, RepeatingCallKeepsItsScheduleWhenFramesDoNotDivideTheInterval) {
  auto* t = rt.spawn("t")->add_component<Ticker>();
  const double start = rt.time();
  rt.timers().call_later(*t, "Tick", 0.25f, 0.25f);
  for (int i = 0; i < 10; ++i) rt.run_frame(0.1f);
  ASSERT_EQ(t->calls.size(), 4u) << "at 0.25, 0.5, 0.75 and 1.0 s";
  for (size_t i = 0; i < t->calls.size(); ++i) EXPECT_NEAR(t->calls[i] - start, 0.25 * (i + 1), 0.1 + 1e-6) << i;
}

// A repeating call due several times within one frame runs once for each due time.
TEST_F(TimersTest, RepeatingCallDueSeveralTimesInOneFrameRunsForEach) {
  auto* t = rt.spawn("t")->add_component<Ticker>();
  rt.timers().call_later(*t, "Tick", 0.02f, 0.02f);
  rt.run_frame(0.1f);
  EXPECT_EQ(t->calls.size(), 5u);
}

TEST_F(TimersTest, RepeatingCallMayCancelItselfAndCancelAllStopsEverything) {
  auto* t = rt.spawn("t")->add_component<Ticker>();
  t->stop_after = 2;
  rt.timers().call_later(*t, "Tick", 0.1f, 0.1f);
  run_seconds(1.0f);
  EXPECT_EQ(t->calls.size(), 2u);

  auto* u = rt.spawn("u")->add_component<Ticker>();
  rt.timers().call_later(*u, "Tick", 0.2f);
  int lambda_calls = 0;
  // The lambda holds a reference to a local, so the counter must outlive every frame run below.
  rt.timers().every(*u, 0.1f, 0.1f, [&] { ++lambda_calls; });
  EXPECT_TRUE(rt.timers().pending(*u, "Tick"));
  rt.timers().cancel_all(*u);
  EXPECT_FALSE(rt.timers().pending(*u));
  run_seconds(0.5f);
  EXPECT_TRUE(u->calls.empty());
  EXPECT_EQ(lambda_calls, 0);
}

TEST_F(TimersTest, CallsOfADestroyedOwnerNeverRun) {
  Object* o = rt.spawn("t");
  auto* t = o->add_component<Ticker>();
  bool ran = false;
  rt.timers().after(*t, 0.1f, [&] { ran = true; });
  o->destroy();
  run_seconds(0.5f);
  EXPECT_FALSE(ran);
}

TEST_F(TimersTest, UnknownOperationIsLoggedNotCrashed) {
  auto* t = rt.spawn("t")->add_component<Ticker>();
  // Scheduling accepts the unknown name; with no delay the call is due in the next frame, and the
  // log is checked after it.
  rt.timers().call_later(*t, "Nope", 0);
  rt.run_frame(1 / 60.f);
  EXPECT_TRUE(rt.log().contains("no operation Nope on Ticker of t"));
}

std::vector<std::string>* g_steps = nullptr;
void step(const char* s) {
  if (g_steps) g_steps->push_back(s);
}

Routine Steps(float first_wait) {
  step("begin");
  co_await wait(first_wait);
  step("after wait");
  co_await next_frame();
  step("end");
}

class RoutinesTest : public TimersTest {
 protected:
  void SetUp() override { g_steps = &steps; }
  void TearDown() override { g_steps = nullptr; }
  std::vector<std::string> steps;
};

TEST_F(RoutinesTest, RunsSynchronouslyToFirstWaitAndZeroWaitResumesNextFrame) {
  auto* t = rt.spawn("t")->add_component<Ticker>();
  // The body runs up to its first wait inside this call, so "begin" is there before any frame.
  // Even a wait of 0 gives up control until the next frame.
  rt.start_routine(*t, Steps(0));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "after wait"}));
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(steps.back(), "end");
  EXPECT_EQ(rt.routine_count(), 0u);
}

// Started from an Update, a routine's zero wait still ends in the next frame, not in the same
// frame's routine step.
class RoutineStarter : public Component {
 public:
  bool started = false;
  void update() override {
    if (started) return;
    started = true;
    runtime().start_routine(*this, Steps(0));
  }
};

TEST_F(RoutinesTest, ARoutineStartedInUpdateResumesInTheNextFrame) {
  rt.spawn("s")->add_component<RoutineStarter>();
  rt.run_frame(1 / 60.f);  // the first Update starts the routine
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "after wait"}));
}

TEST_F(RoutinesTest, WaitResumesOnTime) {
  auto* t = rt.spawn("t")->add_component<Ticker>();
  rt.start_routine(*t, Steps(1.5f));
  // 89 frames, one short of the 90 that make 1.5 s; the single frame after it must resume the
  // routine.
  run_seconds(1.5f - 1 / 60.f);
  EXPECT_EQ(steps.size(), 1u);
  run_seconds(1 / 60.f);
  EXPECT_EQ(steps.size(), 2u);
}

TEST_F(RoutinesTest, EndsWithItsObjectDestroyedOrDeactivated) {
  struct Case {
    const char* name;
    void (*end)(Object&);
  } cases[] = {{"destroyed", [](Object& o) { o.destroy(); }},
               {"deactivated", [](Object& o) { o.set_active(false); }},
               {"parent deactivated", [](Object& o) { o.parent()->set_active(false); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    Object* parent = rt.spawn("p");
    Object* o = rt.spawn("t", parent);
    auto* t = o->add_component<Ticker>();
    rt.start_routine(*t, Steps(0.1f));
    c.end(*o);
    // Shown again before the routine was due: it still never resumes.
    if (!o->destroy_pending()) {
      // Either object may be the one the case switched off, so both are switched on; no frame has
      // run since.
      o->set_active(true);
      parent->set_active(true);
    }
    // 30 frames, well past the 0.1 s wait, so a surviving routine would have added its later
    // steps.
    run_seconds(0.5f);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(rt.routine_count(), 0u);
  }
}

}  // namespace
}  // namespace tf
