// The runtime's frame contract: hook order, Awake/Start on first activation, deferred destroys,
// handles that outlive their objects, finds in scene order.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider_2d.h"

namespace tf {
namespace {

std::vector<std::string>* g_calls = nullptr;
void record_call(const std::string& what) {
  if (g_calls) g_calls->push_back(what);
}

class Recorder : public Component {
 public:
  std::string label;
  void record(const std::string& what) {
    if (g_calls) g_calls->push_back(label + "." + what);
  }
  void awake() override { record("awake"); }
  void start() override { record("start"); }
  void update() override { record("update"); }
  void late_update() override { record("late"); }
  void on_enable() override { record("enable"); }
  void on_disable() override { record("disable"); }
  void on_destroy() override { record("destroy"); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  Object* make(const std::string& name, Object* parent = nullptr, bool active = true) {
    Object* o = rt.create_object(name);
    o->set_active(active);
    o->add_component<Recorder>()->label = name;
    rt.attach(*o, parent);
    return o;
  }
  std::vector<std::string> calls;
  Runtime rt{42};
};

TEST_F(FrameTest, AwakeOfAllBeforeAnyStartThenUpdateThenLate) {
  Object* a = make("a");
  make("b", a);
  rt.awaken(*a);
  rt.run_frame(1 / 60.f);
  std::vector<std::string> want = {"a.awake", "a.enable", "b.awake", "b.enable", "a.start", "b.start",
                                   "a.update", "b.update", "a.late",  "b.late"};
  EXPECT_EQ(calls, want);
}

TEST_F(FrameTest, OneObjectsComponentsWakeStartAndUpdateInTheOrderTheyWereAdded) {
  Object* o = rt.create_object("o");
  for (const char* label : {"third", "first", "second"}) o->add_component<Recorder>()->label = label;
  rt.attach(*o);
  rt.awaken(*o);
  rt.run_frame(1 / 60.f);
  std::vector<std::string> want;
  for (const char* hook : {"awake", "start", "update", "late"})
    for (const char* label : {"third", "first", "second"}) {
      want.push_back(std::string(label) + "." + hook);
      if (std::string(hook) == "awake") want.push_back(std::string(label) + ".enable");
    }
  EXPECT_EQ(calls, want);
}

// Every step of one frame, in order: the system steps (a system installed at each of them), the
// component hooks, the delayed calls and routines, and the end of the frame (a destroy, a scene
// load with its Awake, then the systems' end of frame).
class StepRecorder : public FrameSystem {
 public:
  void run_step(FrameStep step, Runtime&) override {
    static const char* names[] = {"Input", "UiEvents", "PointerHandlers", "Physics", "Animation", "Layout", "Render"};
    static_assert(std::size(names) == kFrameStepCount);
    if (g_calls) g_calls->push_back(std::string("system ") + names[static_cast<int>(step)]);
  }
  void scene_loaded(Runtime&) override {
    if (g_calls) g_calls->push_back("system scene loaded");
  }
  void frame_ended(Runtime&) override {
    if (g_calls) g_calls->push_back("system frame ended");
  }
};

TEST_F(FrameTest, AllTwelveStepsOfOneFrameRunInOrder) {
  class OneScene : public SceneSource {
   public:
    bool has_scene(std::string_view) const override { return true; }
    std::optional<std::string> build_scene(std::string_view, Runtime& rt, std::vector<Object*>& roots) override {
      Object* o = rt.create_object("n");
      o->add_component<Recorder>()->label = "n";
      roots.push_back(o);
      return std::nullopt;
    }
    Object* build_template(std::string_view, Runtime&, std::string& error) override {
      error = "none";
      return nullptr;
    }
    std::vector<std::string> templates_under(std::string_view) const override { return {}; }
  };
  // Destroys "d" in its update and asks for a scene load in its late update.
  class Driver : public Recorder {
   public:
    void update() override {
      Recorder::update();
      if (Object* d = runtime().find("d")) d->destroy();
    }
    void late_update() override {
      Recorder::late_update();
      runtime().load_scene("Next");
    }
  };
  struct Routines {
    static Routine later() {
      co_await next_frame();
      if (g_calls) g_calls->push_back("routine");
    }
  };
  OneScene scenes;
  rt.set_scene_source(&scenes);
  rt.install(std::make_unique<StepRecorder>(), {FrameStep::Input, FrameStep::UiEvents, FrameStep::PointerHandlers,
                                                FrameStep::Physics, FrameStep::Animation, FrameStep::Layout,
                                                FrameStep::Render});
  Object* a = rt.create_object("a");
  auto* driver = a->add_component<Driver>();
  driver->label = "a";
  rt.attach(*a);
  make("d");
  rt.awaken(*a);
  rt.awaken(*rt.find("d"));
  rt.timers().after(*driver, 0, [] { record_call("delayed call"); });
  rt.start_routine(*driver, Routines::later());
  calls.clear();
  rt.run_frame(1 / 60.f);
  const std::vector<std::string> want = {
      "system Input",            // 1
      "system UiEvents",         // 2
      "system PointerHandlers",  // 3
      "system Physics",          // 4
      "a.start", "d.start",      // 5
      "a.update", "d.update",    // 6 (a destroys d: it still updates in this frame)
      "delayed call",            // 7: delayed calls, then routines
      "routine",
      "system Animation",        // 8
      "a.late", "d.late",        // 9 (a asks for a scene load)
      "system Layout",           // 10
      "system Render",           // 11
      "d.disable", "d.destroy",  // 12: destroys; the load: the old scene goes, the new one awakes;
      "a.disable", "a.destroy",  //     then the systems' end of the frame
      "n.awake", "n.enable", "system scene loaded",
      "system frame ended",
  };
  EXPECT_EQ(calls, want);
}

// Work outside the frame (a picture before the first frame, or between frames) catches up on a
// step at most once per frame, and never repeats one the frame has run.
TEST_F(FrameTest, ACaughtUpStepRunsOnlyWhenItHasNotRunInThisFrame) {
  rt.install(std::make_unique<StepRecorder>(), {FrameStep::Layout});
  rt.catch_up(FrameStep::Layout);
  rt.catch_up(FrameStep::Layout);
  EXPECT_EQ(calls, (std::vector<std::string>{"system Layout"})) << "before the first frame: once";
  calls.clear();
  rt.run_frame(1 / 60.f);
  rt.catch_up(FrameStep::Layout);
  EXPECT_EQ(calls, (std::vector<std::string>{"system Layout", "system frame ended"})) << "the frame ran it: not again";
  calls.clear();
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"system Layout", "system frame ended"}))
      << "the next frame runs it as always";
}

TEST_F(FrameTest, HiddenObjectAwakesAndStartsWhenFirstShown) {
  Object* hidden = make("h", nullptr, false);
  rt.awaken(*hidden);
  rt.run_frame(1 / 60.f);
  EXPECT_TRUE(calls.empty());
  hidden->set_active(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"h.awake", "h.enable"}));
  calls.clear();
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"h.start", "h.update", "h.late"}));
}

TEST_F(FrameTest, DisabledComponentStartsOnlyOnceEnabled) {
  Object* o = make("d");
  auto* recorder = o->get_component<Recorder>();
  recorder->set_enabled(false);
  rt.awaken(*o);
  // An enabled neighbour starts in the same frame, so the start pass does look at the disabled one.
  Object* e = make("e");
  rt.awaken(*e);
  calls.clear();
  rt.run_frame(1 / 60.f);
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"e.start", "e.update", "e.late", "e.update", "e.late"}))
      << "neither Start nor Update of d while disabled";
  recorder->set_enabled(true);
  calls.clear();
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"d.start", "d.update", "e.update", "d.late", "e.late"}));
}

TEST_F(FrameTest, ShownThenHiddenAtOnceHasAwokenButNotStarted) {
  Object* o = make("t");
  rt.awaken(*o);
  o->set_active(false);
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"t.awake", "t.enable", "t.disable"}));
  calls.clear();
  o->set_active(true);
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"t.enable", "t.start", "t.update", "t.late"}));
}

class Hider : public Component {
 public:
  ObjectRef target;
  void awake() override { target.set_active(false); }
};

TEST_F(FrameTest, ObjectHiddenByAnEarlierAwakeOfTheSameLoadWakesWhollyWhenShown) {
  Object* root = make("root");
  Object* hidden = rt.create_object("hidden");
  hidden->add_component<Recorder>()->label = "first";
  hidden->add_component<Recorder>()->label = "second";
  rt.attach(*hidden, root);
  root->add_component<Hider>()->target = hidden->ref();
  rt.awaken(*root);
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"root.awake", "root.enable", "root.start", "root.update", "root.late"}));
  calls.clear();
  hidden->set_active(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"first.awake", "first.enable", "second.awake", "second.enable"}));
  calls.clear();
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"first.start", "second.start", "root.update", "first.update",
                                             "second.update", "root.late", "first.late", "second.late"}));
}

class SelfDestroyer : public Component {
 public:
  int updates = 0;
  void update() override {
    ++updates;
    object().destroy();
  }
};

TEST_F(FrameTest, DestroyTakesEffectAtEndOfFrameAndHandlesGoEmpty) {
  Object* o = rt.spawn("victim");
  auto* s = o->add_component<SelfDestroyer>();
  ObjectRef ref = o->ref();
  Ref<SelfDestroyer> cref = s->ref<SelfDestroyer>();
  Object* watcher = make("w");
  rt.awaken(*watcher);
  rt.run_frame(1 / 60.f);
  // The watcher, later in scene order, still updated in the same frame: the victim is still there.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "w.update"), calls.end());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(cref.get(), nullptr);
  EXPECT_EQ(rt.find("victim"), nullptr);
  // A new object in the freed slot is not reachable through the old handle.
  rt.spawn("newcomer");
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(FrameTest, FindsSeeActiveObjectsInSceneOrderIncludingSurvivors) {
  Object* a = rt.spawn("same");
  a->set_tag("T");
  Object* b = rt.spawn("same");
  b->set_tag("T");
  Object* survivor = rt.spawn("keeper");
  survivor->set_tag("T");
  rt.keep_across_loads(*survivor);
  EXPECT_EQ(rt.find("same"), a);
  a->set_active(false);
  EXPECT_EQ(rt.find("same"), b);
  EXPECT_EQ(rt.find_with_tag("T"), b);
  EXPECT_EQ(rt.find_all_with_tag("T"), (std::vector<Object*>{b, survivor}));
  EXPECT_EQ(rt.find("keeper"), survivor);
}

TEST_F(FrameTest, HandlesFromAnotherRuntimeResolveToNothing) {
  ObjectRef old;
  {
    Runtime other;
    old = other.spawn("x")->ref();
    EXPECT_NE(old.get(), nullptr);
  }
  Runtime fresh;
  fresh.spawn("x");
  EXPECT_EQ(old.get(), nullptr);
  rt.make_current();
}

TEST(TwoRuntimesTest, EachResolvesItsOwnHandlesAndLinksWhicheverIsCurrent) {
  // Two runtimes side by side with the same shape of hierarchy at different places; frames and
  // lookups interleave, so the current runtime is often the other one.
  struct World {
    std::unique_ptr<Runtime> rt;
    ObjectRef parent, child;
    Ref<Recorder> recorder;
    float x;
  };
  auto make_world = [](float x) {
    World w{std::make_unique<Runtime>(), {}, {}, {}, x};
    Object* p = w.rt->spawn("Parent");
    p->set_local_position({x, 0, 0});
    Object* c = w.rt->spawn("Child", p);
    c->set_local_position({1, 2, 0});
    w.recorder = c->add_component<Recorder>()->ref<Recorder>();
    w.parent = p->ref();
    w.child = c->ref();
    return w;
  };
  World worlds[2] = {make_world(10), make_world(-20)};  // the second is current now
  auto check = [&](const char* when) {
    for (World& w : worlds) {
      SCOPED_TRACE(std::string(when) + ", world at " + std::to_string(w.x));
      Object* c = w.child.get();
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(&c->runtime(), w.rt.get());
      EXPECT_EQ(c->parent(), w.parent.get());
      EXPECT_FLOAT_EQ(c->position().x, w.x + 1);
      EXPECT_FLOAT_EQ(c->position().y, 2);
      EXPECT_TRUE(c->active_in_hierarchy());
      EXPECT_TRUE(w.child.active());
      EXPECT_EQ(w.recorder.get(), c->get_component<Recorder>());
      EXPECT_EQ(w.parent.get()->child(0), c);
      EXPECT_EQ(w.parent.get()->find_child("Child"), c);
      EXPECT_EQ(c->root(), w.parent.get());
    }
  };
  check("after both were made");
  worlds[0].rt->run_frame(0.1f);
  check("after a frame of the first");
  worlds[1].rt->run_frame(0.1f);
  worlds[0].parent.get()->set_active(false);  // hiding in one world leaves the other alone
  EXPECT_FALSE(worlds[0].child.active());
  EXPECT_TRUE(worlds[1].child.active());
  worlds[0].parent.get()->set_active(true);
  check("after a hide and show while the second was current");
  // The same slot in both runtimes: a handle of one never finds the other's object.
  EXPECT_EQ(worlds[0].child.index, worlds[1].child.index);
  EXPECT_EQ(worlds[1].rt->resolve(worlds[0].child), nullptr);
  // A runtime gone: its handles resolve to nothing, the other's still work.
  worlds[0].rt.reset();
  EXPECT_EQ(worlds[0].child.get(), nullptr);
  EXPECT_EQ(worlds[0].recorder.get(), nullptr);
  EXPECT_NE(worlds[1].child.get(), nullptr);
}

TEST(TwoRuntimesTest, ARoutineWaitsOnItsOwnRuntimesClock) {
  // A routine started on `a` while `b` (whose clock is far behind) is current.
  class Waiter : public Component {
   public:
    int steps = 0;
    Routine run() {
      ++steps;
      co_await wait(1);
      ++steps;
    }
  };
  Runtime a;
  for (int i = 0; i < 50; ++i) a.run_frame(0.1f);  // a's clock: 5 s
  Runtime b;                                          // b's clock: 0 s, and current
  Waiter* w = a.spawn("W")->add_component<Waiter>();
  a.start_routine(*w, w->run());
  EXPECT_EQ(w->steps, 1);
  for (int i = 0; i < 9; ++i) {
    a.run_frame(0.1f);
    b.run_frame(0.1f);
  }
  EXPECT_EQ(w->steps, 1);  // 0.9 s of a's time: still waiting
  a.run_frame(0.1f);
  a.run_frame(0.1f);
  EXPECT_EQ(w->steps, 2);
}

TEST_F(FrameTest, ReparentKeepsWorldOrLocalPlacement) {
  Object* parent = rt.spawn("p");
  parent->set_local_position({10, 0, 0});
  parent->set_local_scale({2, 2, 1});
  Object* child = rt.spawn("c");
  child->set_local_position({4, 2, 0});
  child->set_parent(parent, true);
  EXPECT_NEAR(child->position().x, 4, 1e-5);
  EXPECT_NEAR(child->local_position().x, -3, 1e-5);
  EXPECT_NEAR(child->lossy_scale().x, 1, 1e-5);
  Object* other = rt.spawn("c2");
  other->set_local_position({4, 2, 0});
  other->set_parent(parent, false);
  EXPECT_NEAR(other->position().x, 18, 1e-5);
  EXPECT_NEAR(other->position().y, 4, 1e-5);
}

TEST_F(FrameTest, AParentFlattenedByAZeroScaleStillPlacesItsChildrenWhereAsked) {
  // Each parent stands at (2, 1, 3); the child is put at world (4, -2, 7) and must land on the
  // point of the parent's flattened space nearest to it, with finite local values.
  struct Case {
    const char* what;
    Vec3 euler, scale;
    Vec3 want;
  };
  const Case cases[] = {
      {"flat in z", {0, 0, 0}, {0.5f, 0.5f, 0}, {4, -2, 3}},
      {"flat in z, turned 30 degrees", {0, 0, 30}, {0.5f, 0.5f, 0}, {4, -2, 3}},
      {"flat in x", {0, 0, 0}, {0, 1, 1}, {2, -2, 7}},
      {"flat in x and y", {0, 0, 0}, {0, 0, 2}, {2, 1, 7}},
      {"flat everywhere", {0, 0, 0}, {0, 0, 0}, {2, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* parent = rt.spawn("flat");
    parent->set_local_position({2, 1, 3});
    parent->set_local_euler(c.euler);
    parent->set_local_scale(c.scale);
    Object* child = rt.spawn("child", parent);
    child->set_position({4, -2, 7});
    const Vec3 local = child->local_position();
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    EXPECT_NEAR(child->position().x, c.want.x, 1e-4);
    EXPECT_NEAR(child->position().y, c.want.y, 1e-4);
    EXPECT_NEAR(child->position().z, c.want.z, 1e-4);
    // Re-parenting under it keeps the world placement the same way.
    Object* moved = rt.spawn("moved");
    moved->set_local_position({4, -2, 7});
    moved->set_parent(parent, true);
    EXPECT_NEAR(moved->position().x, c.want.x, 1e-4);
    EXPECT_NEAR(moved->position().y, c.want.y, 1e-4);
    EXPECT_NEAR(moved->position().z, c.want.z, 1e-4);
  }
  // A box under a parent flat in z is still hit where it is drawn.
  Object* snapped = rt.spawn("snapped");
  snapped->set_local_position({2, 1, 0});
  snapped->set_local_scale({0.5f, 0.5f, 0});
  Object* piece = rt.spawn("piece", snapped);
  auto* box = piece->add_component<BoxCollider2D>();
  box->size = {2, 2};
  piece->set_position({3, 1, 0});
  EXPECT_TRUE(box->contains({3.4f, 1.4f}));
  EXPECT_FALSE(box->contains({3.6f, 1}));
}

TEST_F(FrameTest, EulerRoundTripsThroughWorldRotation) {
  Object* parent = rt.spawn("p");
  parent->set_local_euler({0, 90, 0});
  Object* child = rt.spawn("c", parent);
  child->set_local_euler({0, 90, 0});
  Vec3 e = child->euler();
  EXPECT_NEAR(e.y, 180, 1e-3);
  child->set_euler({0, 180, 0});
  EXPECT_NEAR(child->local_euler().y, 90, 1e-3);
  // Under an unrotated parent the angles pass through exactly.
  Object* plain = rt.spawn("plain");
  Object* tile = rt.spawn("tile", plain);
  tile->set_euler({0, 180, 0});
  EXPECT_EQ(tile->local_euler(), (Vec3{0, 180, 0}));
}

// A move along the object's own axes turns with its world rotation and ignores every scale:
// a mirrored or scaled object steps exactly |delta| world units, in its rotated direction.
TEST_F(FrameTest, MoveAlongOwnAxesTakesTheRotationNotTheScale) {
  struct Case {
    const char* what;
    Vec3 parent_euler, parent_scale, euler, scale, delta, expected_step;
  };
  const Case cases[] = {
      {"plain", {}, {1, 1, 1}, {}, {1, 1, 1}, {-0.5f, 0, 0}, {-0.5f, 0, 0}},
      {"mirrored, scale x 70", {}, {1, 1, 1}, {}, {70, 70, 1}, {-0.5f, 0.25f, 0}, {-0.5f, 0.25f, 0}},
      {"mirrored, scale x -70", {}, {1, 1, 1}, {}, {-70, 70, 1}, {-0.5f, 0.25f, 0}, {-0.5f, 0.25f, 0}},
      {"turned 90 about z", {}, {1, 1, 1}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
      {"under a scaled, turned parent", {0, 0, 180}, {3, 3, 1}, {}, {2, -2, 1}, {1, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* parent = rt.spawn("p");
    parent->set_local_position({5, -2, 0});
    parent->set_local_euler(c.parent_euler);
    parent->set_local_scale(c.parent_scale);
    Object* o = rt.spawn("o", parent);
    o->set_local_position({1, 1, 0});
    o->set_local_euler(c.euler);
    o->set_local_scale(c.scale);
    const Vec3 before = o->position();
    o->move_along_own_axes(c.delta);
    const Vec3 step = o->position() - before;
    EXPECT_NEAR(step.x, c.expected_step.x, 1e-4);
    EXPECT_NEAR(step.y, c.expected_step.y, 1e-4);
    EXPECT_NEAR(step.z, c.expected_step.z, 1e-4);
    EXPECT_EQ(o->local_scale(), c.scale) << "the move leaves the scale alone";
  }
}

TEST(RandomTest, RangesAndDegenerateBounds) {
  Random r(7);
  for (int i = 0; i < 1000; ++i) {
    int v = r.range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    float f = r.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 3), 5);
  Random a(99), b(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(FrameTimeTest, ClampedToMaximum) {
  Runtime rt;
  EXPECT_FLOAT_EQ(rt.max_frame_time(), 0.1f) << "the documented default";
  rt.run_frame(5.0f);
  EXPECT_FLOAT_EQ(rt.delta_time(), rt.max_frame_time());
  rt.run_frame(-1.0f);
  EXPECT_FLOAT_EQ(rt.delta_time(), 0.0f);
}

}  // namespace
}  // namespace tf
