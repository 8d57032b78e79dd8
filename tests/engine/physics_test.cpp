// Physics: which pairs of body kinds report contacts and triggers, callbacks that destroy or hide,
// entries again after a collider or object is switched back on, bodies carried by transforms,
// dynamic bodies under gravity writing back, boxes that follow parent scale, and the hit test's
// topmost-first order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/scene_library.h"
#include "engine/physics/physics_module.h"
#include "engine/render/render_module.h"
#include "temp_assets.h"

namespace tf {
namespace {

enum class Kind { None, Static, Kinematic, Dynamic };

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::None: return "None";
    case Kind::Static: return "Static";
    case Kind::Kinematic: return "Kinematic";
    case Kind::Dynamic: return "Dynamic";
  }
  return "?";
}

// Records "<label> <collision|trigger> <other>" and may act on its first call.
class ContactLog : public Component, public ContactHandler {
 public:
  std::string label;
  std::vector<std::string>* log = nullptr;
  std::function<void(ContactLog&, Object&)> act;  // runs once, on the first entry heard

  void on_collision_enter(Object& other) override { heard("collision", other); }
  void on_trigger_enter(Object& other) override { heard("trigger", other); }

 private:
  void heard(const char* what, Object& other) {
    log->push_back(label + " " + what + " " + other.name());
    if (act) std::exchange(act, nullptr)(*this, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_physics_classes();
    physics.set_gravity({0, 0});  // contact tests want bodies to stay where they are put
  }

  // An object at `pos` with a 1×1 box (unless `size` says otherwise), a body of `kind` and a
  // ContactLog labelled with its name.
  Object* make(const std::string& name, Kind kind, Vec3 pos, bool trigger = false, Object* parent = nullptr) {
    Object* o = rt.spawn(name, parent);
    o->set_position(pos);
    auto* box = o->add_component<BoxCollider2D>();
    box->is_trigger = trigger;
    if (kind != Kind::None) {
      auto* rb = o->add_component<Rigidbody2D>();
      rb->body_type = kind == Kind::Static      ? BodyType::Static
                      : kind == Kind::Kinematic ? BodyType::Kinematic
                                                : BodyType::Dynamic;
    }
    listen(*o, name);
    return o;
  }
  ContactLog* listen(Object& o, const std::string& label) {
    auto* l = o.add_component<ContactLog>();
    l->label = label;
    l->log = &log;
    return l;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.run_frame(1 / 60.f);
  }
  std::vector<std::string> take() { return std::exchange(log, {}); }

  Runtime rt{11};
  PhysicsSystem& physics = install_physics(rt);
  std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

// ---- the matrix of body kinds ----

// Each case struct prints by name: GoogleTest prints other structs as raw bytes, padding included,
// which valgrind rightly reports as read unset.
struct PairCase {
  Kind a, b;
  bool reports;
};
void PrintTo(const PairCase& c, std::ostream* os) {
  *os << static_cast<int>(c.a) << "-" << static_cast<int>(c.b);
}
enum class Solidity { Solid, TriggerA, TriggerB };

// Every unordered pair of kinds; only two colliders without bodies stay silent.
const PairCase kPairs[] = {
    {Kind::None, Kind::None, false},          {Kind::None, Kind::Static, true},
    {Kind::None, Kind::Kinematic, true},      {Kind::None, Kind::Dynamic, true},
    {Kind::Static, Kind::Static, true},       {Kind::Static, Kind::Kinematic, true},
    {Kind::Static, Kind::Dynamic, true},      {Kind::Kinematic, Kind::Kinematic, true},
    {Kind::Kinematic, Kind::Dynamic, true},   {Kind::Dynamic, Kind::Dynamic, true},
};

class BodyKindMatrix : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<PairCase, Solidity>> {};

TEST_P(BodyKindMatrix, OverlappingPairReportsOnceToBothObjects) {
  auto [pair, solidity] = GetParam();
  make("A", pair.a, {0, 0, 0}, solidity == Solidity::TriggerA);
  make("B", pair.b, {0.5f, 0, 0}, solidity == Solidity::TriggerB);
  frames(1);
  std::string what = solidity == Solidity::Solid ? "collision" : "trigger";
  Lines want;
  if (pair.reports) want = {"A " + what + " B", "B " + what + " A"};
  EXPECT_EQ(take(), want);
  frames(10);  // still touching (or pushed apart): nothing new
  EXPECT_EQ(take(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, BodyKindMatrix,
    ::testing::Combine(::testing::ValuesIn(kPairs),
                       ::testing::Values(Solidity::Solid, Solidity::TriggerA, Solidity::TriggerB)),
    [](const auto& info) {
      const PairCase& p = std::get<0>(info.param);
      Solidity s = std::get<1>(info.param);
      return std::string(kind_name(p.a)) + "_" + kind_name(p.b) + "_" +
             (s == Solidity::Solid ? "Solid" : s == Solidity::TriggerA ? "TriggerA" : "TriggerB");
    });

// Only solid pairs with a dynamic body push; a trigger lets it through but still reports.
TEST_F(PhysicsTest, DynamicBoxLandsOnSolidGroundAndFallsThroughATrigger) {
  physics.set_gravity({0, -9.81f});
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger ground" : "solid ground");
    Object* ground = make("ground", Kind::None, {0, 0, 0}, trigger);
    ground->get_component<BoxCollider2D>()->size = {10, 1};
    Object* box = make("box", Kind::Dynamic, {0, 2, 0});
    frames(120);
    std::string what = trigger ? "trigger" : "collision";
    EXPECT_EQ(take(), (Lines{"ground " + what + " box", "box " + what + " ground"}));  // scene order
    if (trigger) EXPECT_LT(box->position().y, -5);
    else EXPECT_NEAR(box->position().y, 1.0f, 0.03f);  // on top: 0.5 + half its height
    ground->destroy();
    box->destroy();
    frames(1);
  }
  EXPECT_EQ(physics.body_count(), 0u);
}

// A box dropped on a corner topples flat: the simulation's rotation reaches the transform.
TEST_F(PhysicsTest, DynamicBodyWritesItsRotationBack) {
  physics.set_gravity({0, -9.81f});
  make("ground", Kind::None, {0, 0, 0})->get_component<BoxCollider2D>()->size = {20, 1};
  Object* box = make("box", Kind::Dynamic, {0, 2, 3});
  box->set_euler({0, 0, 30});
  frames(240);
  float z = box->euler().z;
  float off_square = std::fabs(std::remainder(z, 90.f));
  EXPECT_LT(off_square, 1.f) << "z rotation " << z;
  EXPECT_GT(std::fabs(std::remainder(z - 30, 360.f)), 5.f) << "never turned";
  EXPECT_NEAR(box->position().y, 1.0f, 0.03f);
  EXPECT_FLOAT_EQ(box->position().z, 3);  // z is the object's own
}

// ---- callbacks that change the scene ----

enum class Act { Nothing, DestroySelf, HideSelf, DisableOwnCollider, DestroyOther, HideOther, DisableOtherCollider };

struct ActCase {
  const char* name;
  Act act;
  Lines heard;
};
void PrintTo(const ActCase& c, std::ostream* os) { *os << c.name; }

class CallbackActs : public PhysicsTest, public ::testing::WithParamInterface<ActCase> {};

// A touches B and C; A's first handler acts on its first call, and whatever it made gone or
// inactive hears nothing more in that step (nor later).
TEST_P(CallbackActs, LaterCallsForGoneOrInactiveObjectsAreSkipped) {
  const ActCase& c = GetParam();
  Object* a = make("A", Kind::Kinematic, {0, 0, 0}, true);
  a->get_component<ContactLog>()->label = "A1";
  listen(*a, "A2");
  make("B", Kind::None, {0.6f, 0, 0});
  make("C", Kind::None, {-0.6f, 0, 0});
  a->get_component<ContactLog>()->act = [act = c.act](ContactLog& self, Object& other) {
    switch (act) {
      case Act::Nothing: break;
      case Act::DestroySelf: self.object().destroy(); break;
      case Act::HideSelf: self.object().set_active(false); break;
      case Act::DisableOwnCollider: self.object().get_component<BoxCollider2D>()->set_enabled(false); break;
      case Act::DestroyOther: other.destroy(); break;
      case Act::HideOther: other.set_active(false); break;
      case Act::DisableOtherCollider: other.get_component<BoxCollider2D>()->set_enabled(false); break;
    }
  };
  frames(1);
  EXPECT_EQ(take(), c.heard);
  frames(3);
  EXPECT_EQ(take(), Lines{});
}

const Lines kAllHeard = {"A1 trigger B", "A2 trigger B", "B trigger A", "A1 trigger C", "A2 trigger C", "C trigger A"};
const Lines kOnlyFirst = {"A1 trigger B"};
const Lines kOtherGone = {"A1 trigger B", "A1 trigger C", "A2 trigger C", "C trigger A"};

INSTANTIATE_TEST_SUITE_P(Acts, CallbackActs,
                         ::testing::Values(ActCase{"Nothing", Act::Nothing, kAllHeard},
                                           ActCase{"DestroySelf", Act::DestroySelf, kOnlyFirst},
                                           ActCase{"HideSelf", Act::HideSelf, kOnlyFirst},
                                           ActCase{"DisableOwnCollider", Act::DisableOwnCollider, kOnlyFirst},
                                           ActCase{"DestroyOther", Act::DestroyOther, kOtherGone},
                                           ActCase{"HideOther", Act::HideOther, kOtherGone},
                                           ActCase{"DisableOtherCollider", Act::DisableOtherCollider, kOtherGone}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyedObjectsLeaveNoBodiesOrFixtures) {
  Object* a = make("A", Kind::Dynamic, {0, 0, 0});
  make("B", Kind::None, {3, 0, 0});
  frames(1);
  EXPECT_EQ(physics.body_count(), 2u);
  EXPECT_EQ(physics.fixture_count(), 2u);
  a->destroy();
  frames(1);  // destroyed at the end of this frame, gone from the world in the next step
  frames(1);
  EXPECT_EQ(physics.body_count(), 1u);
  EXPECT_EQ(physics.fixture_count(), 1u);
}

// ---- switching back on while overlapping ----

enum class Toggle { Collider, Object };

struct ToggleCase {
  const char* name;
  Toggle what;
  bool same_frame;  // off and on again before the next step
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class ReEntry : public PhysicsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ReEntry, SwitchingBackOnWhileOverlappingReportsANewEntry) {
  const ToggleCase& c = GetParam();
  Object* a = make("A", Kind::Kinematic, {0, 0, 0});
  make("B", Kind::None, {0.5f, 0, 0});
  auto set = [&](bool on) {
    if (c.what == Toggle::Collider) a->get_component<BoxCollider2D>()->set_enabled(on);
    else a->set_active(on);
  };
  frames(1);
  ASSERT_EQ(take(), (Lines{"A collision B", "B collision A"}));
  set(false);
  if (!c.same_frame) {
    frames(2);
    EXPECT_EQ(take(), Lines{});
  }
  set(true);
  frames(1);
  EXPECT_EQ(take(), (Lines{"A collision B", "B collision A"}));
  frames(2);
  EXPECT_EQ(take(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Toggles, ReEntry,
                         ::testing::Values(ToggleCase{"Collider", Toggle::Collider, false},
                                           ToggleCase{"Object", Toggle::Object, false},
                                           ToggleCase{"ColliderSameFrame", Toggle::Collider, true},
                                           ToggleCase{"ObjectSameFrame", Toggle::Object, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ObjectShownForTheFirstTimeOverOtherReportsEntry) {
  Object* hidden = rt.create_object("H");
  hidden->set_active(false);
  hidden->add_component<BoxCollider2D>();
  hidden->add_component<Rigidbody2D>()->body_type = BodyType::Kinematic;
  listen(*hidden, "H");
  rt.attach(*hidden);
  rt.awaken(*hidden);
  make("B", Kind::None, {0.5f, 0, 0});
  frames(2);
  EXPECT_EQ(take(), Lines{});
  hidden->set_active(true);
  frames(1);
  EXPECT_EQ(take(), (Lines{"H collision B", "B collision H"}));
}

// Switching on what is already on is no new entry: a script that enables its collider or shows
// its object on every frame hears each contact once.
TEST_F(PhysicsTest, EnablingAnEnabledColliderOrShowingAShownObjectReportsNothing) {
  Object* a = make("A", Kind::Kinematic, {0, 0, 0});
  make("B", Kind::None, {0.5f, 0, 0});
  frames(1);
  ASSERT_EQ(take(), (Lines{"A collision B", "B collision A"}));
  for (int i = 0; i < 3; ++i) {
    a->get_component<BoxCollider2D>()->set_enabled(true);
    a->set_active(true);
    frames(1);
  }
  EXPECT_EQ(take(), Lines{});
}

// A box keeps its absolute size under a mirrored scale, on either axis: a bee that turns round
// by flipping its scale x touches exactly what it touched before.
TEST_F(PhysicsTest, AMirroredBoxTouchesWithItsAbsoluteSize) {
  struct Case {
    Vec3 scale;
    float gap;  // centre distance to the neighbour's 1x1 box
    bool touches;
  };
  const Case cases[] = {
      {{70, 70, 1}, 0.95f, true},   {{-70, 70, 1}, 0.95f, true},  {{70, -70, 1}, 0.95f, true},
      {{-70, -70, 1}, 0.95f, true}, {{-70, 70, 1}, 1.1f, false},  {{-70, 70, 1}, -0.95f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale.x) + "," + std::to_string(c.scale.y) + " gap " +
                 std::to_string(c.gap));
    Object* bee = make("Bee", Kind::Kinematic, {0, 0, 0});
    bee->set_local_scale(c.scale);
    bee->get_component<BoxCollider2D>()->size = {1 / 70.f, 1 / 70.f};
    Object* flower = make("Flower", Kind::None, {c.gap, 0, 0});
    frames(1);
    EXPECT_EQ(take(), c.touches ? (Lines{"Bee collision Flower", "Flower collision Bee"}) : Lines{});
    bee->destroy();
    flower->destroy();
    frames(1);
  }
}

// One object may carry a solid box inside a wider trigger area: each reports its own entries.
TEST_F(PhysicsTest, OneObjectCarriesASolidBoxAndATriggerArea) {
  Object* box = make("Box", Kind::None, {0, 0, 0});
  auto* area = box->add_component<BoxCollider2D>();
  area->size = {4, 4};
  area->is_trigger = true;
  Object* crop = make("Crop", Kind::Kinematic, {5, 0, 0});
  frames(1);
  EXPECT_EQ(take(), Lines{});
  crop->set_position({1.8f, 0, 0});  // in the area only
  frames(1);
  EXPECT_EQ(take(), (Lines{"Box trigger Crop", "Crop trigger Box"}));
  crop->set_position({0.5f, 0, 0});  // onto the solid box, still in the area
  frames(1);
  EXPECT_EQ(take(), (Lines{"Box collision Crop", "Crop collision Box"}));
}

// ---- bodies carried by transforms ----

struct MoveCase {
  const char* name;
  Kind mover;
  Kind partner;
  bool via_parent;  // the mover's parent is moved, not the mover
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MovedByTransform : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

// Moving an object's transform moves its body: in, out and in again reports twice.
TEST_P(MovedByTransform, BodyFollowsTheTransformInAndOut) {
  const MoveCase& c = GetParam();
  Object* holder = rt.spawn("holder");
  Object* mover = make("M", c.mover, {-3, 0, 0}, false, c.via_parent ? holder : nullptr);
  make("P", c.partner, {0, 0, 0}, /*trigger=*/true);  // a trigger: nothing is pushed away
  Object* moved = c.via_parent ? holder : mover;
  Vec3 start = moved->position();
  frames(1);
  ASSERT_EQ(take(), Lines{});
  for (int round = 0; round < 2; ++round) {
    moved->set_position(start + Vec3{3.3f, 0, 0});
    frames(1);
    EXPECT_EQ(take(), (Lines{"M trigger P", "P trigger M"})) << "round " << round;
    EXPECT_NEAR(mover->position().x, 0.3f, 1e-4f);  // the script's placement stands
    moved->set_position(start);
    frames(1);
    EXPECT_EQ(take(), Lines{});
  }
}

INSTANTIATE_TEST_SUITE_P(Movers, MovedByTransform,
                         ::testing::Values(MoveCase{"None", Kind::None, Kind::Kinematic, false},
                                           MoveCase{"Static", Kind::Static, Kind::None, false},
                                           MoveCase{"Kinematic", Kind::Kinematic, Kind::None, false},
                                           MoveCase{"KinematicViaParent", Kind::Kinematic, Kind::Static, true},
                                           MoveCase{"StaticVsKinematic", Kind::Static, Kind::Kinematic, false},
                                           MoveCase{"Dynamic", Kind::Dynamic, Kind::None, false},
                                           MoveCase{"DynamicViaParent", Kind::Dynamic, Kind::None, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FallCase {
  const char* name;
  BodyType type;
  float gravity_scale;
  float drop;  // after one second at 60 frames per second
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }

class Falling : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Falling, GravityMovesOnlyDynamicBodiesByTheirScale) {
  const FallCase& c = GetParam();
  physics.set_gravity({0, -9.81f});
  Object* o = rt.spawn("body");
  o->set_position({2, 10, 4});
  o->set_euler({0, 0, 30});
  auto* rb = o->add_component<Rigidbody2D>();
  rb->body_type = c.type;
  rb->gravity_scale = c.gravity_scale;
  o->add_component<BoxCollider2D>();
  frames(60);
  // Box2D integrates velocity first: the drop is g·dt²·(1 + 2 + … + 60) = g · 61/120.
  EXPECT_NEAR(o->position().y, 10 - c.drop, 0.01f);
  EXPECT_NEAR(o->position().x, 2, 1e-4f);
  EXPECT_FLOAT_EQ(o->position().z, 4);
  EXPECT_NEAR(o->euler().z, 30, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, Falling,
                         ::testing::Values(FallCase{"Dynamic", BodyType::Dynamic, 1, 9.81f * 61 / 120},
                                           FallCase{"DynamicScaleZero", BodyType::Dynamic, 0, 0},
                                           FallCase{"DynamicScaleTwo", BodyType::Dynamic, 2, 2 * 9.81f * 61 / 120},
                                           FallCase{"Kinematic", BodyType::Kinematic, 1, 0},
                                           FallCase{"Static", BodyType::Static, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- bodies at rest sleep; changes through the scene wake them ----

// A box resting on a floor, asleep, and two trigger areas away from it (one without a body, one
// kinematic). Each case changes something through the scene and expects the sleeper to hear it
// or to move: a sleeping body is skipped by the simulation until woken.
struct Sleeper {
  Object* floor;
  Object* box;
  Object* area;  // no body
  Object* mover;  // kinematic
  PhysicsSystem* physics;
  std::function<void(int)> frames;
  std::function<Lines()> take;
};
struct WakeCase {
  const char* name;
  std::function<void(Sleeper&)> act;
  Lines heard;  // in the 60 frames after the act
  bool moves;   // the box leaves its place
};
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class Waking : public PhysicsTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(Waking, ASleepingBodyWakesForWhatComesThroughTheScene) {
  const WakeCase& c = GetParam();
  physics.set_gravity({0, -9.81f});
  Sleeper s;
  s.floor = make("F", Kind::None, {0, 0, 0});
  s.floor->get_component<BoxCollider2D>()->size = {10, 1};
  s.box = make("B", Kind::Dynamic, {0, 1, 0});
  s.area = make("A", Kind::None, {20, 1, 0}, /*trigger=*/true);
  s.mover = make("M", Kind::Kinematic, {-20, 1, 0}, /*trigger=*/true);
  s.physics = &physics;
  s.frames = [this](int n) { frames(n); };
  s.take = [this] { return take(); };
  frames(120);
  take();
  const Vec3 rest = s.box->position();
  ASSERT_NEAR(rest.y, 1, 0.03f);
  // Asleep: the loop may rest although the box is under gravity.
  ASSERT_EQ(physics.next_change(rt), std::numeric_limits<double>::infinity());
  c.act(s);
  frames(60);
  EXPECT_EQ(take(), c.heard);
  const float moved = std::fabs(s.box->position().y - rest.y) + std::fabs(s.box->position().x - rest.x);
  if (c.moves) EXPECT_GT(moved, 0.1f);
  else EXPECT_LT(moved, 0.03f);
}

const Lines kBoxAndArea{"B trigger A", "A trigger B"};
const Lines kBoxAndMover{"B trigger M", "M trigger B"};

INSTANTIATE_TEST_SUITE_P(
    Changes, Waking,
    ::testing::Values(
        WakeCase{"AreaMovedOntoIt", [](Sleeper& s) { s.area->set_position({0, 1, 0}); }, kBoxAndArea, false},
        WakeCase{"KinematicMovedOntoIt", [](Sleeper& s) { s.mover->set_position({0, 1.2f, 0}); }, kBoxAndMover, false},
        // The area stays on the box until both sleep, leaves for a frame and comes back: a new entry.
        WakeCase{"AreaLeavesAndComesBack",
                 [](Sleeper& s) {
                   s.area->set_position({0, 1, 0});
                   s.frames(120);
                   s.take();
                   s.area->set_position({20, 1, 0});
                   s.frames(1);
                   s.area->set_position({0, 1, 0});
                 },
                 kBoxAndArea, false},
        WakeCase{"SolidAreaMovedOntoIt",
                 [](Sleeper& s) {
                   s.area->get_component<BoxCollider2D>()->is_trigger = false;
                   s.frames(1);
                   s.area->set_position({0.7f, 1, 0});
                 },
                 {"B collision A", "A collision B"}, true},
        WakeCase{"FloorMovedAway", [](Sleeper& s) { s.floor->set_position({0, -2, 0}); }, {"F collision B", "B collision F"},
                 true},
        WakeCase{"FloorColliderDisabled", [](Sleeper& s) { s.floor->get_component<BoxCollider2D>()->set_enabled(false); },
                 {}, true},
        WakeCase{"FloorHidden", [](Sleeper& s) { s.floor->set_active(false); }, {}, true},
        WakeCase{"FloorShrunk", [](Sleeper& s) { s.floor->get_component<BoxCollider2D>()->size = {10, 0.2f}; },
                 {"F collision B", "B collision F"}, true},
        WakeCase{"GravityTurned", [](Sleeper& s) { s.physics->set_gravity({0, 9.81f}); }, {}, true},
        WakeCase{"GravityScaleTurned", [](Sleeper& s) { s.box->get_component<Rigidbody2D>()->gravity_scale = -1; }, {},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// A script placing a falling body takes the body along; the fall goes on from there.
TEST_F(PhysicsTest, ScriptMoveOfAFallingBodyCarriesTheBody) {
  physics.set_gravity({0, -9.81f});
  Object* o = make("faller", Kind::Dynamic, {0, 0, 0});
  frames(30);
  ASSERT_LT(o->position().y, -1);
  o->set_position({5, 20, 0});
  frames(1);
  EXPECT_FLOAT_EQ(o->position().x, 5);
  EXPECT_NEAR(o->position().y, 20, 0.2f);  // a frame's fall at the speed it had, not back down
  EXPECT_LT(o->position().y, 20);
}

TEST_F(PhysicsTest, GravityCanBeSetAndDefaultsToEarth) {
  Runtime other{1};
  PhysicsSystem& fresh = install_physics(other);
  EXPECT_EQ(fresh.gravity(), (Vec2{0, -9.81f}));
  EXPECT_EQ(&install_physics(other), &fresh);  // one system per runtime
  Object* o = other.spawn("up");
  o->add_component<Rigidbody2D>();  // no collider: still a body with a mass
  fresh.set_gravity({0, 9.81f});
  for (int i = 0; i < 30; ++i) other.run_frame(1 / 60.f);
  EXPECT_GT(o->position().y, 1);
  // Its mass sits at its origin: it rises straight, unturned (a stray centre of mass made it NaN).
  EXPECT_EQ(o->position().x, 0);
  EXPECT_EQ(o->euler().z, 0);
  rt.make_current();
}

// ---- the box follows the whole transform ----

struct BoxCase {
  const char* name;
  Vec3 parent_scale;
  Vec3 own_scale;
  float own_z_rotation;
  Vec2 offset;
  Vec2 point;
  bool inside;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class BoxPlacement : public PhysicsTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxPlacement, HitTestSeesTheBoxWhereTheTransformPutsIt) {
  const BoxCase& c = GetParam();
  Object* parent = rt.spawn("parent");
  parent->set_local_scale(c.parent_scale);
  Object* o = make("box", Kind::None, {0, 0, 0}, false, parent);
  o->set_local_scale(c.own_scale);
  o->set_local_euler({0, 0, c.own_z_rotation});
  o->get_component<BoxCollider2D>()->offset = c.offset;
  EXPECT_EQ(physics.hit_test(c.point), c.inside ? o : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxPlacement,
    ::testing::Values(BoxCase{"PlainInside", {1, 1, 1}, {1, 1, 1}, 0, {}, {0.45f, 0.45f}, true},
                      BoxCase{"PlainOutside", {1, 1, 1}, {1, 1, 1}, 0, {}, {0.55f, 0}, false},
                      BoxCase{"ParentScaleWidens", {3, 1, 1}, {1, 1, 1}, 0, {}, {1.4f, 0}, true},
                      BoxCase{"ParentScaleNotTaller", {3, 1, 1}, {1, 1, 1}, 0, {}, {0, 0.6f}, false},
                      BoxCase{"ParentAndOwnScaleMultiply", {2, 1, 1}, {2, 1, 1}, 0, {}, {1.9f, 0}, true},
                      BoxCase{"OffsetIsScaled", {2, 2, 1}, {1, 1, 1}, 0, {1, 0}, {2.9f, 0}, true},
                      BoxCase{"OffsetMovesTheBoxAway", {2, 2, 1}, {1, 1, 1}, 0, {1, 0}, {0.5f, 0}, false},
                      BoxCase{"MirroredScale", {-2, 1, 1}, {1, 1, 1}, 0, {0.5f, 0}, {-1.5f, 0}, true},
                      BoxCase{"RotatedReachesFurtherOnAxis", {1, 1, 1}, {1, 1, 1}, 45, {}, {0.65f, 0}, true},
                      BoxCase{"RotatedCornerIsOutside", {1, 1, 1}, {1, 1, 1}, 45, {}, {0.45f, 0.45f}, false},
                      BoxCase{"SquashedToNothing", {0, 1, 1}, {1, 1, 1}, 0, {}, {0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A parent growing at run time grows the child's fixture into its neighbour.
TEST_F(PhysicsTest, ParentScaleReachesTheFixture) {
  Object* parent = rt.spawn("parent");
  make("box", Kind::Kinematic, {0, 0, 0}, false, parent);
  make("wall", Kind::None, {1.9f, 0, 0});
  frames(1);
  EXPECT_EQ(take(), Lines{});
  parent->set_local_scale({3, 1, 1});  // the box now spans -1.5..1.5, the wall starts at 1.4
  frames(1);
  EXPECT_EQ(take(), (Lines{"box collision wall", "wall collision box"}));
  parent->set_local_scale({0, 1, 1});  // no area: no fixture, no contact, no crash
  frames(1);
  EXPECT_EQ(physics.fixture_count(), 1u);
  parent->set_local_scale({3, 1, 1});
  frames(1);
  EXPECT_EQ(take(), (Lines{"box collision wall", "wall collision box"}));
}

// ---- hit test order ----

struct Stacked {
  const char* name;
  bool renderer;
  int layer = 0;
  int order = 0;
  float z = 0;
  bool renderer_enabled = true;
};

struct OrderCase {
  const char* name;
  std::vector<Stacked> scene;  // in scene order, all over the same point
  Lines topmost_first;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class HitOrder : public PhysicsTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HitOrder, TopmostFirst) {
  for (const Stacked& s : GetParam().scene) {
    Object* o = make(s.name, Kind::None, {0, 0, s.z});
    if (!s.renderer) continue;
    auto* r = o->add_component<SpriteRenderer>();
    r->set_sorting_layer(s.layer);
    r->set_sorting_order(s.order);
    r->set_enabled(s.renderer_enabled);
  }
  Lines got;
  for (Object* o : physics.hit_test_all({0.1f, 0.1f})) got.push_back(o->name());
  EXPECT_EQ(got, GetParam().topmost_first);
  ASSERT_NE(physics.hit_test({0.1f, 0.1f}), nullptr);
  EXPECT_EQ(physics.hit_test({0.1f, 0.1f})->name(), GetParam().topmost_first.front());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, HitOrder,
    ::testing::Values(
        OrderCase{"RendererAboveNone", {{"P", false}, {"Q", true, -5}}, {"Q", "P"}},
        OrderCase{"DisabledRendererCountsAsNone", {{"P", true, 0, 0, 0, false}, {"Q", true, -5}}, {"Q", "P"}},
        OrderCase{"LayerBeatsOrder", {{"P", true, 1, 0}, {"Q", true, 0, 10}}, {"P", "Q"}},
        OrderCase{"OrderBeatsDepth", {{"P", true, 0, 2, 5}, {"Q", true, 0, 1, -5}}, {"P", "Q"}},
        OrderCase{"NearerWins", {{"P", true, 0, 0, -1}, {"Q", true, 0, 0, 1}}, {"P", "Q"}},
        OrderCase{"LaterInSceneWins", {{"P", true}, {"Q", true}, {"R", true}}, {"R", "Q", "P"}},
        OrderCase{"LaterInSceneWinsWithoutRenderers", {{"P", false}, {"Q", false}}, {"Q", "P"}},
        OrderCase{"AllRules", {{"P", false}, {"Q", true, 0, 0, 2}, {"R", true, 0, 0, 1}, {"S", true, 0, 3}, {"T", true, 2}},
                  {"T", "S", "R", "Q", "P"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two touch areas at the same height that overlap: each takes the presses nearer its own centre,
// whichever comes later in the scene; a higher one still takes the whole overlap.
TEST_F(PhysicsTest, OverlappingAreasAtTheSameHeightGoToTheNearerCentre) {
  Object* left = make("left", Kind::None, {0, 0, 0});
  Object* right = make("right", Kind::None, {0.6f, 0, 0});  // boxes 1 wide: they share 0.1..0.5
  struct Case {
    float x;
    Object* want;
  } const cases[] = {{0.25f, left}, {0.35f, right}, {-0.4f, left}, {1.0f, right}};
  for (const Case& c : cases) EXPECT_EQ(physics.hit_test({c.x, 0}), c.want) << c.x;
  // A point with both boxes' centres equally far goes to the later one, as stacked boxes do.
  EXPECT_EQ(physics.hit_test({0.3f, 0}), right);
  left->add_component<SpriteRenderer>()->set_sorting_order(1);
  EXPECT_EQ(physics.hit_test({0.45f, 0}), left);
}

TEST_F(PhysicsTest, HitTestSkipsWhatTakesNoPart) {
  Object* bottom = make("bottom", Kind::None, {0, 0, 0});
  Object* disabled = make("disabled", Kind::None, {0, 0, 0});
  disabled->get_component<BoxCollider2D>()->set_enabled(false);
  Object* parent = rt.spawn("hidden parent");
  make("under hidden", Kind::None, {0, 0, 0}, false, parent);
  parent->set_active(false);
  Object* doomed = make("doomed", Kind::None, {0, 0, 0});
  doomed->destroy();  // still in memory until the end of the frame, but gone for physics
  make("trigger", Kind::None, {0, 0, 0}, true);
  make("elsewhere", Kind::None, {5, 0, 0});

  Lines got;
  for (Object* o : physics.hit_test_all({0, 0})) got.push_back(o->name());
  EXPECT_EQ(got, (Lines{"trigger", "bottom"}));
  EXPECT_EQ(physics.hit_test({2.5f, 0}), nullptr);
  bottom->get_component<BoxCollider2D>()->set_enabled(false);
  rt.find("trigger")->set_active(false);
  EXPECT_EQ(physics.hit_test({0, 0}), nullptr);
}

// ---- scene data ----

// ---- slides: a body moved as a finger moves it touches everything on its way ----

struct SlideCase {
  const char* name;
  Vec2 start;                 // where the hand rests after a first step
  std::optional<Vec2> jump;   // a move through the transform before the slide
  std::vector<Vec2> slide;    // slide_to() in turn, all before one step
  std::optional<Vec2> after;  // a move through the transform after the slide (the finger lifts)
  Lines heard;                // what the hand hears in that step, in order
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class Slides : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

// Four 1x1 boxes without bodies, made in an order unlike any way across them: A (-3, 0), B (0, 0),
// C (3, 0) in a row, Up (0, 3) above B. The hand is a kinematic 0.5x0.5 trigger.
TEST_P(Slides, EveryBoxOnTheWayIsTouchedOnceInTheOrderPassed) {
  const SlideCase& c = GetParam();
  make("C", Kind::None, {3, 0, 0});
  make("Up", Kind::None, {0, 3, 0});
  make("B", Kind::None, {0, 0, 0});
  make("A", Kind::None, {-3, 0, 0});
  Object* hand = make("Hand", Kind::Kinematic, {c.start.x, c.start.y, 0}, true);
  hand->get_component<BoxCollider2D>()->size = {0.5f, 0.5f};
  frames(1);
  take();
  if (c.jump) hand->set_position({c.jump->x, c.jump->y, 0});
  for (Vec2 p : c.slide) hand->get_component<Rigidbody2D>()->slide_to(p);
  if (c.after) hand->set_position({c.after->x, c.after->y, 0});
  frames(1);
  auto hand_heard = [&] {
    Lines out;
    for (const std::string& line : take())
      if (line.rfind("Hand ", 0) == 0) out.push_back(line.substr(5));
    return out;
  };
  EXPECT_EQ(hand_heard(), c.heard);
  frames(1);
  EXPECT_EQ(hand_heard(), Lines{}) << "an entry is told once, also where the slide ended";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Slides,
    ::testing::Values(
        SlideCase{"AcrossTheRow", {-6, 0}, {}, {{6, 0}}, {}, {"trigger A", "trigger B", "trigger C"}},
        SlideCase{"BackTheOtherWay", {6, 0}, {}, {{-6, 0}}, {}, {"trigger C", "trigger B", "trigger A"}},
        // A bent way of several slides: over Up, not over B, which the straight line would cross.
        SlideCase{"BentOverTheTop", {-6, 0}, {}, {{-3, 0}, {0, 3}, {3, 0}, {6, 0}}, {},
                  {"trigger A", "trigger Up", "trigger C"}},
        SlideCase{"EndingOnABox", {-6, 0}, {}, {{0, 0}}, {}, {"trigger A", "trigger B"}},
        SlideCase{"AJumpTouchesOnlyWhereItLands", {-6, 0}, Vec2{6, 0}, {}, {}, {}},
        SlideCase{"ASlideBeginsWhereAJumpLanded", {-6, 0}, Vec2{0, 3}, {{3, 0}}, {}, {"trigger Up", "trigger C"}},
        SlideCase{"LiftedAfterTheSlide", {-6, 0}, {}, {{6, 0}}, Vec2{-6, 0}, {"trigger A", "trigger B", "trigger C"}},
        SlideCase{"StartingOnABoxTouchedAlready", {-3, 0}, {}, {{6, 0}}, {}, {"trigger B", "trigger C"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ASlideLeftFromAFrameWithoutAStepIsNotSweptLater) {
  make("B", Kind::None, {0, 0, 0});
  Object* hand = make("Hand", Kind::Kinematic, {-6, 0, 0}, true);
  frames(1);
  take();
  hand->set_active(false);  // the hand is put away with a slide pending
  hand->get_component<Rigidbody2D>()->slide_to({6, 0});
  frames(2);
  hand->set_active(true);
  hand->set_position({6, 3, 0});
  frames(1);
  EXPECT_EQ(take(), Lines{});
}

TEST(PhysicsData, FieldsLoadByTheirPublicNamesAndBadBodyTypesStopTheLoad) {
  register_physics_classes();
  test::TempAssets assets;
  SceneLibrary library{assets.files()};
  Runtime rt{3};
  rt.set_scene_source(&library);
  assets.write("scenes/Farm.json", R"({"objects": [
    {"name": "crate", "components": [
      {"type": "BoxCollider2D", "size": [2, 0.5], "offset": [0.25, -1], "isTrigger": true, "enabled": false},
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0}]},
    {"name": "plain", "components": [{"type": "BoxCollider2D"}, {"type": "Rigidbody2D"}]}]})");
  assets.write("scenes/Bad.json", R"({"objects": [
    {"name": "odd", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]}]})");

  ASSERT_EQ(rt.load_scene_now("Farm"), std::nullopt);
  auto* box = rt.find("crate")->get_component<BoxCollider2D>();
  auto* rb = rt.find("crate")->get_component<Rigidbody2D>();
  EXPECT_EQ(box->size, (Vec2{2, 0.5f}));
  EXPECT_EQ(box->offset, (Vec2{0.25f, -1}));
  EXPECT_TRUE(box->is_trigger);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(rb->body_type, BodyType::Kinematic);
  EXPECT_EQ(rb->gravity_scale, 0);
  auto* plain_box = rt.find("plain")->get_component<BoxCollider2D>();
  auto* plain_rb = rt.find("plain")->get_component<Rigidbody2D>();
  EXPECT_EQ(plain_box->size, (Vec2{1, 1}));
  EXPECT_FALSE(plain_box->is_trigger);
  EXPECT_EQ(plain_rb->body_type, BodyType::Dynamic);
  EXPECT_EQ(plain_rb->gravity_scale, 1);

  auto err = rt.load_scene_now("Bad");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("odd"), std::string::npos) << *err;
  EXPECT_NE(err->find("Rigidbody2D.bodyType"), std::string::npos) << *err;
  EXPECT_NE(err->find("Floating"), std::string::npos) << *err;
}

}  // namespace
}  // namespace tf
