// The drag, snap and screen-bounds behaviours on a small runtime of their own: a 1280x720 screen
// (until a test turns it), a camera at (0, 0, -10) showing 5 world units above and below its
// centre (72 pixels per unit), and a 2 x 1 unit sprite for the objects that need one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_module.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_module.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/behaviours/click_to_move.h"
#include "game/behaviours/drag_move.h"
#include "game/behaviours/lock_object_screen_boundery.h"
#include "game/behaviours/move_and_reset_position.h"
#include "game/behaviours/snap_scale_down.h"
#include "game/game_module.h"
#include "scripted_platform.h"
#include "temp_assets.h"

namespace tf {
namespace {

constexpr float kFrame = 1 / 60.f;

class DragBehavioursTest : public ::testing::Test {
 protected:
  // Described as in the game: the engine tells from their fields when most of them rest.
  static void SetUpTestSuite() { register_game_classes(); }
  DragBehavioursTest() {
    assets.write("sprites/T/bar.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 2 1"><rect width="2" height="1"/></svg>)");
    auto& render = install_render(rt, assets.files());
    screen = &render.screen();
    install_physics(rt);
    install_input(rt, platform);
    Object* cam = rt.spawn("Camera");
    cam->set_local_position({0, 0, -10});
    camera = cam->add_component<Camera>();
    camera->set_orthographic_size(5);
  }

  /// One frame with these pointer events (window pixels) and this frame time.
  void frame(std::vector<InputEvent> events = {}, float dt = kFrame) {
    platform.batches.push_back(std::move(events));
    rt.set_max_frame_time(1);
    rt.run_frame(dt);
  }
  /// One frame in which other code makes `change` (in the frame's delayed calls, as another
  /// script would: between two frames no script acts).
  void frame_changing(const Component& owner, std::function<void()> change) {
    rt.timers().after(owner, 0, std::move(change));
    frame();
  }
  /// Window pixel (top-left origin) of a world point on the 1280x720 screen.
  static Vec2 px(Vec2 world) { return {640 + world.x * 72, 360 - world.y * 72}; }
  /// A touchable object with a 2 x 2 box at a world point.
  Object* touchable(const std::string& name, Vec3 at, Object* parent = nullptr) {
    Object* o = rt.spawn(name, parent);
    o->set_local_position(at);
    o->add_component<BoxCollider2D>()->size = {2, 2};
    return o;
  }
  Object* with_bar_sprite(const std::string& name, Vec3 at) {
    Object* o = rt.spawn(name);
    o->set_local_position(at);
    o->add_component<SpriteRenderer>()->set_sprite(rt.service<SpriteLibrary>()->find("T/bar"));
    return o;
  }

  test::TempAssets assets;
  test::ScriptedPlatform platform;
  Runtime rt{5};
  Screen* screen = nullptr;
  Camera* camera = nullptr;
};

void expect_near(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

TEST_F(DragBehavioursTest, DragMoveKeepsTheGrabbedPointUnderTheFingerAndTheDepth) {
  struct Case {
    const char* what;
    Vec3 start;  // world
    Vec2 grab;   // world point pressed
    Vec2 to;     // world point the finger ends on
    Vec3 want;
  };
  const Case cases[] = {
      {"grabbed at its centre", {0, 0, 0}, {0, 0}, {3, -2}, {3, -2, 0}},
      {"grabbed off-centre", {1, 1, 0}, {1.8f, 0.4f}, {-2, 3}, {-2.8f, 3.6f, 0}},
      {"behind other things (z 4)", {-2, 0, 4}, {-1.5f, 0.5f}, {2, 2}, {1.5f, 1.5f, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* o = touchable(c.what, c.start);
    o->add_component<DragMove>();
    frame();
    frame({PointerPressed{-1, px(c.grab)}});
    for (int i = 1; i <= 5; ++i) {
      const Vec2 at = c.grab + (c.to - c.grab) * (i / 5.f);
      frame({PointerMoved{-1, px(at)}});
    }
    frame();  // held still: no drift
    expect_near(o->position(), c.want, "while held");
    frame({PointerReleased{-1, px(c.to)}});
    frame({PointerMoved{-1, px({0, 0})}});  // hovering after the release moves nothing
    expect_near(o->position(), c.want, "after the release");
    o->destroy();
    frame();
  }
}

TEST_F(DragBehavioursTest, MoveAndResetPositionReturnsAMovedObjectAndGivesTheRestSizeAtTheOrigin) {
  enum class Do { Drag, HoldThenPlaceAtOrigin, PressInPlace };
  struct Case {
    const char* what;
    Vec3 start;  // local, under a parent at (2, 1)
    Do action;
    Vec3 want_after_release;
    bool moved_after_release;
  };
  const Vec3 rest{1.5f, 1.5f, 1.5f};
  const Case cases[] = {
      {"dragged away from the origin", {0, 0, 0}, Do::Drag, {0, 0, 0}, false},
      {"released exactly at the origin", {0, 0, 0}, Do::PressInPlace, {0, 0, 0}, false},
      {"put at the origin by other code while held", {0, 0, 0}, Do::HoldThenPlaceAtOrigin, {0, 0, 0}, false},
      {"starting away from the origin", {1, -1, 0}, Do::PressInPlace, {1, -1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* parent = rt.spawn("Slot");
    parent->set_local_position({2, 1, 0});
    Object* o = touchable("Piece", c.start, parent);
    o->set_local_scale(rest);
    auto* reset = o->add_component<MoveAndResetPosition>();
    o->add_component<DragMove>();
    frame();
    EXPECT_EQ(reset->hasMoved, c.start.x != 0 || c.start.y != 0) << "the first frame";
    const Vec2 at = o->position().xy();
    frame({PointerPressed{-1, px(at)}});
    if (c.action == Do::Drag) {
      frame({PointerMoved{-1, px(at + Vec2{3, -2})}});
      frame();
      EXPECT_TRUE(reset->hasMoved);
      o->set_local_scale({9, 9, 9});  // another script's size lasts while the object is away
      frame();
      expect_near(o->local_scale(), {9, 9, 9}, "away from the origin");
    }
    if (c.action == Do::HoldThenPlaceAtOrigin) {
      o->get_component<DragMove>()->set_enabled(false);
      frame({PointerMoved{-1, px(at + Vec2{1, 1})}});
      o->set_local_scale({9, 9, 9});
      o->set_local_position({0, 0, 0});
      frame();
      expect_near(o->local_scale(), rest, "the rest size at once, still held");
    }
    frame({PointerReleased{-1, px(o->position().xy())}});
    expect_near(o->local_position(), c.want_after_release, "released");
    frame();
    EXPECT_EQ(reset->hasMoved, c.moved_after_release);
    if (!c.moved_after_release) expect_near(o->local_scale(), rest, "the rest size on the next frame");
    EXPECT_FLOAT_EQ(reset->GetDistance(), 0);
    parent->destroy();
    frame();
  }
}

TEST_F(DragBehavioursTest, SnapScaleDownHoldsHalfTheStartSizeFlatWhileSnappedAndRestoresNothing) {
  Object* o = rt.spawn("Snap");
  o->set_local_scale({2, 4, 1});
  auto* snap = o->add_component<SnapScaleDown>();
  frame();
  expect_near(o->local_scale(), {2, 4, 1}, "not snapped");
  snap->CheckSnapped(true);
  frame();
  expect_near(o->local_scale(), {1, 2, 0}, "snapped");
  o->set_local_scale({7, 7, 7});
  frame();
  expect_near(o->local_scale(), {1, 2, 0}, "another size lasts one update at most");
  snap->CheckSnapped(false);
  o->set_local_scale({3, 3, 3});
  frame();
  expect_near(o->local_scale(), {3, 3, 3}, "unsnapped: the last size stays");
}

TEST_F(DragBehavioursTest, ClickToMoveGlidesTowardsTheHeldPointAndOnAfterTheRelease) {
  struct Case {
    const char* what;
    Vec3 start;
    float dt;
    Vec3 want_after_one_frame;
  };
  // Target (4, 2): the finger is held there, away from the object.
  const Case cases[] = {
      {"a short frame covers 1.6 x dt of the way", {0, 0, 0}, 0.25f, {1.6f, 0.8f, 0}},
      {"a frame of 0.625 s lands on the target", {0, 0, 0}, 0.625f, {4, 2, 0}},
      {"a longer frame lands there too", {-3, 1, 0}, 0.9f, {4, 2, 0}},
      {"z glides towards 0 as well", {0, 0, 5}, 0.25f, {1.6f, 0.8f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* o = rt.spawn("Glider");
    o->set_local_position(c.start);
    o->add_component<ClickToMove>();
    frame({}, 0);  // its start: the target is where it stands
    expect_near(o->position(), c.start, "no touch yet: it stays");
    frame({PointerPressed{-1, px({4, 2})}}, c.dt);
    expect_near(o->position(), c.want_after_one_frame, "one frame held");
    o->destroy();
    frame({PointerReleased{-1, px({4, 2})}}, 0);
  }
  // After the release the glide goes on to the last point held.
  Object* o = rt.spawn("Glider");
  o->add_component<ClickToMove>();
  frame();
  frame({PointerPressed{-1, px({-6, -3})}});
  frame({PointerReleased{-1, px({-6, -3})}});
  for (int i = 0; i < 600; ++i) frame();
  expect_near(o->position(), {-6, -3, 0}, "arrived after the release");
}

TEST_F(DragBehavioursTest, ScreenLockKeepsTheSpriteOnTheVisibleScreenAtEveryShape) {
  // The sprite is 2 x 1 units: its centre keeps 1 unit from the sides, 0.5 from top and bottom.
  struct Shape {
    const char* what;
    int width, height;
    float half_width;  // of the visible rectangle, units (the half height is always 5)
  };
  const Shape shapes[] = {{"16:9", 1280, 720, 80 / 9.f}, {"4:3", 1024, 768, 20 / 3.f}, {"3:4", 768, 1024, 3.75f}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    screen->set_size(s.width, s.height);
    const float xmax = s.half_width - 1, ymax = 4.5f;
    struct Case {
      Vec3 at, want;
    };
    const Case cases[] = {
        {{0.5f, -1, 3}, {0.5f, -1, 3}},            // inside: untouched
        {{100, 0, 2}, {xmax, 0, 2}},               // right: z stays
        {{-100, 0, 0}, {-xmax, 0, 0}},             // left
        {{0, 40, 0}, {0, ymax, 0}},                // top
        {{-100, -40, -1}, {-xmax, -ymax, -1}},     // bottom-left corner
    };
    for (const Case& c : cases) {
      Object* o = with_bar_sprite("Locked", c.at);
      o->add_component<LockObjectScreenBoundery>();
      frame();
      expect_near(o->position(), c.want, "from (" + std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + ")");
      o->destroy();
      frame();
    }
  }
  // An object wider than the screen stays centred across; a turned screen is followed.
  screen->set_size(1280, 720);
  Object* wide = with_bar_sprite("Wide", {0, 0, 0});
  wide->set_local_scale({10, 1, 1});  // 20 units across
  wide->add_component<LockObjectScreenBoundery>();
  frame();
  wide->set_position({5, 2, 0});
  frame();
  expect_near(wide->position(), {0, 2, 0}, "wider than the screen");
  Object* kept = with_bar_sprite("Kept", {7, 0, 0});
  kept->add_component<LockObjectScreenBoundery>();
  frame();
  expect_near(kept->position(), {7, 0, 0}, "inside at 16:9");
  screen->set_size(768, 1024);
  frame();
  expect_near(kept->position(), {2.75f, 0, 0}, "pushed in when the screen turns to 3:4");
}

// A behaviour that says it is quiet lets a still window sleep: its next frame must then leave its
// object as it is. Each one is driven through moving and resting stretches, checked at every frame.
TEST_F(DragBehavioursTest, EachBehaviourIsQuietExactlyWhenItsNextFrameMovesNothing) {
  struct Pose {
    Vec3 position, scale;
    bool operator==(const Pose&) const = default;
  };
  auto pose = [](const Object& o) { return Pose{o.position(), o.local_scale()}; };
  int quiet_frames = 0, busy_frames = 0;
  // One frame with these events. A quiet component's object must not move or change size in a
  // frame without input (input wakes a resting window by itself).
  auto step = [&](Component& c, std::vector<InputEvent> events = {}) {
    const bool quiet = c.quiet() && events.empty();
    const Pose before = pose(c.object());
    frame(std::move(events));
    if (quiet) {
      ++quiet_frames;
      EXPECT_TRUE(pose(c.object()) == before) << "said quiet, then moved, in frame " << rt.frame_count();
    } else if (events.empty()) {
      ++busy_frames;
    }
  };
  auto steps = [&](Component& c, int n) {
    for (int i = 0; i < n; ++i) step(c);
  };

  {
    SCOPED_TRACE("ClickToMove: a glide to the point held, on after the release, to its end");
    auto* glide = rt.spawn("Glider")->add_component<ClickToMove>();
    frame();
    steps(*glide, 10);
    step(*glide, {PointerPressed{-1, px({-6, -3})}});
    steps(*glide, 3);
    step(*glide, {PointerReleased{-1, px({-6, -3})}});
    EXPECT_FALSE(glide->quiet()) << "still gliding";
    steps(*glide, 1500);
    EXPECT_TRUE(glide->quiet()) << "the glide has come to its end";
    glide->object().destroy();
    frame();
  }
  {
    SCOPED_TRACE("SnapScaleDown: snapped, a size set by other code, unsnapped");
    Object* o = rt.spawn("Snap");
    o->set_local_scale({2, 4, 1});
    auto* snap = o->add_component<SnapScaleDown>();
    frame();
    steps(*snap, 3);
    frame_changing(*snap, [snap] { snap->CheckSnapped(true); });
    steps(*snap, 3);
    frame_changing(*snap, [o] { o->set_local_scale({7, 7, 7}); });
    EXPECT_FALSE(snap->quiet());
    steps(*snap, 3);
    EXPECT_TRUE(snap->quiet());
    frame_changing(*snap, [snap, o] {
      snap->CheckSnapped(false);
      o->set_local_scale({3, 3, 3});
    });
    steps(*snap, 3);
    o->destroy();
    frame();
  }
  {
    SCOPED_TRACE("LockObjectScreenBoundery: put off the screen, then the screen turns");
    Object* o = with_bar_sprite("Locked", {7, 0, 0});
    auto* lock = o->add_component<LockObjectScreenBoundery>();
    frame();
    steps(*lock, 3);
    EXPECT_TRUE(lock->quiet());
    o->set_position({100, 40, 0});
    steps(*lock, 3);
    screen->set_size(768, 1024);
    EXPECT_FALSE(lock->quiet()) << "the screen turned";
    steps(*lock, 3);
    EXPECT_TRUE(lock->quiet());
    screen->set_size(1280, 720);
    o->destroy();
    frame();
  }
  {
    SCOPED_TRACE("MoveAndResetPosition: moved away by other code and put back");
    Object* parent = rt.spawn("Parent");
    Object* o = touchable("Piece", {0, 0, 0}, parent);
    o->set_local_scale({1.5f, 1.5f, 1.5f});
    auto* reset = o->add_component<MoveAndResetPosition>();
    frame();
    steps(*reset, 3);
    EXPECT_TRUE(reset->quiet());
    frame_changing(*reset, [o] {
      o->set_local_position({1, 1, 0});
      o->set_local_scale({2, 2, 2});
    });
    steps(*reset, 3);
    frame_changing(*reset, [o] { o->set_local_position({0, 0, 0}); });
    EXPECT_FALSE(reset->quiet()) << "at the origin again: the rest size is due";
    steps(*reset, 3);
    EXPECT_TRUE(reset->quiet());
    parent->destroy();
    frame();
  }
  EXPECT_GT(quiet_frames, 100);
  EXPECT_GT(busy_frames, 10);
}

}  // namespace
}  // namespace tf
