// The movers on a bare runtime: ConstantMove's speed at several frame rates and its loop at the
// threshold and past the end; MoveToLocation's glide share, its life from trigger entries, its
// reset and its disappearance on touching the target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_module.h"
#include "game/behaviours/constant_move.h"
#include "game/behaviours/move_to_location.h"

namespace tf {
namespace {

// Steps two movement components through a bare runtime, frame by frame, and compares positions and
// flags with hand-worked values. MoversTest holds the runtime and physics; MoveToLocationTest adds
// a target box and a crop that glides towards it. Set-up order matters: a ConstantMove gets its
// markers after it is added but before the first frame, while the crop's target must be set before
// the crop is awakened.
class MoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_physics_classes();
    physics.set_gravity({0, 0});
  }
  // The y of 100 is far from where the movers run, so a mover that copied more than x from a
  // marker would fail the y checks.
  Object* marker(const std::string& name, float x) {
    Object* o = rt.spawn(name);
    o->set_local_position({x, 100, 0});  // only the x of a marker counts
    return o;
  }
  /// A ConstantMove at `pos` between markers at start_x and end_x.
  ConstantMove* constant_move(Vec3 pos, float start_x, float end_x, int threshold, Vec3 scale = {1, 1, 1}) {
    Object* start = marker("Start", start_x);
    Object* end = marker("End", end_x);
    Object* o = rt.spawn("Cloud");
    o->set_local_position(pos);
    o->set_local_scale(scale);
    auto* m = o->add_component<ConstantMove>();
    m->_startPositionPoint = start->ref();
    m->_endPositionPoint = end->ref();
    m->resetStartPositionAtDistance = threshold;
    return m;
  }
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) rt.run_frame(dt);
  }

  // Must stay declared before physics, whose initialiser uses it.
  Runtime rt{5};
  PhysicsSystem& physics = install_physics(rt);
};

// ---- ConstantMove ----

TEST_F(MoversTest, ConstantMoveCoversHalfAUnitPerSecondWhateverTheFrameRateOrScale) {
  struct Case {
    float dt;
    int frames;
    Vec3 scale;
  };
  // Each row adds up to one second, such as 144 frames of 1/144 s, so x goes from 2 to 1.5. Scales
  // of 70 and -70 would expose a step stretched or mirrored by the object's scale.
  const Case cases[] = {{1 / 30.f, 30, {1, 1, 1}}, {1 / 60.f, 60, {1, 1, 1}}, {1 / 144.f, 144, {1, 1, 1}},
                        {1 / 60.f, 60, {70, 70, 1}}, {1 / 60.f, 60, {-70, 70, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("dt " + std::to_string(c.dt) + ", scale x " + std::to_string(c.scale.x));
    ConstantMove* m = constant_move({2, 1, 0}, 10, -10, 0, c.scale);
    frames(c.frames, c.dt);
    EXPECT_NEAR(m->object().local_position().x, 1.5f, 1e-3);
    EXPECT_FLOAT_EQ(m->object().local_position().y, 1);
    m->object().destroy();
  }
}

TEST_F(MoversTest, ConstantMoveGoesBackToTheStartAtTheThresholdOrOncePastTheEnd) {
  struct Case {
    const char* what;
    float x, end_x;
    int threshold;
    float speed;
    float expected_x;  // after one frame of 0.1 s
  };
  // At speed 0.5 the step is 0.05. From 3.06 it leaves 3.01, still more than 3 from the end; from
  // 3.05 it leaves 3, which already counts as reached. At speed 50 the step is 5, so 4 becomes -1,
  // past the end at 0.
  const Case cases[] = {
      {"just above the threshold", 3.06f, 0, 3, 0.5f, 3.01f},
      {"reaching the threshold", 3.05f, 0, 3, 0.5f, 10},
      {"inside the threshold", 1, 0, 3, 0.5f, 10},
      {"threshold 0, stepping past the end", 0.02f, 0, 0, 0.5f, 10},
      {"a step that jumps over the threshold", 4, 0, 1, 50, 10},
      {"end to the right of the start: it never loops", 5, 20, 0, 0.5f, 4.95f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConstantMove* m = constant_move({c.x, 2, 0.5f}, 10, c.end_x, c.threshold);
    m->_speed = c.speed;
    frames(1, 0.1f);
    const Vec3 p = m->object().local_position();
    EXPECT_NEAR(p.x, c.expected_x, 1e-4);
    EXPECT_FLOAT_EQ(p.y, 2) << "the start keeps the object's own y and z";
    EXPECT_FLOAT_EQ(p.z, 0.5f);
    m->object().destroy();
    // Gives the runtime a frame after the destroy, with no time for movement, before the next case
    // spawns its objects.
    frames(1, 0);
  }
}

TEST_F(MoversTest, ResetStartPositionRestoresTheStartButLeavesTheObjectWhereItIs) {
  ConstantMove* m = constant_move({5, 0, 0}, 10, -10, 0);
  frames(1, 0.1f);
  m->SetStartPosition({7, 7, 7});
  const Vec3 here = m->object().local_position();
  m->ResetStartPosition();
  // x comes from the start marker, y and z from the object itself; the 7s set by hand are gone.
  EXPECT_EQ(m->GetStartPosition(), (Vec3{10, 0, 0}));
  EXPECT_EQ(m->object().local_position(), here);
}

// ---- MoveToLocation ----

class MoveToLocationTest : public MoversTest {
 protected:
  void SetUp() override {
    MoversTest::SetUp();
    box = rt.spawn("Box");
    box->set_local_position({10, 4, 0});
    // A solid box inside a wider trigger area, both on the target.
    box->add_component<BoxCollider2D>()->size = {1, 1};
    auto* area = box->add_component<BoxCollider2D>();
    area->size = {4, 4};
    area->is_trigger = true;
    // Created detached, then attached and awakened last: the mover looks for its target as it
    // wakes and would otherwise log that it has none.
    crop = rt.create_object("Crop");
    crop->set_local_position({0, 0, 0.5f});
    crop->add_component<BoxCollider2D>();
    crop->add_component<Rigidbody2D>()->body_type = BodyType::Kinematic;
    mover = crop->add_component<MoveToLocation>();
    mover->_moveTo = box->ref();
    rt.attach(*crop);
    rt.awaken(*crop);
  }
  Vec3 at() const { return crop->local_position(); }
  // The zero-time frame lets physics report entries and touches at p, while a glide that is
  // allowed covers a share of 0 and leaves the crop there.
  void place(Vec3 p) {
    crop->set_local_position(p);
    frames(1, 0);
  }
  Object* box = nullptr;
  Object* crop = nullptr;
  MoveToLocation* mover = nullptr;
};

TEST_F(MoveToLocationTest, GlidesTheFrameTimeShareOfTheRemainingWayOnceAllowed) {
  EXPECT_EQ(mover->GetEndPosition(), (Vec2{10, 4})) << "the target's place on creation";
  frames(5, 0.1f);
  EXPECT_EQ(at(), (Vec3{0, 0, 0.5f})) << "not allowed yet";
  mover->CanMove(true);
  // A share of 0.1 of the way from (0, 0, 0.5) to (10, 4, 0) gives (1, 0.4, 0.45). The share
  // applies to what remains, so two frames of 0.05 would reach only x 0.975.
  frames(1, 0.1f);
  EXPECT_NEAR(at().x, 1, 1e-5);
  EXPECT_NEAR(at().y, 0.4f, 1e-5);
  EXPECT_NEAR(at().z, 0.45f, 1e-5) << "the glide heads for z 0";
  frames(1, 0.05f);
  EXPECT_NEAR(at().x, 1 + 9 * 0.05f, 1e-5);
  EXPECT_NEAR(at().y, 0.4f + 3.6f * 0.05f, 1e-5);
  mover->CanMove(false);
  const Vec3 stopped = at();
  frames(3, 0.1f);
  EXPECT_EQ(at(), stopped);
}

TEST_F(MoveToLocationTest, EachEntryIntoTheTargetsTriggerAreaCostsOneLife) {
  Object* other = rt.spawn("Fence");  // a trigger area of something else counts nothing
  other->set_local_position({-10, 0, 0});
  other->add_component<BoxCollider2D>()->is_trigger = true;
  place({-10, 0, 0});
  EXPECT_EQ(mover->GetLife(), 1);
  // Life goes below zero without hiding the crop. Each round first moves it out of the area,
  // because only a new entry counts.
  for (int expected : {0, -1}) {
    place({0, 0, 0});
    // The area spans x 8 to 12 and the solid box 9.5 to 10.5, so the crop's own collider must
    // reach over the edge at 8 but not as far as 9.5.
    place({7.8f, 4, 0});  // in the area, clear of the solid box
    EXPECT_EQ(mover->GetLife(), expected);
    EXPECT_TRUE(crop->active_self());
  }
  mover->ResetLife();
  EXPECT_EQ(mover->GetLife(), 1);
}

TEST_F(MoveToLocationTest, TouchingTheTargetHidesItButTouchingAnotherBodyDoesNot) {
  Object* wall = rt.spawn("Wall");
  wall->set_local_position({-10, 0, 0});
  wall->add_component<BoxCollider2D>();
  mover->CanMove(true);
  place({-10, 0, 0});
  EXPECT_TRUE(crop->active_self());
  place({10, 4, 0});
  EXPECT_FALSE(crop->active_self());
  EXPECT_TRUE(mover->_canMove) << "the touch leaves the glide flag as it was";
  EXPECT_TRUE(rt.log().contains("Fruit collided with box:Box"));
  EXPECT_TRUE(rt.log().contains("MoveTo NameBox"));
}

TEST_F(MoveToLocationTest, DeactivateObjectHidesItAtItsStartReadyForTheNextUse) {
  mover->CanMove(true);
  // Ten shares of 0.1 bring x to about 6.5, well away from the start and short of the trigger
  // area.
  frames(10, 0.1f);
  mover->DeactivateObject();
  EXPECT_FALSE(crop->active_self());
  EXPECT_EQ(at(), (Vec3{0, 0, 0.5f}));
  EXPECT_FALSE(mover->_canMove);
  crop->set_active(true);
  frames(3, 0.1f);
  EXPECT_EQ(at(), (Vec3{0, 0, 0.5f})) << "shown again, it rests until allowed";
}

TEST_F(MoversTest, MoveToLocationWithoutATargetSaysSoAndStaysPut) {
  Object* o = rt.spawn("Lonely");
  o->set_local_position({3, 3, 0});
  auto* m = o->add_component<MoveToLocation>();
  // Adding the component to a spawned object wakes it at once, so the message is there before any
  // frame runs.
  EXPECT_TRUE(rt.log().contains("no target"));
  m->CanMove(true);
  frames(5, 0.1f);
  EXPECT_EQ(o->local_position(), (Vec3{3, 3, 0}));
}

}  // namespace
}  // namespace tf
