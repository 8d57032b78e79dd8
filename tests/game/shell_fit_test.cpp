// Screen fitting: the camera shows the same world width on every screen shape and refits when the
// window changes size; what it refuses to fit; anchors; and, in every scene at four screen
// shapes, every control the child can touch lies on the screen, clear of its edges.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_handler.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "game/behaviours/press_look.h"
#include "game/behaviours/soft_answer.h"
#include "game_fixture.h"
#include "game/shell/calculate_aspect_ratio.h"
#include "game/shell/camera_anchor.h"
#include "game/shell/camera_fit.h"
#include "game/shell/player.h"

namespace tf::test {
namespace {

// One window size in pixels; the name serves only to label failures.
struct Shape {
  const char* name;
  int width, height;
};
// The 3:4 entry is the only one taller than wide, so there the width is the shorter side from
// which margins and smallest sizes are taken.
const Shape kShapes[] = {{"16:9", 1920, 1080}, {"4:3", 1024, 768}, {"19.5:9", 2340, 1080}, {"3:4", 768, 1024}};

// Both accessors dereference what they find, so a test must have started a scene with a main
// camera before using them.
class FitTest : public GameTest {
 protected:
  Camera& camera() { return *main_camera(rt()); }
  CameraFit& fit() { return *rt().find("Main Camera")->get_component<CameraFit>(); }
};

// x and y allow for float rounding, while z must match exactly: fitted points lie in the plane z =
// 0.
void expect_near(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_EQ(got.z, want.z);
}

// Compares the two rectangles in world units, with a small tolerance because the edges that meet
// are computed along different paths. For a 16 by 9 view, a 16 by 12 background leaves 0 and 3
// units over and passes; a 20 by 15 one leaves 4 and 6, so the smaller surplus is not 0 and it
// fails.
void expect_background_covers_the_view(Runtime& rt) {
  Rect bg = rt.find("Background")->get_component<SpriteRenderer>()->world_bounds();
  Rect view = main_camera(rt)->visible_world_rect();
  EXPECT_LE(bg.min.x, view.min.x + 1e-3);
  EXPECT_LE(bg.min.y, view.min.y + 1e-3);
  EXPECT_GE(bg.max.x, view.max.x - 1e-3);
  EXPECT_GE(bg.max.y, view.max.y - 1e-3);
  // Just covered, not zoomed in further: one pair of edges meets the view's.
  EXPECT_NEAR(std::min(bg.size().x - view.size().x, bg.size().y - view.size().y), 0, 1e-3);
  // Covered without stretching: the picture keeps its shape.
  Vec3 scale = rt.find("Background")->local_scale();
  // Exact equality is meant: one factor has to go to both axes.
  EXPECT_EQ(scale.x, scale.y);
}

// The expected size is 16 * height / width / 2, so 1024 by 768 gives 16 * 0.75 / 2 = 6. Every
// point then follows from the half width of 8 and that half height.
TEST_F(FitTest, SixteenUnitsWideOnEveryScreenShape) {
  struct Case {
    const char* name;
    int width, height;
    float size;  // orthographic size: half the visible height
  } const cases[] = {{"16:9", 1920, 1080, 4.5f},
                     {"16:9 small", 1280, 720, 4.5f},
                     {"4:3", 1024, 768, 6.0f},
                     {"19.5:9", 2340, 1080, 16.0f * 9 / 19.5f / 2},
                     {"3:4", 768, 1024, 16.0f * 4 / 3 / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("MainScene", c.width, c.height);
    EXPECT_NEAR(camera().orthographic_size(), c.size, 1e-4);
    EXPECT_NEAR(fit().Height(), 2 * c.size, 1e-4);
    EXPECT_NEAR(fit().Width(), 16, 1e-4);
    // Each round starts the game anew, so the instance must be the fit of the current scene, not
    // one left from the round before.
    EXPECT_EQ(CameraFit::Instance(), &fit());
    expect_near(fit().BottomLeft(), {-8, -c.size, 0});
    expect_near(fit().BottomCenter(), {0, -c.size, 0});
    expect_near(fit().MiddleRight(), {8, 0, 0});
    expect_near(fit().MiddleCenter(), {0, 0, 0});
    expect_near(fit().TopRight(), {8, c.size, 0});
    Rect view = camera().visible_world_rect();
    EXPECT_NEAR(view.size().x, 16, 1e-3);
    expect_background_covers_the_view(rt());  // from the scene's creation on
  }
}

// The points are the camera's position plus or minus the half extents 8 and 4.5: around (3, -1)
// the bottom left is (3 - 8, -1 - 4.5) = (-5, -5.5).
TEST_F(FitTest, PointsFollowTheCameraPosition) {
  start("MainScene", 1920, 1080);
  Object* cam = rt().find("Main Camera");
  cam->set_position({3, -1, 0});
  ASSERT_TRUE(fit().ComputeResolution());
  expect_near(fit().BottomLeft(), {-5, -5.5f, 0});
  expect_near(fit().TopCenter(), {3, 3.5f, 0});
  expect_near(fit().MiddleLeft(), {-5, -1, 0});
}

// No frames are asked for between a size command and its checks, so the refit has to happen within
// the command itself. The second resize shows that it works more than once.
TEST_F(FitTest, ResizingTheWindowRefitsAtOnce) {
  start("MainScene", 1280, 720);
  ok("frames 1");
  ok("size 1024 768");
  EXPECT_NEAR(camera().orthographic_size(), 6.0f, 1e-4);
  expect_near(fit().TopLeft(), {-8, 6, 0});
  expect_background_covers_the_view(rt());
  ok("size 2340 1080");
  EXPECT_NEAR(camera().orthographic_size(), 16.0f * 9 / 19.5f / 2, 1e-4);
}

// A camera made in code, fitted when it is created (as a scene's would be).
CameraFit* add_camera(Runtime& rt, float units) {
  // UnitsForWidth must be set before the object is attached and awakened, because the fit made on
  // waking reads it. The size of 7 is a marker: a 1280 by 720 window fitted to 16 units gives 4.5,
  // so a camera still at 7 was not touched.
  Object* o = rt.create_object("Odd Camera");
  o->add_component<Camera>()->set_orthographic_size(7);
  CameraFit* fit = o->add_component<CameraFit>();
  fit->UnitsForWidth = units;
  rt.attach(*o);
  rt.awaken(*o);
  return fit;
}

TEST_F(FitTest, AWidthOfZeroOrLessIsNotFittedAndSaysSo) {
  // NaN is listed because it fails every ordered comparison, so a plain test for zero or less
  // would let it through.
  const float widths[] = {0, -16, std::numeric_limits<float>::quiet_NaN()};
  start("MainScene", 1280, 720);
  ok("frames 1");
  CameraFit* scene_fit = CameraFit::Instance();
  for (float units : widths) {
    SCOPED_TRACE(units);
    rt().log().take_new_lines();
    CameraFit* odd = add_camera(rt(), units);
    EXPECT_EQ(odd->object().get_component<Camera>()->orthographic_size(), 7.0f) << "left as it was";
    // A refused camera must not take the place of the scene's own fit.
    EXPECT_EQ(CameraFit::Instance(), scene_fit);
    // No fit has ever succeeded here, so the height is still 0, unlike a camera whose later refit
    // is refused.
    EXPECT_EQ(odd->Height(), 0.0f);
    EXPECT_TRUE(rt().log().contains("CameraFit on Odd Camera: UnitsForWidth is"));
    odd->object().destroy();
    ok("frames 1");
  }
}

TEST_F(FitTest, AScreenWithoutSizeIsNotFittedAndSaysSo) {
  start("MainScene", 1280, 720);
  ok("frames 1");
  // This camera is first fitted properly, 16 * 720 / 1280 / 2 = 4.5, so that there is a good
  // height of 9 to keep.
  CameraFit* odd = add_camera(rt(), 16);
  Camera* cam = odd->object().get_component<Camera>();
  EXPECT_NEAR(cam->orthographic_size(), 4.5f, 1e-4);
  // Each side is zero once on its own. The pair of negatives has a ratio of 1, like a square
  // window, so looking at the ratio alone would not catch it.
  for (auto [w, h] : {std::pair{0, 720}, std::pair{1280, 0}, std::pair{-5, -5}}) {
    rt().log().take_new_lines();
    // Puts the marker back, so that any refit in this round would show.
    cam->set_orthographic_size(7);
    odd->on_screen_size_changed(w, h);
    EXPECT_EQ(cam->orthographic_size(), 7.0f);
    EXPECT_NEAR(odd->Height(), 9.0f, 1e-4) << "the last good fit stays";
    EXPECT_TRUE(rt().log().contains("CameraFit on Odd Camera: the screen measures"));
  }
}

TEST_F(FitTest, AnchorsKeepThePositionTheDataGave) {
  start("MainScene", 1024, 768);
  ok("frames 1");
  struct Case {
    const char* name;
    AnchorType type;
    Vec3 offset;
  } const cases[] = {{"undefined", AnchorType::Undefined, {}},
                     {"top left", AnchorType::TopLeft, {}},
                     {"bottom right with an offset", AnchorType::BottomRight, {1, 1, 0}},
                     {"a value outside the list", static_cast<AnchorType>(42), {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = rt().create_object("Anchored");
    // Position, type and offset are all given before waking, since standardPosition is derived
    // from them.
    o->set_position({2.5f, -1.25f, 0});
    CameraAnchor* a = o->add_component<CameraAnchor>();
    a->anchorType = c.type;
    a->anchorOffset = c.offset;
    rt().attach(*o);
    rt().awaken(*o);
    ok("frames 1");
    expect_near(o->position(), {2.5f, -1.25f, 0});
    Vec3 anchor = a->GetAnchorVector();
    expect_near(a->standardPosition, Vec3{2.5f, -1.25f, 0} - (anchor + c.offset));
    if (c.type == AnchorType::TopLeft) expect_near(anchor, {-8, 6, 0});
    // Without a known anchor type the anchor is the origin, and standardPosition equals the
    // position itself.
    if (c.type == AnchorType::Undefined || static_cast<int>(c.type) == 42) expect_near(anchor, {});
    o->destroy();
  }
}

TEST_F(FitTest, AspectRatioGoesToTheProfileOncePerScene) {
  start("MainScene", 1024, 768);
  ok("frames 1");
  // Drops the lines logged so far, so the count below sees only what this component writes.
  rt().log().take_new_lines();
  Object* o = rt().create_object("Aspect");
  auto* calc = o->add_component<CalculateAspectRatio>();
  calc->_mainCamera = main_camera(rt())->ref<Camera>();
  rt().attach(*o);
  rt().awaken(*o);
  // Several frames are run so that a report repeated in each frame would be counted more than
  // once.
  ok("frames 3");
  EXPECT_NEAR(calc->aspect, 4.0f / 3.0f, 1e-5);
  EXPECT_NEAR(Player::Instance()->ReturnAspectRatio(), 4.0f / 3.0f, 1e-5);
  size_t lines = 0;
  for (const auto& l : rt().log().take_new_lines()) lines += l.find("ASPECT RATIO: 1.333333") != std::string::npos;
  EXPECT_EQ(lines, 1u);
}

// ---- every touchable control on the screen, clear of its edges ----

struct Box {
  float x0, y0, x1, y1;  // screen pixels
};

// Gathers a box for each active object's clickable button and for each collider with a pointer
// handler. An object that has both yields two entries, and each is checked. A button without a
// graphic, or whose corners cannot be had, is left out.
std::vector<std::pair<std::string, Box>> touch_targets(Runtime& rt) {
  std::vector<std::pair<std::string, Box>> out;
  const Camera* cam = main_camera(rt);
  for (Object* o : rt.scene_order(true)) {
    Button* b = o->get_component<Button>();
    if (b && b->clickable()) {
      // The button's own picture is what the finger finds.
      Graphic* g = o->get_component<Graphic>();
      std::array<Vec2, 4> c;
      if (g && g->screen_corners(c)) {
        // The box around all four corners also measures a turned control by its full extent.
        Rect r = Rect::around(c.data(), 4);
        out.push_back({o->name(), {r.min.x, r.min.y, r.max.x, r.max.y}});
      }
    }
    bool handles_pointer = false;
    // A kind answer to a tap (SoftAnswer) or a pressed look (PressLook) makes nothing a control by
    // itself: scenery that answers may reach off screen; whether a pressed-in thing is a control is
    // for its other handlers to say.
    for (const auto& comp : o->components())
      handles_pointer |= dynamic_cast<PointerHandler*>(comp.get()) != nullptr &&
                         dynamic_cast<SoftAnswer*>(comp.get()) == nullptr &&
                         dynamic_cast<PressLook*>(comp.get()) == nullptr;
    auto* collider = o->get_component<BoxCollider2D>();
    // Colliders live in world units and need the camera to become pixels; without one only the
    // buttons are gathered.
    if (handles_pointer && collider && collider->taking_part() && cam) {
      std::array<Vec2, 4> w = collider->world_corners();
      std::array<Vec2, 4> s;
      for (int i = 0; i < 4; ++i) s[i] = cam->world_to_screen({w[i].x, w[i].y, 0}).xy();
      Rect r = Rect::around(s.data(), 4);
      out.push_back({o->name(), {r.min.x, r.min.y, r.max.x, r.max.y}});
    }
  }
  return out;
}

// Every pair of scene and shape gets a fresh start. At 1024 by 768 the margin is 0.03 * 768 =
// 23.04 pixels, so x must lie between 23.04 and 1000.96, and each control must measure at least
// 76.8 pixels both ways.
TEST_F(FitTest, EveryControlIsOnScreenAndClearOfTheEdgesAtEveryShape) {
  std::vector<std::string> scenes = menu_and_game_scenes();
  scenes.insert(scenes.begin(), "Title");
  scenes.push_back("GoodNight");
  for (const Shape& shape : kShapes) {
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(scene + " at " + shape.name);
      start(scene, shape.width, shape.height);
      ok(scene == "Title" ? "wait 4" : "frames 2");  // the title has unfolded
      const float margin = 0.03f * std::min(shape.width, shape.height);
      auto targets = touch_targets(rt());
      // An empty list would let the loop below pass without checking anything.
      EXPECT_FALSE(targets.empty());
      for (const auto& [name, b] : targets) {
        SCOPED_TRACE(name);
        EXPECT_GE(b.x0, margin);
        EXPECT_GE(b.y0, margin);
        EXPECT_LE(b.x1, shape.width - margin);
        EXPECT_LE(b.y1, shape.height - margin);
        // Large enough for a small finger: at least a tenth of the shorter side.
        EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0), 0.1f * std::min(shape.width, shape.height));
      }
    }
  }
}

}  // namespace
}  // namespace tf::test
