// The Animator's contract: transitions by trigger, bool, int and exit time; trigger consumption;
// "Any" transitions; events at and across frame boundaries, at a held last frame and per loop
// pass; starting over when shown again; events that hide, destroy or re-route their object; curve
// values written to transforms, children and component fields; controller and scene checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_module.h"
#include "engine/anim/clip_pose.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/scene_library.h"

namespace tf {
namespace {
namespace fs = std::filesystem;

// Where the components below write what they are asked. It is null outside SetUp() to TearDown(),
// so a record made while a finished test's world is torn down is dropped.
std::vector<std::string>* g_calls = nullptr;

// A component with fields to animate and operations for events; records what it is asked.
class Probe : public Component {
 public:
  float fill = 0;
  Color tint;
  std::string sprite = "none";
  int count = 0;
  // Off by default, so the records hold just the event calls; when on, every frame adds an
  // "update" and a "late" entry.
  bool trace = false;
  // The starting numbers are all different and not zero, so a test can tell a channel that a curve
  // left alone from one that it cleared.
  Vec3 spot{7, 8, 9};
  Vec2 size{5, 6};

  // Controllers use these names: a field after "AnimProbe." in a curve's property, an operation in
  // an event's "call".
  static void describe(ClassBuilder<Probe>& c) {
    c.field("fill", &Probe::fill);
    c.field("spot", &Probe::spot);
    c.field("size", &Probe::size);
    c.field("tint", &Probe::tint);
    c.field("sprite", &Probe::sprite);
    c.field("count", &Probe::count);
    c.field("trace", &Probe::trace);
    c.op("Mark", &Probe::Mark);
    c.op("Note", &Probe::Note);
    c.op("Hide", &Probe::Hide);
    c.op("Destroy", &Probe::Destroy);
    c.op("PlayB", &Probe::PlayB);
    c.op("SetGo", &Probe::SetGo);
    c.op("HideAndShow", &Probe::HideAndShow);
  }
  void Mark(int n) { record("Mark " + std::to_string(n)); }
  void Note(std::string s) { record("Note " + s); }
  void Hide() {
    record("Hide");
    object().set_active(false);
  }
  void Destroy() {
    // Recorded before the object is destroyed, because record() reads the object's name and its
    // runtime.
    record("Destroy");
    object().destroy();
  }
  // Runs from inside the Animator's own event, so play() is called while that Animator is still in
  // the middle of its advance.
  void PlayB() {
    record("PlayB");
    object().get_component<Animator>()->play("B");
  }
  // Both changes happen within one call, so no frame ever begins with the object hidden; the
  // Animator must start over all the same.
  void HideAndShow() {
    record("HideAndShow");
    object().set_active(false);
    object().set_active(true);
  }
  void SetGo() {
    record("SetGo");
    object().get_component<Animator>()->set_trigger("Go");
  }

 protected:
  void update() override {
    if (trace) record("update");
  }
  void late_update() override {
    if (trace) record("late");
  }

 private:
  // An entry reads object, call, frame, as in "Thing:Mark 1@3". The first frame of a new world is
  // 1, which lets the tests check when something happened as well as its order.
  void record(const std::string& what) {
    if (g_calls) g_calls->push_back(object().name() + ":" + what + "@" + std::to_string(runtime().frame_count()));
  }
};

// One object "Thing" with an Animator and a Probe, and a child "Wing/Left" with a Probe.
const char* kThing = R"({"name": "Thing", "position": [3, 3, 0], "components": [
    {"type": "Animator", "controller": "animations/c"}, {"type": "AnimProbe"}],
  "children": [{"name": "Wing", "children": [{"name": "Left", "components": [
    {"type": "AnimProbe", "tint": [0.2, 0.4, 0.6, 1]}]}]}]})";

// The process id keeps test processes that run side by side apart, and the counter does so for the
// worlds of one process. A leftover folder of the same name is emptied first, so no old file can
// be loaded.
fs::path make_root() {
  static int n = 0;
  fs::path p = fs::temp_directory_path() / ("tf_anim_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
  fs::remove_all(p);
  fs::create_directories(p / "animations");
  fs::create_directories(p / "scenes");
  return p;
}

// A runtime on its own asset tree. Scenes and controllers are read once per tree, so a table
// case that writes new files gets a new world.
struct World {
  // The order of the members matters: files takes its path from root and library reads through
  // files. rt comes last, so it is destroyed before the library it uses as its scene source.
  fs::path root = make_root();
  AssetFiles files{root.string()};
  SceneLibrary library{files};
  Runtime rt{7};
  World() {
    // One second is also the longest step any test here takes; a test with a longer one has to
    // raise this limit too.
    rt.set_max_frame_time(1.0f);  // the tests pick their frame steps
    rt.set_scene_source(&library);
    install_anim(rt, files);
  }
  ~World() { fs::remove_all(root); }
};

class AnimTest : public ::testing::Test {
 protected:
  // Runs before the first fixture, and so before the first World, is built. Scenes and controllers
  // then find the class under the name "AnimProbe".
  static void SetUpTestSuite() {
    register_anim_classes();
    register_class<Probe>("AnimProbe");
  }
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }

  Runtime& rt() { return world->rt; }
  void fresh_world() {
    // The old world goes before the new one is built, so two never exist at once. Every Object,
    // Animator or Probe pointer taken from the old one is invalid from here on.
    world.reset();
    world = std::make_unique<World>();
  }
  // The stream is a temporary that closes at the end of the statement, so the whole text is in the
  // file before a following load reads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(world->root / rel) << text; }
  // Writes the controller and a scene of the given objects; returns the load error or "".
  std::string load(const std::string& controller, const std::string& objects = kThing) {
    write("animations/c.json", controller);
    // The text is pasted between the array's brackets, so a test passes several objects as one
    // string with commas between them.
    write("scenes/S.json", R"({"objects": [)" + objects + "]}");
    auto err = rt().load_scene_now("S");
    return err ? *err : "";
  }
  // Loads the controller on "Thing" in a fresh world and returns its Animator.
  Animator* thing(const std::string& controller) {
    // Ends the previous world, so a pointer from an earlier call must not be used again. The
    // records in calls stay, and tests that load several controllers clear them where it matters.
    fresh_world();
    std::string err = load(controller);
    // Does not stop the test: after a load error the caller gets nullptr if "Thing" does not
    // exist, which is why some callers assert on the result.
    EXPECT_EQ(err, "");
    Object* o = rt().find("Thing");
    return o ? o->get_component<Animator>() : nullptr;
  }
  // After a load the first frame shows time 0 whatever dt is, so n frames play n - 1 steps:
  // frames(3, 0.1f) brings the entry state to 0.2 s. Later calls play all their steps.
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) rt().run_frame(dt);
  }

  std::vector<std::string> calls;
  std::unique_ptr<World> world = std::make_unique<World>();
};

// ---- transitions ----

const char* kConditions = R"({
  "parameters": [{"name": "Go", "kind": "trigger"}, {"name": "On", "kind": "bool"},
                 {"name": "N", "kind": "int", "default": 0}],
  "entry": "Idle",
  "states": [{"name": "Idle"}, {"name": "ByTrigger"}, {"name": "ByBool"}, {"name": "ByBoolFalse"},
             {"name": "ByEquals"}, {"name": "ByGreater"}, {"name": "ByLess"}, {"name": "ByNotEqual"}],
  "transitions": [
    {"from": "Idle", "to": "ByTrigger", "conditions": [{"param": "Go"}]},
    {"from": "Idle", "to": "ByBool", "conditions": [{"param": "On", "is": true}]},
    {"from": "Idle", "to": "ByBoolFalse", "conditions": [{"param": "On", "is": false}, {"param": "N", "equals": 3}]},
    {"from": "Idle", "to": "ByEquals", "conditions": [{"param": "N", "equals": 2}]},
    {"from": "Idle", "to": "ByGreater", "conditions": [{"param": "N", "greater": 5}]},
    {"from": "Idle", "to": "ByLess", "conditions": [{"param": "N", "less": -1}]},
    {"from": "Idle", "to": "ByNotEqual", "conditions": [{"param": "N", "notEqual": 0}]}
  ]})";

TEST_F(AnimTest, TransitionsFollowTheFirstTransitionWhoseConditionsAllHold) {
  struct Case {
    const char* name;
    bool go, on;
    int n;
    const char* want;
  };
  // Any n other than 0 also fits the last transition, ByNotEqual, so the int cases rely on file
  // order as well: 2 fits both ByEquals and ByNotEqual, and the earlier one is taken. In "file
  // order wins", On and n = 3 fit ByBool and ByNotEqual. Only n = 1 fits ByNotEqual alone: it is
  // not 2 or 3, not above 5 and not below -1.
  const Case cases[] = {
      {"nothing set", false, false, 0, "Idle"},  {"trigger", true, false, 0, "ByTrigger"},
      {"bool true", false, true, 0, "ByBool"},   {"bool false and int", false, false, 3, "ByBoolFalse"},
      {"file order wins", false, true, 3, "ByBool"}, {"int equals", false, false, 2, "ByEquals"},
      {"int greater", false, false, 7, "ByGreater"}, {"int less", false, false, -3, "ByLess"},
      {"int not equal", false, false, 1, "ByNotEqual"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = thing(kConditions);
    ASSERT_NE(a, nullptr);
    // Checked before any frame has run, so the state the cases leave is certain to be the entry
    // state.
    EXPECT_EQ(a->current_state(), "Idle");  // entered at load
    if (c.go) a->set_trigger("Go");
    a->set_bool("On", c.on);
    a->set_int("N", c.n);
    frames(2, 0.1f);
    EXPECT_EQ(a->current_state(), c.want);
    EXPECT_FALSE(a->get_trigger("Go")) << "a trigger is consumed by the transition that tested it";
  }
}

TEST_F(AnimTest, UnusedTriggerWaitsForExitTimeAndResetTriggerCancelsIt) {
  Animator* a = thing(R"({
    "parameters": [{"name": "Go", "kind": "trigger"}],
    "entry": "Idle",
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "A"}],
    "transitions": [{"from": "Idle", "to": "A", "exitTime": 0.5, "conditions": [{"param": "Go"}]}],
    "clips": {"idle": {"length": 1}}})");
  // The condition holds from the start, but the transition also has to wait for its exit time, 0.5
  // s into the 1 s clip. Until it is taken, the trigger must stay set.
  a->set_trigger("Go");
  frames(3, 0.1f);  // 0.2 s played: the exit time is not reached
  EXPECT_EQ(a->current_state(), "Idle");
  EXPECT_TRUE(a->get_trigger("Go"));
  a->reset_trigger("Go");
  frames(5, 0.1f);  // past the exit time, but nothing is set
  EXPECT_EQ(a->current_state(), "Idle");
  // The clip now stands at 0.7 s, so the exit time is already behind it and the new trigger is
  // taken in the very next frame.
  a->set_trigger("Go");
  frames(1, 0.1f);
  EXPECT_EQ(a->current_state(), "A");
  EXPECT_FALSE(a->get_trigger("Go"));
}

TEST_F(AnimTest, ExitTimeSplitsTheFrameAndTheNextStateGetsTheRest) {
  Animator* a = thing(R"({
    "entry": "Idle",
    "states": [{"name": "Idle", "clip": "idle"}, {"name": "Next", "clip": "next"}],
    "transitions": [{"from": "Idle", "to": "Next", "exitTime": 0.5}],
    "clips": {"idle": {"length": 1, "events": [{"time": 0.5, "call": "Mark", "arg": 1},
                                              {"time": 0.6, "call": "Mark", "arg": 99}]},
              "next": {"length": 1, "events": [{"time": 0.1, "call": "Mark", "arg": 2}]}}})");
  frames(2, 0.3f);  // frame 1 shows time 0, frame 2 plays 0.3 s
  EXPECT_EQ(a->current_state(), "Idle");
  frames(1, 0.3f);  // 0.2 s to the exit time, 0.1 s in Next
  EXPECT_EQ(a->current_state(), "Next");
  EXPECT_NEAR(a->state_time(), 0.1, 1e-5);
  // Frame 3 covers 0.3 to 0.6 s. The event at 0.5 lies right on the exit time and still fires,
  // while the one at 0.6 belongs to a stretch that Idle no longer plays. The 0.1 s left over just
  // reaches the event at 0.1 in Next.
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 1@3", "Thing:Mark 2@3"}));
}

TEST_F(AnimTest, AnyTransitionsComeFirstAndRestartTheirTargetOnlyWhenAsked) {
  Animator* a = thing(R"({
    "parameters": [{"name": "Go", "kind": "trigger"}, {"name": "Hurt", "kind": "bool"}],
    "entry": "Idle",
    "states": [{"name": "Idle", "clip": "loop"}, {"name": "A", "clip": "loop"},
               {"name": "B", "clip": "loop"}, {"name": "Ouch", "clip": "loop"}],
    "transitions": [{"from": "Idle", "to": "A", "conditions": [{"param": "Go"}]},
                    {"from": "Any", "to": "B", "restart": true, "conditions": [{"param": "Go"}]},
                    {"from": "Any", "to": "Ouch", "conditions": [{"param": "Hurt", "is": true}]}],
    "clips": {"loop": {"length": 1, "loop": true}}})");
  // In Idle this fits two transitions: Idle to A, listed first, and Any to B. B is expected, so
  // "Any" comes before file order.
  a->set_trigger("Go");
  frames(4, 0.1f);
  EXPECT_EQ(a->current_state(), "B");
  // Frame 1 enters B at time 0 and three more steps of 0.1 s follow.
  EXPECT_NEAR(a->state_time(), 0.3, 1e-5);
  a->set_trigger("Go");  // restart: B starts over
  frames(1, 0.1f);
  EXPECT_EQ(a->current_state(), "B");
  // B was at 0.3 s. Without the restart it would now read 0.4; with it, the clock goes back to 0
  // and then plays this frame's step.
  EXPECT_NEAR(a->state_time(), 0.1, 1e-5);
  a->set_bool("Hurt", true);  // held true: Ouch is entered once, not again every frame
  frames(5, 0.1f);
  EXPECT_EQ(a->current_state(), "Ouch");
  // Five steps of 0.1 s since Ouch was entered. Had the held bool entered it again in each frame,
  // the clock would never get past one step.
  EXPECT_NEAR(a->state_time(), 0.5, 1e-5);
}

// ---- events ----

const char* kFiveEvents = R"({
  "entry": "Clip", "states": [{"name": "Clip", "clip": "c"}],
  "clips": {"c": {"length": 1, "events": [
    {"time": 1, "call": "Mark", "arg": 4}, {"time": 0, "call": "Mark", "arg": 0},
    {"time": 0.25, "call": "Mark", "arg": 1}, {"time": 0.5, "call": "Mark", "arg": 2},
    {"time": 0.75, "call": "Mark", "arg": 3}]}}})";

// The controller lists the events out of time order, so the expected 0 to 4 shows that time
// decides. Frame f shows (f - 1) * 0.1 s: 0.25 is first passed in frame 4 (0.3 s), 0.5 is reached
// in frame 6, 0.75 passed in frame 9 (0.8 s) and 1 reached in frame 11. The other 29 frames must
// add nothing.
TEST_F(AnimTest, EventsFireOnceInTheFrameThatReachesTheirTimeAndTheLastHoldsSilently) {
  thing(kFiveEvents);
  frames(40, 0.1f);  // the clip ends at frame 11 and then holds its last frame
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 0@1", "Thing:Mark 1@4", "Thing:Mark 2@6",
                                             "Thing:Mark 3@9", "Thing:Mark 4@11"}));
}

TEST_F(AnimTest, BigFrameStepFiresEverySkippedEventInTimeOrderAndPlayFiresThemAgain) {
  Animator* a = thing(kFiveEvents);
  // The frames show 0, 0.8 and 1.6 s. The second passes 0.25, 0.5 and 0.75 at once, and the third
  // goes beyond the end, where the event at 1 still has to fire.
  frames(4, 0.8f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 0@1", "Thing:Mark 1@2", "Thing:Mark 2@2",
                                             "Thing:Mark 3@2", "Thing:Mark 4@3"}));
  calls.clear();
  // Naming the state that is already current starts it over. As after a load, the next frame shows
  // time 0, so Mark 0 falls in frame 5 and the next three in frame 6.
  a->play("Clip");
  frames(4, 0.8f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 0@5", "Thing:Mark 1@6", "Thing:Mark 2@6",
                                             "Thing:Mark 3@6", "Thing:Mark 4@7"}));
}

// Every script of the animated object that offers the operation hears the event with its int, in
// component order; scripts without it, and those of its children, do not.
class EventHearer : public Component {
 public:
  static void describe(ClassBuilder<EventHearer>& c) { c.op("Mark", &EventHearer::Mark); }
  // Starts with "hearer" in place of the object's name, so a record shows which class answered.
  // The child's copy would write the same text, so finding it once also shows that the child was
  // not called.
  void Mark(int n) {
    if (g_calls) g_calls->push_back("hearer:Mark " + std::to_string(n));
  }
};

TEST_F(AnimTest, AnEventCallsItsOperationWithItsIntOnEveryScriptOfItsObjectThatHasIt) {
  // Has to come before load(), because the scene text below names this class.
  register_class<EventHearer>("AnimEventHearer");
  std::string err = load(R"({"entry": "S", "states": [{"name": "S", "clip": "c"}],
      "clips": {"c": {"length": 1, "events": [{"time": 0.5, "call": "Mark", "arg": 3}]}}})",
                         R"({"name": "Thing", "components": [{"type": "Animator", "controller": "animations/c"},
                              {"type": "AnimProbe"}, {"type": "AnimEventHearer"}, {"type": "AnimProbe"}],
                            "children": [{"name": "Child", "components": [{"type": "AnimEventHearer"}]}]})");
  ASSERT_EQ(err, "");
  // The event at 0.5 s is reached in frame 6; the seventh frame shows that it does not fire again.
  frames(7, 0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 3@6", "hearer:Mark 3", "Thing:Mark 3@6"}));
}

TEST_F(AnimTest, LoopingClipFiresItsEventsOncePerPass) {
  thing(R"({
    "entry": "Spin", "states": [{"name": "Spin", "clip": "spin"}],
    "clips": {"spin": {"length": 0.5, "loop": true, "events": [
      {"time": 0, "call": "Mark", "arg": 0}, {"time": 0.25, "call": "Mark", "arg": 1}]}}})");
  // Mark 1 comes at 0.25, 0.75, 1.25 and 1.75 s. The pass that begins at 2.0 s has so far reached
  // only its Mark 0, hence five against four.
  frames(21, 0.1f);  // time 0 to 2.0: passes start at 0, 0.5, 1.0, 1.5, 2.0
  int zeros = 0, ones = 0;
  for (const auto& c : calls) (c.find("Mark 0") != std::string::npos ? zeros : ones)++;
  EXPECT_EQ(zeros, 5);
  EXPECT_EQ(ones, 4);
  calls.clear();
  // Mark 0 at 2.0 s has already fired in frame 21 and must not come again. What remains is 2.25,
  // 2.5, 2.75 and 3.0 s, so the records start with Mark 1 and end with the Mark 0 of the pass that
  // begins at 3.0.
  frames(1, 1.0f);  // 2.0 to 3.0 in one step: two passes
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 1@22", "Thing:Mark 0@22", "Thing:Mark 1@22",
                                             "Thing:Mark 0@22"}));
}

// A state played for a day, a week or a year reads its curves and fires its events exactly as in
// its first second, and its clock stays small.
TEST_F(AnimTest, AStatePlayedForDaysPosesAndFiresAsInItsFirstSecond) {
  const char* controller = R"({
    "entry": "Spin", "states": [{"name": "Spin", "clip": "spin"}, {"name": "Hold", "clip": "hold"}],
    "clips": {
      "spin": {"length": 0.5, "loop": true,
               "curves": [{"property": "AnimProbe.fill", "keys": [[0, 0], [0.2, 1], [0.5, 0]]}],
               "events": [{"time": 0, "call": "Mark", "arg": 0}, {"time": 0.25, "call": "Mark", "arg": 1}]},
      "hold": {"length": 1, "curves": [{"property": "AnimProbe.fill", "keys": [[0, 0], [1, 0.75]]}]}}})";
  struct Run {
    std::vector<float> fill;
    std::vector<std::string> calls;  // without their frame numbers
  };
  // Uneven steps meet the keys and events at changing distances. The eight add up to 0.6125 s, so
  // 64 frames play about 4.9 s, nearly ten passes of the 0.5 s clip.
  const float steps[] = {0.0173f, 0.0291f, 0.1f, 0.0166f, 0.0452f, 0.3f, 0.0877f, 0.0166f};
  auto play_from = [&](double passes) {
    Animator* a = thing(controller);
    calls.clear();
    // The second argument of play() counts clip lengths. The extra 0.1 starts the run 0.05 s into
    // a pass, away from every key and event, so rounding at the start cannot decide whether an
    // event fires.
    EXPECT_TRUE(a->play("Spin", passes + 0.1));
    Run r;
    for (int i = 0; i < 64; ++i) {
      frames(1, steps[i % 8]);
      r.fill.push_back(a->object().get_component<Probe>()->fill);
      // Counted on from a day's play, the clock would stand above 86400 s. The bound leaves room
      // for three clip lengths, not for a sum that grows with the passes.
      EXPECT_LT(a->state_time(), 1.5) << "the clock stays small";
    }
    for (const std::string& c : calls) r.calls.push_back(c.substr(0, c.find('@')));
    return r;
  };
  const Run first = play_from(0);
  // Two empty lists would be equal as well, so the first run has to show real events before the
  // later ones are compared with it.
  ASSERT_GT(first.calls.size(), 15u);  // some ten passes
  // 172800 passes for a day. A year is 31 536 000 s, where neighbouring float values lie 2 s
  // apart: a clock that kept counting in a float could not place an event at 0.25 s.
  const double kPassesPerDay = 86400 / 0.5;
  for (double days : {1.0, 7.0, 365.0}) {
    SCOPED_TRACE(std::to_string(days) + " days in");
    const Run later = play_from(days * kPassesPerDay);
    EXPECT_EQ(later.calls, first.calls);
    ASSERT_EQ(later.fill.size(), first.fill.size());
    for (size_t i = 0; i < first.fill.size(); ++i) EXPECT_NEAR(later.fill[i], first.fill[i], 1e-4) << "frame " << i;

    // A clip held at its end for as long stays at its last key.
    Animator* a = thing(controller);
    // "Hold" is 1 s long and does not loop, so here the number of clip lengths equals the number
    // of seconds.
    ASSERT_TRUE(a->play("Hold", days * 86400));
    frames(3, 0.1f);
    EXPECT_EQ(a->object().get_component<Probe>()->fill, 0.75f);
    // The clock may be cut back, but not to before the end: the next check needs normalized_time()
    // to keep saying that the clip has finished.
    EXPECT_LE(a->state_time(), 2.0);
    EXPECT_GE(a->normalized_time(), 1.0f);
  }
}

TEST_F(AnimTest, AnimatorsAdvanceAfterUpdatesAndBeforeLateUpdatesInSceneOrder) {
  std::string one = R"({"name": "A", "components": [{"type": "Animator", "controller": "animations/c"},
                        {"type": "AnimProbe", "trace": true}]})";
  std::string two = one;
  // The quotes are part of the search, so it finds the name and not the first letter of "Animator"
  // or "AnimProbe". The 3 is the length of the name with its quotes.
  two.replace(two.find("\"A\""), 3, "\"B\"");
  ASSERT_EQ(load(R"({"entry": "S", "states": [{"name": "S", "clip": "c"}],
                     "clips": {"c": {"length": 1, "events": [{"time": 0, "call": "Mark", "arg": 0}]}}})",
                 one + "," + two),
            "");
  frames(1, 0.1f);
  // All updates come first, then all Animators, then all late updates. A parameter set in update()
  // therefore counts in the same frame, and late_update() sees the pose and the effects of that
  // frame's events.
  EXPECT_EQ(calls, (std::vector<std::string>{"A:update@1", "B:update@1", "A:Mark 0@1", "B:Mark 0@1", "A:late@1",
                                             "B:late@1"}));
}

TEST_F(AnimTest, EventCallbacksThatHideDestroyOrRerouteStopTheRestOfTheOldState) {
  struct Case {
    const char* call;
    std::vector<std::string> want;
    bool exists, active;
    const char* state;
    double time;  // in that state after the three frames
  };
  // Each operation is called by the event at 0.2 s in frame 2, whose 1 s step would otherwise run
  // on past Mark 1 at 0.4 s. Hide leaves the clock at 0.2 because the advance stops at the event.
  // play() drops the rest of the step while a transition passes it on, which is the difference
  // between 1.0 and 1.8. B's clip lasts 1 s, so 1.8 also shows the clock running on while the last
  // frame is held.
  const Case cases[] = {
      {"Hide", {"Thing:Hide@2"}, true, false, "A", 0.2},
      {"Destroy", {"Thing:Destroy@2"}, false, false, "", 0},
      // B shows its time 0 in frame 2 and plays frame 3's second.
      {"PlayB", {"Thing:PlayB@2", "Thing:Mark 9@2"}, true, true, "B", 1.0},
      // The trigger set at 0.2 s leaves A at 0.2 s: Mark 1 at 0.4 s never fires, B gets 0.8 s + 1 s.
      {"SetGo", {"Thing:SetGo@2", "Thing:Mark 9@2"}, true, true, "B", 1.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // thing() keeps earlier records, and each row compares the whole list.
    calls.clear();
    ASSERT_NE(thing(std::string(R"({
      "parameters": [{"name": "Go", "kind": "trigger"}],
      "entry": "A", "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Go"}]}],
      "clips": {"a": {"length": 1, "events": [{"time": 0.2, "call": ")") + c.call + R"("},
                                             {"time": 0.4, "call": "Mark", "arg": 1}]},
                "b": {"length": 1, "events": [{"time": 0, "call": "Mark", "arg": 9}]}}})"),
              nullptr);
    // Held as a reference and not as a pointer, because the Destroy row ends the object; the
    // reference then tests false.
    ObjectRef ref = rt().find("Thing")->ref();
    frames(3, 1.0f);
    EXPECT_EQ(calls, c.want);
    ASSERT_EQ(static_cast<bool>(ref), c.exists);
    // A destroyed object has no state left to read, so the last three values of that row are not
    // used.
    if (!c.exists) continue;
    EXPECT_EQ(ref.active(), c.active);
    EXPECT_EQ(ref.get()->get_component<Animator>()->current_state(), c.state);
    EXPECT_NEAR(ref.get()->get_component<Animator>()->state_time(), c.time, 1e-5);
  }
}

// ---- starting over ----

TEST_F(AnimTest, ShownAgainItStartsOverAtTheEntryPoseWithDefaultParameters) {
  Animator* a = thing(R"({
    "parameters": [{"name": "moveBack", "kind": "bool"}, {"name": "N", "kind": "int", "default": 4}],
    "entry": "Arrive",
    "states": [{"name": "Arrive", "clip": "arrive"}, {"name": "Leave", "clip": "leave"}],
    "transitions": [{"from": "Arrive", "to": "Leave", "conditions": [{"param": "moveBack", "is": true}]}],
    "clips": {"arrive": {"length": 1, "curves": [{"property": "position", "keys": [[0, [-5, 0]], [1, [0, 0]]]}],
                         "events": [{"time": 0, "call": "Mark", "arg": 0}]},
              "leave": {"length": 1, "curves": [{"property": "position.x", "keys": [[0, 0], [1, 8]]}]}}})");
  Object& o = a->object();
  EXPECT_EQ(o.local_position(), (Vec3{-5, 0, 0})) << "the entry pose replaces the scene pose before any frame";
  frames(3, 0.25f);
  a->set_bool("moveBack", true);
  a->set_int("N", 9);
  // The first of these frames takes the transition, so Leave has begun to move x from 0 towards 8.
  frames(3, 0.25f);
  EXPECT_EQ(a->current_state(), "Leave");
  EXPECT_GT(o.local_position().x, 0.0f);

  o.set_active(false);
  frames(2, 0.25f);
  o.set_active(true);
  // These four checks run before the next frame: the entry state, its pose and the parameters are
  // already restored within set_active(true).
  EXPECT_EQ(a->current_state(), "Arrive");
  EXPECT_EQ(o.local_position(), (Vec3{-5, 0, 0}));
  EXPECT_FALSE(a->get_bool("moveBack"));
  // Back to the default of 4 from the controller, neither the 9 set above nor 0.
  EXPECT_EQ(a->get_int("N"), 4);
  frames(1, 0.25f);
  // Six frames were played before the object was hidden and two passed while it was, so the first
  // frame after showing is 9. Showing writes the pose at once but leaves the event at time 0 to
  // that frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 0@1", "Thing:Mark 0@9"}));
}

TEST_F(AnimTest, HiddenAndShownAgainInsideItsOwnEventItStartsOverAtTheEntryState) {
  // An animal's leaving clip ends with an event that hides it and shows it again at once (the
  // next one drawn is the same animal): it must walk in again, not stay at the end of "Leave".
  Animator* a = thing(R"({
    "parameters": [{"name": "moveBack", "kind": "bool"}],
    "entry": "Arrive",
    "states": [{"name": "Arrive", "clip": "arrive"}, {"name": "Leave", "clip": "leave"}],
    "transitions": [{"from": "Arrive", "to": "Leave", "conditions": [{"param": "moveBack", "is": true}]}],
    "clips": {"arrive": {"length": 1, "curves": [{"property": "position.x", "keys": [[0, -5], [1, 0]]}],
                         "events": [{"time": 0, "call": "Mark", "arg": 0}]},
              "leave": {"length": 1, "curves": [{"property": "position.x", "keys": [[0, 0], [1, 8]]}],
                        "events": [{"time": 1, "call": "HideAndShow"}, {"time": 1, "call": "Mark", "arg": 1}]}}})");
  Object& o = a->object();
  // Five frames play four steps of 0.25 s, so Arrive stands at its end, with x at 0, when moveBack
  // is set.
  frames(5, 0.25f);
  a->set_bool("moveBack", true);
  frames(3, 0.25f);  // leaves in the next advance: 0.25, 0.5, 0.75 into "Leave"
  ASSERT_EQ(a->current_state(), "Leave");
  calls.clear();
  frames(1, 0.25f);  // reaches 1: the event hides and shows the object
  // Mark 1 has the same time as HideAndShow and follows it in the file, so it would be next to
  // fire. It is missing because the restart ends the old state's events, even those due at the
  // same moment. The entry state's event at time 0 then fires within this frame, not in the next.
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:HideAndShow@9", "Thing:Mark 0@9"}))
      << "the rest of the leave clip is dropped; the entry state shows its time 0";
  EXPECT_TRUE(o.active_self());
  EXPECT_EQ(a->current_state(), "Arrive");
  EXPECT_FALSE(a->get_bool("moveBack"));
  EXPECT_FLOAT_EQ(o.local_position().x, -5);
  // Four steps of 0.25 s play the whole 1 s clip, taking x from -5 to its last key, 0.
  frames(4, 0.25f);
  EXPECT_EQ(a->current_state(), "Arrive") << "moveBack is false again: it stays";
  EXPECT_FLOAT_EQ(o.local_position().x, 0);
}

TEST_F(AnimTest, DisabledAnimatorNeitherAdvancesNorPosesAndStartsOverWhenEnabled) {
  std::string obj = kThing;
  // 28 is the length of the text being replaced, so the search text and the number have to change
  // together.
  obj.replace(obj.find(R"("controller": "animations/c")"), 28, R"("controller": "animations/c", "enabledOnStart": false)");
  ASSERT_EQ(load(R"({"parameters": [{"name": "N", "kind": "int"}],
    "entry": "S", "states": [{"name": "S", "clip": "c"}],
    "clips": {"c": {"length": 1, "curves": [{"property": "position.y", "keys": [[0, 10], [1, 20]]}],
                    "events": [{"time": 0, "call": "Mark", "arg": 0}]}}})",
                 obj),
            "");
  Object* o = rt().find("Thing");
  Animator* a = o->get_component<Animator>();
  frames(5, 0.1f);
  // The position from the scene text: a disabled Animator has not even written its entry pose,
  // which would put y at 10.
  EXPECT_EQ(o->local_position(), (Vec3{3, 3, 0}));
  EXPECT_TRUE(calls.empty());

  a->set_int("N", 5);  // set before the first start: kept
  a->set_enabled(true);
  // The pose is written by set_enabled() itself, before a frame runs; the event at time 0 follows
  // in frame 6.
  EXPECT_EQ(o->local_position().y, 10.0f);
  frames(3, 0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"Thing:Mark 0@6"}));
  EXPECT_EQ(a->get_int("N"), 5);
  // About 0.2 s after three frames. It is compared exactly below, since a disabled Animator must
  // not touch its clock at all.
  double t = a->state_time();
  a->set_enabled(false);
  frames(3, 0.1f);
  EXPECT_EQ(a->state_time(), t);
  a->set_enabled(true);
  EXPECT_EQ(a->state_time(), 0.0);
  // Only the first start keeps what was set beforehand, the 5 above. Any later one puts every
  // parameter back to its default, which is 0 here as the controller gives none.
  EXPECT_EQ(a->get_int("N"), 0);
}

// ---- values ----

TEST_F(AnimTest, CurvesInterpolateNumbersVectorsAndColoursAndStepEverythingElse) {
  Animator* a = thing(R"({
    "entry": "Pose", "states": [{"name": "Pose", "clip": "pose"}],
    "clips": {"pose": {"length": 1, "curves": [
      {"property": "position", "keys": [[0, [0, 0, 0]], [1, [10, -4, 0]]]},
      {"property": "scale", "keys": [[0, 0.5], [1, 1.5]]},
      {"property": "rotation", "keys": [[0, 0], [1, 90]]},
      {"property": "AnimProbe.tint", "keys": [[0, [1, 0, 0, 1]], [1, "#0000ff"]]},
      {"property": "AnimProbe.fill", "keys": [[0, 0], [1, 1]]},
      {"property": "AnimProbe.sprite", "keys": [[0, "egg"], [0.5, "chick"], [0.9, "hen"]]},
      {"property": "AnimProbe.count", "keys": [[0, 1], [0.5, 2]]},
      {"target": "Wing/Left", "property": "AnimProbe.tint.a", "keys": [[0, 0], [1, 1]]},
      {"target": "Wing", "property": "active", "keys": [[0, false], [0.5, true]]}]}}})");
  Object& o = a->object();
  Object* wing = o.find_child("Wing");
  Probe* p = o.get_component<Probe>();
  Probe* left = o.find_child("Wing/Left")->get_component<Probe>();
  // The load has already written the pose at time 0, so the first keys can be read without running
  // a frame. That includes hiding Wing.
  EXPECT_EQ(o.local_position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(p->sprite, "egg");
  EXPECT_FALSE(wing->active_self());

  frames(2, 0.25f);  // time 0.25
  // A quarter of each span has passed: x goes 0 to 10 and stands at 2.5, y goes 0 to -4 and stands
  // at -1, the scale goes 0.5 to 1.5 and stands at 0.75, the rotation goes 0 to 90 and stands at
  // 22.5.
  EXPECT_NEAR(o.local_position().x, 2.5f, 1e-4);
  EXPECT_NEAR(o.local_position().y, -1.0f, 1e-4);
  EXPECT_NEAR(o.local_scale().x, 0.75f, 1e-4);
  EXPECT_NEAR(o.local_scale().y, 0.75f, 1e-4);
  // A scale curve with a single number drives x and y together and leaves z alone.
  EXPECT_EQ(o.local_scale().z, 1.0f);
  EXPECT_NEAR(o.local_euler().z, 22.5f, 1e-3);
  // The second key is given as "#0000ff", so red falls from 1 and blue rises from 0 on one curve,
  // although its keys are written in two notations.
  EXPECT_NEAR(p->tint.r, 0.75f, 1e-4);
  EXPECT_NEAR(p->tint.b, 0.25f, 1e-4);
  EXPECT_NEAR(p->fill, 0.25f, 1e-4);
  EXPECT_EQ(p->sprite, "egg");
  // An int field takes steps even though its keys are numbers: it stays at 1 until 0.5 s and never
  // holds a value in between.
  EXPECT_EQ(p->count, 1);
  // Wing is still inactive here, yet the curve reaches its child; a hidden target is posed like
  // any other.
  EXPECT_NEAR(left->tint.a, 0.25f, 1e-4);
  EXPECT_NEAR(left->tint.g, 0.4f, 1e-6) << "an alpha curve leaves the other channels alone";
  EXPECT_FALSE(wing->active_self());

  frames(1, 0.25f);  // 0.5
  EXPECT_EQ(p->sprite, "chick");
  EXPECT_EQ(p->count, 2);
  EXPECT_TRUE(wing->active_self());
  frames(4, 0.25f);  // 1.5: holds the last keys
  EXPECT_EQ(p->sprite, "hen");
  EXPECT_EQ(o.local_position(), (Vec3{10, -4, 0}));
  EXPECT_NEAR(p->tint.r, 0.0f, 1e-6);
  EXPECT_NEAR(p->tint.b, 1.0f, 1e-6);
}

// A curve on a field of floats is written as that field's load reads the curve's value: a 3D
// vector from two numbers gets z 0, a colour from three alpha 1, one channel leaves the others.
// (A value of a shape the field does not take stops the controller's load.)
TEST_F(AnimTest, AFieldCurveWritesWhatTheFieldsLoadWouldMakeOfItsValue) {
  struct Case {
    const char* property;
    const char* value;  // the one key's value
    std::vector<float> expected;  // spot, size, tint or fill afterwards
  };
  // Expected numbers that the curve does not give come from the Probe's starting values: spot.y =
  // 4 leaves 7 and 9 beside it, and size.x = 0.5 leaves the 6. The two-number spot gets z = 0, not
  // the old 9, because a whole value replaces the field.
  const std::vector<Case> cases = {
      {"AnimProbe.spot", "[1, 2]", {1, 2, 0}},
      {"AnimProbe.spot", "[1, 2, 3]", {1, 2, 3}},
      {"AnimProbe.spot.y", "4", {7, 4, 9}},
      {"AnimProbe.size", "[1, 2]", {1, 2}},
      {"AnimProbe.size.x", "0.5", {0.5f, 6}},
      {"AnimProbe.tint", "[0.5, 0.25, 0]", {0.5f, 0.25f, 0, 1}},
      {"AnimProbe.tint", "[0.5, 0.25, 0, 0.75]", {0.5f, 0.25f, 0, 0.75f}},
      {"AnimProbe.tint.a", "0.5", {1, 1, 1, 0.5f}},
      {"AnimProbe.fill", "0.5", {0.5f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.property) + " " + k.value);
    Animator* a = thing(std::string(R"({"entry": "Pose", "states": [{"name": "Pose", "clip": "pose"}],
      "clips": {"pose": {"length": 1, "curves": [{"property": ")") + k.property + R"(", "keys": [[0, )" + k.value +
                        "]]}]}}}");
    // Notes the failure and moves on, so one row that does not load does not hide the results of
    // those after it.
    if (!a) {
      ADD_FAILURE() << "no animator";
      continue;
    }
    // Counted after the load, so any further line must come from writing the curve while frames
    // run.
    const size_t logged = rt().log().lines().size();
    frames(2, 0.1f);
    const Probe* p = a->object().get_component<Probe>();
    // "AnimProbe." is 10 characters long and each of the four field names has 4, so
    // "AnimProbe.spot.y" gives "spot". A field with a longer or shorter name would need another
    // way to cut it out.
    const std::string field = std::string(k.property).substr(10, 4);
    std::vector<float> got;
    if (field == "spot") got = {p->spot.x, p->spot.y, p->spot.z};
    else if (field == "size") got = {p->size.x, p->size.y};
    else if (field == "tint") got = {p->tint.r, p->tint.g, p->tint.b, p->tint.a};
    else got = {p->fill};
    // Exact comparison works because every number in the table, such as 0.25 or 0.75, has an exact
    // binary form.
    EXPECT_EQ(got, k.expected);
    EXPECT_EQ(rt().log().lines().size(), logged) << "nothing refused";
  }
}

// The sampler read at, just before and just after every key, the key's own slack (a key counts as
// reached a microsecond early) included. The last key is where a read past the end used to be.
TEST(CurveSampling, AtAndAroundEveryKeyTheValueFollowsTheKeysAndStaysInRange) {
  AnimCurve ramp;  // 0 → 10 → 4, starting late
  // Each key holds a value and its negative. If the two channels were ever read from different
  // pairs of keys, they would stop mirroring each other.
  for (auto [time, value] : {std::pair{0.25, 0.f}, {0.5, 10.f}, {1.0, 4.f}})
    ramp.keys.push_back(AnimKey{time, {value, -value}, {}});
  AnimCurve steps = ramp;
  steps.stepped = true;
  // Works the line out without the slack, so it is an independent measure for sample_numbers().
  auto exact = [&](double t) {  // the piecewise line held outside the keys
    const auto& k = ramp.keys;
    if (t <= k.front().time) return k.front().numbers[0];
    for (size_t i = 0; i + 1 < k.size(); ++i)
      if (t <= k[i + 1].time)
        return static_cast<float>(k[i].numbers[0] + (k[i + 1].numbers[0] - k[i].numbers[0]) * (t - k[i].time) /
                                                        (k[i + 1].time - k[i].time));
    return k.back().numbers[0];
  };
  struct Offset {
    double by;
    bool reached;  // the key is in force for a stepped curve
  };
  // The slack lies between the second and third entry: 2 microseconds early is not reached, 1
  // microsecond early is. For the key at 0.5 this means that 0.499999 already gives that key on a
  // stepped curve, while 0.499998 still gives the one before.
  const Offset offsets[] = {{-1e-3, false}, {-2e-6, false}, {-1e-6, true}, {-5e-7, true}, {-1e-9, true},
                            {0, true},      {1e-9, true},   {5e-7, true},  {2e-6, true},  {1e-3, true}};
  for (size_t key = 0; key < ramp.keys.size(); ++key) {
    for (const Offset& o : offsets) {
      double t = ramp.keys[key].time + o.by;
      SCOPED_TRACE("key " + std::to_string(key) + ", t = " + std::to_string(t));
      std::vector<float> v = sample_numbers(ramp, t);
      ASSERT_EQ(v.size(), 2u);
      // The steepest part climbs 10 in 0.25 s, or 40 a second, so a slack of one microsecond moves
      // the value by 0.00004 at most, which is within this tolerance.
      EXPECT_NEAR(v[0], exact(t), 1e-4);
      EXPECT_EQ(v[1], -v[0]) << "every channel comes from the same pair of keys";
      EXPECT_GE(v[0], 0.f);
      EXPECT_LE(v[0], 10.f);
      // An unreached key leaves the one before it in force: for key 2 at t = 0.999 that is key 1.
      // Key 0 has none before it, so it counts even ahead of its time.
      size_t in_force = o.reached ? key : (key == 0 ? 0 : key - 1);
      EXPECT_EQ(stepped_key(steps, t), in_force);
      EXPECT_EQ(sample_numbers(steps, t), ramp.keys[in_force].numbers);
    }
  }
  // Far outside the keys the end values are held, whole and exact, not continued along the slope.
  EXPECT_EQ(sample_numbers(ramp, 0), ramp.keys.front().numbers);
  EXPECT_EQ(sample_numbers(ramp, 1e9), ramp.keys.back().numbers);
}

TEST_F(AnimTest, AnimatorSetUpInCodeSkipsAMissingTargetWithOneLogLine) {
  write("animations/wing.json", R"({"entry": "S", "states": [{"name": "S", "clip": "c"}],
    "clips": {"c": {"length": 1, "curves": [
      {"target": "Wing", "property": "position.x", "keys": [[0, 1], [1, 2]]},
      {"property": "position.x", "keys": [[0, 5], [1, 6]]}]}}})");
  // Built in code, without a scene load. There a missing child stops the load; here only the curve
  // that needs it is left out.
  Object* o = rt().spawn("Bare");
  Animator* a = o->add_component<Animator>();
  EXPECT_EQ(a->set_controller("animations/wing"), "");
  // The second curve of the same clip still works, and its first key is applied by
  // set_controller() before any frame.
  EXPECT_EQ(o->local_position().x, 5.0f);
  frames(5, 0.1f);
  int lines = 0;
  for (const auto& l : rt().log().lines()) lines += l.find("no child Wing") != std::string::npos;
  // One line after five frames, so the missing child is reported once and not each time the pose
  // is written.
  EXPECT_EQ(lines, 1);
  EXPECT_NE(a->set_controller("animations/none"), "");
  EXPECT_EQ(a->controller()->file, "animations/wing.json") << "a failed change keeps the controller";
}

// ---- checks ----

TEST_F(AnimTest, BadControllersAndMismatchedScenesStopTheLoadWithOneClearMessage) {
  // Has the Animator but no AnimProbe: the curve is valid for the class, so the error can only
  // come from checking it against this object.
  const std::string probe_less = R"({"name": "Thing", "components": [{"type": "Animator", "controller": "animations/c"}]})";
  struct Case {
    const char* name;
    std::string controller;
    std::string want;
    std::string objects = kThing;
    std::string other = "";  // animations/d.json, when the case needs a second controller
  };
  // Wraps one clip in the smallest controller that plays it, so that the clip is the only thing
  // that can be wrong in the row.
  auto pop = [](const std::string& clip) {
    return R"({"entry": "S", "states": [{"name": "S", "clip": "pop"}], "clips": {"pop": )" + clip + "}}";
  };
  // Each want is a part of the message, so a row may leave out the file name. The numbers sit just
  // past different limits: 3e9 is above the largest 32-bit int, 2147483647; 18446744073709551615
  // has all 64 bits set and would become -1 if cut to an int; 1e39 and 1e300 fit a double but not
  // a float, whose largest value is about 3.4e38; 1e999 fits neither, so the parser itself refuses
  // it.
  const Case cases[] = {
      {"unknown state in a transition",
       R"({"entry": "Idle", "states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Walk"}]})",
       R"(animations/c.json: transition 0 (Idle -> Walk): to: unknown state "Walk")"},
      {"unknown parameter",
       R"({"entry": "Idle", "states": [{"name": "Idle"}, {"name": "B"}],
           "transitions": [{"from": "Idle", "to": "B", "conditions": [{"param": "Jump"}]}]})",
       R"(transition 0 (Idle -> B): condition 0: unknown parameter "Jump")"},
      {"comparison that does not fit the kind",
       R"({"parameters": [{"name": "Go", "kind": "trigger"}], "entry": "Idle", "states": [{"name": "Idle"}],
           "transitions": [{"from": "Any", "to": "Idle", "conditions": [{"param": "Go", "equals": 1}]}]})",
       R"(trigger "Go" takes no comparison)"},
      {"bad JSON", R"({"entry": "Idle", "states": [)", "animations/c.json: malformed JSON"},
      {"unknown entry", R"({"entry": "Nope", "states": [{"name": "Idle"}]})", R"(entry: unknown state "Nope")"},
      {"unknown component field", pop(R"({"length": 1, "curves": [{"property": "AnimProbe.colour", "keys": [[0, 1]]}]})"),
       R"(animations/c.json: clip "pop": curve 0 (AnimProbe.colour): AnimProbe has no field "colour")"},
      {"unknown component class", pop(R"({"length": 1, "curves": [{"property": "Sprite.color", "keys": [[0, 1]]}]})"),
       R"(unknown component class "Sprite")"},
      {"key value the field refuses", pop(R"({"length": 1, "curves": [{"property": "AnimProbe.sprite", "keys": [[0, 3]]}]})"),
       R"(clip "pop": curve 0 (AnimProbe.sprite): key 0: expected a text)"},
      {"event past the end", pop(R"({"length": 1, "events": [{"time": 2, "call": "Mark"}]})"),
       R"(clip "pop": event 0 (Mark): time 2 lies outside the clip (0 to 1))"},
      {"misspelt key", pop(R"({"lenght": 1})"), R"(clip "pop": unknown key "lenght")"},
      {"component missing on the object", pop(R"({"length": 1, "curves": [{"property": "AnimProbe.fill", "keys": [[0, 1]]}]})"),
       R"(scenes/S.json: Thing: Animator: animations/c.json: clip "pop": curve 0 (AnimProbe.fill): the object has no AnimProbe)",
       probe_less},
      {"child missing on the object",
       pop(R"({"length": 1, "curves": [{"target": "Wing/Right", "property": "position", "keys": [[0, [1, 1]]]}]})"),
       R"(curve 0 (Wing/Right position): no child Wing/Right)"},
      {"event that no component offers", pop(R"({"length": 1, "events": [{"time": 1, "call": "AnimationDone"}]})"),
       R"(event AnimationDone: no component of the object has this operation)"},
      // Numbers outside what their field holds.
      {"int default beyond 32 bits",
       R"({"parameters": [{"name": "N", "kind": "int", "default": 3e9}], "entry": "S", "states": [{"name": "S"}]})",
       R"(animations/c.json: parameter "N": default: number 3000000000.0 out of range)"},
      {"int default that wraps to -1",
       R"({"parameters": [{"name": "N", "kind": "int", "default": 18446744073709551615}], "entry": "S",
           "states": [{"name": "S"}]})",
       R"(parameter "N": default: number 18446744073709551615 out of range)"},
      {"comparison beyond 32 bits",
       R"({"parameters": [{"name": "N", "kind": "int"}], "entry": "S", "states": [{"name": "S"}],
           "transitions": [{"from": "Any", "to": "S", "conditions": [{"param": "N", "greater": 1e10}]}]})",
       R"(transition 0 (Any -> S): condition 0: greater: number 10000000000.0 out of range)"},
      {"key beyond a float", pop(R"({"length": 1, "curves": [{"property": "AnimProbe.fill", "keys": [[0, 1e300]]}]})"),
       R"(clip "pop": curve 0 (AnimProbe.fill): key 0: number 1e+300 out of range)"},
      {"position key beyond a float",
       pop(R"({"length": 1, "curves": [{"property": "position", "keys": [[0, [0, 1e39]]]}]})"),
       R"(clip "pop": curve 0 (position): key 0: number 1e+39 out of range)"},
      {"event argument beyond 32 bits",
       pop(R"({"length": 1, "events": [{"time": 1, "call": "Mark", "arg": 3000000000}]})"),
       R"(clip "pop": event 0 (Mark): arg: number 3000000000 out of range)"},
      {"number beyond a double", pop(R"({"length": 1e999})"), "animations/c.json: malformed JSON: number overflow"},
      {"nested without end", pop(std::string(100000, '[') + std::string(100000, ']')),
       "animations/c.json: nested deeper than 256 levels"},
      // Controllers that name themselves through an Animator's controller field.
      {"animates its own controller with itself",
       pop(R"({"length": 1, "curves": [{"property": "Animator.controller", "keys": [[0, "animations/c"]]}]})"),
       R"(clip "pop": curve 0 (Animator.controller): key 0: animations/c.json: the controller names itself)"
       R"( (animations/c.json -> animations/c.json))"},
      {"two that name each other",
       pop(R"({"length": 1, "curves": [{"property": "Animator.controller", "keys": [[0, "animations/d"]]}]})"),
       "animations/c.json: the controller names itself (animations/c.json -> animations/d.json -> animations/c.json)",
       kThing,
       pop(R"({"length": 1, "curves": [{"property": "Animator.controller", "keys": [[0, "animations/c"]]}]})")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_world();
    // A good scene goes in first, so that the checks below can tell a refused load from one that
    // has already cleared or changed something.
    write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
    ASSERT_EQ(rt().load_scene_now("Good"), std::nullopt);
    // Written before load(), because reading c.json follows the name to this file while it checks
    // the controller.
    if (!c.other.empty()) write("animations/d.json", c.other);
    std::string err = load(c.controller, c.objects);
    EXPECT_NE(err.find(c.want), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(rt().scene_name(), "Good") << "the previous scene stays";
    // Stops the test if it fails, since the next line reads the first root.
    ASSERT_EQ(rt().scene_roots().size(), 1u) << "nothing is half-loaded";
    EXPECT_EQ(rt().scene_roots().front()->name(), "Keep");
  }
  // Here the file itself is absent, so the message begins with the scene and names the field,
  // Animator.controller, that asked for it.
  write("scenes/M.json", R"({"objects": [{"name": "Thing", "components": [{"type": "Animator", "controller": "animations/missing"}]}]})");
  auto err = rt().load_scene_now("M");
  // Has to hold before the next lines read the message through err.
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("scenes/M.json: Thing: Animator.controller: animations/missing.json: cannot read the file"),
            std::string::npos)
      << *err;
}

}  // namespace
}  // namespace tf
