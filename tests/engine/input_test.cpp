// The pointer as scripts see it (one transition per frame, the last finger takes over, bottom-left
// pixels), the keys and window events, and the per-object press/drag/release/tap handlers found by
// hit test.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/render/render_module.h"
#include "scripted_platform.h"
#include "temp_assets.h"

namespace tf {
namespace {

using test::QuietAudio;
using test::ScriptedPlatform;

std::vector<std::string>* g_calls = nullptr;

class PointerRecorder : public Component, public PointerHandler {
 public:
  void on_pointer_down(const PointerEvent& e) override { record("down", e); }
  void on_pointer_drag(const PointerEvent& e) override { record("drag", e); }
  void on_pointer_up(const PointerEvent& e) override { record("up", e); }
  void on_pointer_tap(const PointerEvent& e) override { record("tap", e); }

  std::vector<PointerEvent> events;

 private:
  void record(const char* what, const PointerEvent& e) {
    events.push_back(e);
    if (g_calls) g_calls->push_back(object().name() + "." + what);
  }
};

// 1280x720 screen, camera at (0, 0, -10) with size 5: 72 pixels per world unit, world (0, 0) at
// screen pixel (640, 360). Events are written in window pixels (top-left, y down).
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    register_render_classes();
    register_physics_classes();
    install_render(rt, assets.files());
    install_physics(rt);
    input = &install_input(rt, platform).input();
    Object* cam = rt.spawn("Camera");
    cam->set_local_position({0, 0, -10});
    cam->add_component<Camera>()->set_orthographic_size(5);
    g_calls = &calls;
  }
  ~InputTest() override { g_calls = nullptr; }

  void frame(std::vector<InputEvent> events = {}) {
    platform.batches.push_back(std::move(events));
    rt.run_frame(1 / 60.f);
  }
  // A touchable 2x2 box centred on a world point.
  Object* box(const std::string& name, Vec2 at) {
    Object* o = rt.spawn(name);
    o->set_local_position({at.x, at.y, 0});
    o->add_component<BoxCollider2D>()->size = {2, 2};
    o->add_component<PointerRecorder>();
    return o;
  }
  // Window pixel of a world point.
  static Vec2 px(Vec2 world) { return {640 + world.x * 72, 360 - world.y * 72}; }

  std::string state() const {
    std::string s;
    s += input->pointer_held() ? "H" : "-";
    s += input->pointer_pressed() ? "P" : "-";
    s += input->pointer_released() ? "R" : "-";
    s += input->pointer_cancelled() ? "C" : "-";
    return s;
  }

  test::TempAssets assets;
  ScriptedPlatform platform;
  Runtime rt{3};
  Input* input = nullptr;
  std::vector<std::string> calls;
};

TEST_F(InputTest, OneTransitionPerFrameSoAQuickTapGivesAPressedAndAReleasedFrame) {
  struct Step {
    std::vector<InputEvent> events;
    const char* state;
    std::vector<Vec2> path;  // bottom-left pixels passed in the frame; the last is the position
    Vec2 position;
  };
  const Step steps[] = {
      {{PointerMoved{-1, {10, 700}}}, "----", {}, {10, 20}},  // a hovering mouse moves the pointer
      {{PointerPressed{-1, {100, 20}}, PointerMoved{-1, {110, 30}}, PointerMoved{-1, {120, 40}},
        PointerReleased{-1, {130, 50}}, PointerPressed{-1, {200, 200}}, PointerReleased{-1, {210, 210}}},
       "HP--", {{100, 700}}, {100, 700}},  // the press frame sees where the finger went down
      {{}, "--R-", {{110, 690}, {120, 680}, {130, 670}}, {130, 670}},  // the moves, then the release
      {{}, "HP--", {{200, 520}}, {200, 520}},  // then the second tap's press
      {{}, "--R-", {{210, 510}}, {210, 510}},
      {{}, "----", {}, {210, 510}},
      // A held finger that moves twice in one poll passes both points in one frame.
      {{PointerPressed{7, {0, 0}}}, "HP--", {{0, 720}}, {0, 720}},
      {{PointerMoved{7, {5, 0}}, PointerMoved{7, {5, 5}}}, "H---", {{5, 720}, {5, 715}}, {5, 715}},
      {{}, "H---", {}, {5, 715}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    frame(steps[i].events);
    EXPECT_EQ(state(), steps[i].state) << "frame " << i;
    EXPECT_FLOAT_EQ(input->pointer_position().x, steps[i].position.x) << "frame " << i;
    EXPECT_FLOAT_EQ(input->pointer_position().y, steps[i].position.y) << "frame " << i;
    const std::vector<Vec2>& path = input->pointer_path();
    ASSERT_EQ(path.size(), steps[i].path.size()) << "frame " << i;
    for (size_t k = 0; k < path.size(); ++k) {
      EXPECT_FLOAT_EQ(path[k].x, steps[i].path[k].x) << "frame " << i << " point " << k;
      EXPECT_FLOAT_EQ(path[k].y, steps[i].path[k].y) << "frame " << i << " point " << k;
    }
  }
  EXPECT_EQ(input->pending_events(), 0u);
}

TEST_F(InputTest, TheFingerThatTouchedLastTakesThePointerOver) {
  frame({PointerPressed{1, {100, 100}}});
  EXPECT_EQ(state(), "HP--");
  frame({PointerPressed{2, {500, 500}}});
  EXPECT_EQ(state(), "HP-C");  // finger 1's press is cancelled in the frame finger 2 presses
  EXPECT_EQ(input->pointer_finger(), 2);
  frame({PointerMoved{1, {0, 0}}, PointerReleased{1, {0, 0}}, PointerMoved{2, {520, 500}}});
  EXPECT_EQ(state(), "H---");  // the old finger's move and release are ignored
  EXPECT_FLOAT_EQ(input->pointer_position().x, 520);
  frame({PointerReleased{2, {530, 500}}});
  EXPECT_EQ(state(), "--R-");
  // A release that follows a takeover in the same poll still waits for its own frame.
  frame({PointerPressed{3, {10, 10}}, PointerPressed{4, {20, 20}}, PointerReleased{4, {20, 20}}});
  EXPECT_EQ(state(), "HP--");
  frame();
  EXPECT_EQ(state(), "HP-C");
  frame();
  EXPECT_EQ(state(), "--R-");
}

TEST_F(InputTest, KeysResizesBackgroundAndQuit) {
  frame({BackKeyPressed{}, BackKeyPressed{}});
  EXPECT_TRUE(input->back_pressed());
  frame();
  EXPECT_TRUE(input->back_pressed());  // the second press gets its own frame
  frame();
  EXPECT_FALSE(input->back_pressed());

  // A resize applies in order: the press after it converts with the new height.
  frame({ScreenResized{800, 1000}, PointerPressed{-1, {10, 100}}});
  EXPECT_EQ(rt.service<Screen>()->width(), 800);
  EXPECT_FLOAT_EQ(input->pointer_position().y, 900);

  // Going into the background cancels the held press and pauses the sound; coming back resumes.
  frame({AppBackgrounded{true}});
  EXPECT_EQ(state(), "---C");
  EXPECT_TRUE(input->in_background());
  frame({PointerReleased{-1, {10, 100}}, AppBackgrounded{false}});
  EXPECT_EQ(state(), "----");  // the release of the cancelled press is ignored
  EXPECT_FALSE(input->in_background());
  EXPECT_EQ(platform.audio_device.paused_calls, (std::vector<bool>{true, false}));

  EXPECT_FALSE(rt.quit_requested());
  frame({QuitRequested{}});
  EXPECT_TRUE(rt.quit_requested());
}

TEST_F(InputTest, InjectedEventsQueueBehindPolledOnes) {
  // Injected before the frame, the stray release is handled first (and ignored: nothing is held),
  // then the polled press.
  input->inject(PointerReleased{-1, {5, 5}});
  frame({PointerPressed{-1, {1, 1}}});
  EXPECT_EQ(state(), "HP--");
  input->inject(PointerReleased{-1, {7, 7}});
  frame();
  EXPECT_EQ(state(), "--R-");
  EXPECT_FLOAT_EQ(input->pointer_position().y, 713);
}

TEST_F(InputTest, HandlersHearPressDragReleaseAndTapOnTheObjectPressed) {
  box("A", {0, 0});
  box("B", {4, 0});
  struct Case {
    const char* what;
    std::vector<std::vector<InputEvent>> frames;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"tap",
       {{PointerPressed{-1, px({0, 0})}}, {}, {PointerMoved{-1, px({0.5f, 0})}}, {PointerReleased{-1, px({0.5f, 0})}}},
       {"A.down", "A.drag", "A.drag", "A.up", "A.tap"}},
      {"released elsewhere: up but no tap, nothing for the object under the release",
       {{PointerPressed{-1, px({0, 0})}}, {PointerMoved{-1, px({4, 0})}}, {PointerReleased{-1, px({4, 0})}}},
       {"A.down", "A.drag", "A.up"}},
      {"press on empty space, release on an object",
       {{PointerPressed{-1, px({-4, 0})}}, {PointerReleased{-1, px({0, 0})}}},
       {}},
      {"press and release in one poll still tap",
       {{PointerPressed{-1, px({4, 0})}, PointerReleased{-1, px({4, 0})}}, {}},
       {"B.down", "B.up", "B.tap"}},
      {"a second finger takes over: the first press ends without a tap",
       {{PointerPressed{1, px({0, 0})}}, {PointerPressed{2, px({4, 0})}}, {PointerReleased{1, px({0, 0})}},
        {PointerReleased{2, px({4, 0})}}},
       {"A.down", "A.up", "B.down", "B.drag", "B.up", "B.tap"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    for (const auto& events : c.frames) frame(events);
    frame();
    EXPECT_EQ(calls, c.calls) << c.what;
  }
}

TEST_F(InputTest, OnlyActiveEnabledHandlersHearAndAHiddenObjectIsNotHit) {
  Object* a = box("A", {0, 0});
  Object* b = box("B", {4, 0});
  a->get_component<PointerRecorder>()->set_enabled(false);
  frame({PointerPressed{-1, px({0, 0})}, PointerReleased{-1, px({0, 0})}});
  frame();
  b->set_active(false);
  frame({PointerPressed{-1, px({4, 0})}, PointerReleased{-1, px({4, 0})}});
  frame();
  EXPECT_TRUE(calls.empty());
  // A press whose object is hidden before the release: the release reaches nobody.
  b->set_active(true);
  frame({PointerPressed{-1, px({4, 0})}});
  b->set_active(false);
  frame({PointerReleased{-1, px({4, 0})}});
  EXPECT_EQ(calls, (std::vector<std::string>{"B.down"}));
}

TEST_F(InputTest, HandlersGetScreenAndWorldPositionsAtTheObjectsDepthAndTheMovementSinceTheLastFrame) {
  // A camera off the origin and an object in front of it at z 3, so depth and offsets all show.
  Object* cam = rt.find("Camera");
  cam->set_local_position({1, 2, -10});
  Object* a = box("A", {1, 2});
  a->set_local_position({1, 2, 3});
  auto* rec = a->get_component<PointerRecorder>();
  // Window pixels of world points for this camera (72 px per unit, camera at screen centre).
  auto at = [](Vec2 w) { return Vec2{640 + (w.x - 1) * 72, 360 - (w.y - 2) * 72}; };
  frame({PointerPressed{-1, at({1.5f, 2})}});
  frame();                                       // held, not moved: still a drag
  frame({PointerMoved{-1, at({2, 1.5f})}});      // moved by (+0.5, -0.5) world units
  frame({PointerReleased{-1, at({2, 1.5f})}});
  EXPECT_EQ(calls, (std::vector<std::string>{"A.down", "A.drag", "A.drag", "A.up", "A.tap"}));
  ASSERT_EQ(rec->events.size(), 5u);

  struct Want {
    Vec3 world, world_delta;
  };
  const Want want[] = {
      {{1.5f, 2, 3}, {0, 0, 0}},  // down: the press itself, no movement
      {{1.5f, 2, 3}, {0, 0, 0}},  // drag without a move
      {{2, 1.5f, 3}, {0.5f, -0.5f, 0}},
      {{2, 1.5f, 3}, {0, 0, 0}},  // up and tap: released where it last moved
      {{2, 1.5f, 3}, {0, 0, 0}},
  };
  CameraView view = cam->get_component<Camera>()->view();
  for (size_t i = 0; i < std::size(want); ++i) {
    const PointerEvent& e = rec->events[i];
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_NEAR(e.world.x, want[i].world.x, 1e-4f);
    EXPECT_NEAR(e.world.y, want[i].world.y, 1e-4f);
    EXPECT_FLOAT_EQ(e.world.z, 3);  // the object's depth, not the camera plane
    EXPECT_NEAR(e.world_delta.x, want[i].world_delta.x, 1e-4f);
    EXPECT_NEAR(e.world_delta.y, want[i].world_delta.y, 1e-4f);
    EXPECT_FLOAT_EQ(e.world_delta.z, 0);
    EXPECT_NEAR(e.screen_delta.x, want[i].world_delta.x * 72, 1e-3f);
    EXPECT_NEAR(e.screen_delta.y, want[i].world_delta.y * 72, 1e-3f);
    EXPECT_NEAR(e.press_world.x, 1.5f, 1e-4f);
    EXPECT_NEAR(e.press_world.y, 2, 1e-4f);
    EXPECT_FLOAT_EQ(e.press_world.z, 3);
    EXPECT_FLOAT_EQ(e.press_screen.x, 640 + 0.5f * 72);
    EXPECT_FLOAT_EQ(e.press_screen.y, 360);
    EXPECT_FLOAT_EQ(e.depth, 13);
    EXPECT_EQ(e.finger, -1);
    // world -> screen -> world at the returned depth comes back, z included.
    Vec3 s = view.world_to_screen(e.world);
    EXPECT_NEAR(s.x, e.screen.x, 1e-3f);
    EXPECT_NEAR(s.y, e.screen.y, 1e-3f);
    EXPECT_FLOAT_EQ(s.z, e.depth);
    Vec3 back = view.screen_to_world({e.screen.x, e.screen.y, e.depth});
    EXPECT_NEAR(back.x, e.world.x, 1e-4f);
    EXPECT_NEAR(back.y, e.world.y, 1e-4f);
    EXPECT_FLOAT_EQ(back.z, e.world.z);
  }
}

TEST_F(InputTest, ADragHandlerThatFollowsTheFingerKeepsItsGrabOffset) {
  // The use the event is for: move by world_delta each frame, with no camera arithmetic of one's own.
  class Follow : public Component, public PointerHandler {
    void on_pointer_drag(const PointerEvent& e) override {
      object().set_position(object().position() + e.world_delta);
    }
  };
  Object* a = box("A", {0, 0});
  a->add_component<Follow>();
  frame({PointerPressed{-1, px({0.5f, 0.5f})}});
  for (float x = 0.5f; x <= 3; x += 0.5f) frame({PointerMoved{-1, px({x, 0.5f - x})}});
  frame();  // no move: no drift
  EXPECT_NEAR(a->position().x, 2.5f, 1e-4f);
  EXPECT_NEAR(a->position().y, -3, 1e-4f);  // the finger went from (0.5, 0.5) to (3, -2.5)
  EXPECT_FLOAT_EQ(a->position().z, 0);
}

}  // namespace
}  // namespace tf
