// The Pollinate orchard on every screen shape, turned from one to the next mid-game as a phone
// is: the layout it takes, and every bud, the basket and the harvester's resting place inside the
// screen, clear of the corner buttons and the progress bar, and large enough for a small finger.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/games/pollinate/orchard_fit.h"
#include "game/games/pollinate/pollinate_game_script.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

// Both tests play the real scene and measure in screen pixels: colliders and sprites go from world
// boxes through the main camera, while UI elements give their screen rectangle directly. The first
// keeps one game running as the window changes shape; the second starts a new game per shape and
// follows the bee frame by frame. Boxes depend on the current camera, so they are measured afresh
// after each change of size.
class PollinateFitTest : public GameTest {
 protected:
  /// A box in screen pixels.
  Rect on_screen(const Rect& world) {
    // Two opposite corners are enough only while the camera is not turned and keeps min below max
    // on both axes.
    Camera* camera = main_camera(rt());
    const Vec3 a = camera->world_to_screen({world.min.x, world.min.y, 0});
    const Vec3 b = camera->world_to_screen({world.max.x, world.max.y, 0});
    return {{a.x, a.y}, {b.x, b.y}};
  }
  Rect collider_box(Object* o) {
    // The four corners are enclosed in an upright box first, so a turned collider is measured at
    // its full reach.
    const auto corners = o->get_component<BoxCollider2D>()->world_corners();
    return on_screen(Rect::around(corners.data(), 4));
  }
  Rect element(const std::string& name) { return rt().find(name)->get_component<RectTransform>()->screen_rect(); }
};

TEST_F(PollinateFitTest, EveryShapeKeepsTheTargetsLargeOnScreenAndClearOfTheButtons) {
  struct Shape {
    int width, height;
    bool tall;
  };
  // Tall does not mean higher than wide: 1024x768 already takes that layout. The first shape comes
  // again at the end to check the way back.
  const Shape shapes[] = {{1280, 720, false}, {1024, 768, true}, {1560, 720, false}, {768, 1024, true}, {1280, 720, false}};
  start("PollinateSceneD");
  ok("frames 1");
  ASSERT_NO_FATAL_FAILURE(choose_difficulty(3, "frames 1"));
  PollinateGameScript& game = *rt().find("PollinateGame")->get_component<PollinateGameScript>();
  std::vector<Object*> buds;
  // Gathered while every bud is still closed, because a bud that opens leaves this list for
  // pollinateObjTmp.
  for (const ObjectRef& r : game.pollinateObj) buds.push_back(r.get());
  ASSERT_EQ(buds.size(), 8u);
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ok("size " + std::to_string(s.width) + " " + std::to_string(s.height));
    ok("frames 1");
    EXPECT_EQ(rt().find("Orchard")->get_component<OrchardFit>()->tall, s.tall);
    const Rect screen{{0, 0}, {float(s.width), float(s.height)}};
    const Rect keep_clear[] = {element("HomeBtn"), element("SoundBtn"), element("ProgressBar")};
    auto check = [&](const std::string& what, const Rect& box, float min_px) {
      SCOPED_TRACE(what);
      EXPECT_TRUE(screen.contains(box.min) && screen.contains(box.max)) << "on the screen";
      for (const Rect& button : keep_clear) EXPECT_FALSE(box.overlaps(button)) << "clear of the buttons and the bar";
      EXPECT_GE(box.size().x, min_px);
      EXPECT_GE(box.size().y, min_px);
    };
    for (Object* bud : buds) check(bud->name(), collider_box(bud), 72);
    check("basket", collider_box(game.basket.get()), 100);
    // The harvester is still hidden at this point; its sprite's bounds tell where it will appear.
    check("harvester at rest", on_screen(game.harvester.get()->get_component<SpriteRenderer>()->world_bounds()), 72);
    // An overlap here would let the harvester pick that fruit as soon as it appears, with no
    // finger moving it.
    for (Object* bud : buds)
      EXPECT_FALSE(collider_box(bud).overlaps(collider_box(game.harvester.get()))) << "the harvester rests clear of " << bud->name();
  }
}

TEST_F(PollinateFitTest, TheWholeBeeStaysOnTheScreenThroughItsTurnsAtEveryShape) {
  const std::pair<int, int> shapes[] = {{1280, 720}, {768, 1024}, {1688, 780}, {1024, 768}, {2340, 1080}};
  for (const auto& [width, height] : shapes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    start("PollinateSceneD", width, height);
    ok("frames 1");
    ASSERT_NO_FATAL_FAILURE(choose_difficulty(1, "frames 1"));
    Object* bee = rt().find("Bee");
    ASSERT_NE(bee, nullptr);
    const Rect screen{{-0.5f, -0.5f}, {width + 0.5f, height + 0.5f}};  // rounding of the camera's sums
    float leftmost = float(width), rightmost = 0;
    // Two crossings each way, turns included.
    for (int frame = 0; frame < 60 * 16 && bee->active_in_hierarchy(); ++frame) {
      // Stepping one frame at a time measures the bee in every frame, so a short overshoot during
      // a turn is caught too.
      host().frame();
      const Rect box = on_screen(bee->get_component<SpriteRenderer>()->world_bounds());
      ASSERT_TRUE(screen.contains(box.min) && screen.contains(box.max))
          << "frame " << frame << ": the bee spans x " << box.min.x << ".." << box.max.x << ", y " << box.min.y
          << ".." << box.max.y;
      leftmost = std::min(leftmost, box.min.x);
      rightmost = std::max(rightmost, box.max.x);
    }
    // A bee hovering mid-screen would pass the checks above, so it must also cover ground: at 1280
    // wide its left edge gets below 320 and its right edge past 768.
    EXPECT_LT(leftmost, 0.25f * width) << "it still flies across the trees";
    EXPECT_GT(rightmost, 0.6f * width);
  }
}

}  // namespace
}  // namespace tf::test
