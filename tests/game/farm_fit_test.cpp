// The farm at every screen shape: the ground on the screen's bottom edge, the tallest buildings
// on all three spots inside the screen and under the top bar, the "+" buttons and every control
// of the open shop on the screen, clear of its edges, finger-sized and reachable.
#include <algorithm>
#include <array>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "farm_fixture.h"

namespace tf::test {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
const Shape kShapes[] = {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"19.5:9", 1560, 720}, {"3:4", 768, 1024}};

class FarmFitTest : public FarmTest {
 protected:
  void expect_finger_sized_on_screen(const std::string& name, const Rect& px, const Shape& s) {
    SCOPED_TRACE(name);
    const float margin = 0.03f * std::min(s.width, s.height);
    EXPECT_GE(px.min.x, margin);
    EXPECT_GE(px.min.y, margin);
    EXPECT_LE(px.max.x, s.width - margin);
    EXPECT_LE(px.max.y, s.height - margin);
    EXPECT_GE(std::min(px.size().x, px.size().y), 0.1f * std::min(s.width, s.height));
  }
  Rect collider_on_screen(Object& o) {
    std::array<Vec2, 4> w = o.get_component<BoxCollider2D>()->world_corners();
    std::array<Vec2, 4> px;
    for (int i = 0; i < 4; ++i) px[i] = main_camera(rt())->world_to_screen({w[i].x, w[i].y, 0}).xy();
    return Rect::around(px.data(), 4);
  }
};

TEST_F(FarmFitTest, TheFarmAndTheOpenShopFitEveryScreenShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    TearDown();
    seed(R"("Stars": {"int": 30}, "savedBuSpawnPos": {"map": [["SP0", "BU_windmill"], ["SP1", "BU_silo"], ["SP2", "BU_house"]]})");
    open_farm(s.width, s.height);
    Rect view = main_camera(rt())->visible_world_rect();
    EXPECT_NEAR(view.min.y, 0, 1e-4) << "the screen's bottom edge is the farm's floor";
    Rect ground = object("FarmGround").get_component<SpriteRenderer>()->world_bounds();
    EXPECT_LE(ground.min.y, view.min.y);
    EXPECT_LE(ground.min.x, view.min.x);
    EXPECT_GE(ground.max.x, view.max.x);
    Rect sky = object("FarmSky").get_component<SpriteRenderer>()->world_bounds();
    const float e = 1e-3f;  // the fit's rounding
    EXPECT_TRUE(sky.min.x <= view.min.x + e && sky.min.y <= view.min.y + e && sky.max.x >= view.max.x - e &&
                sky.max.y >= view.max.y - e);

    const float bar_bottom = object("HomeBtn").get_component<RectTransform>()->world_rect().min.y;
    for (const char* b : {"BU_windmill", "BU_silo", "BU_house"}) {
      SCOPED_TRACE(b);
      Rect r = object(b).get_component<SpriteRenderer>()->world_bounds();
      EXPECT_GE(r.min.x, view.min.x);
      EXPECT_LE(r.max.x, view.max.x);
      EXPECT_LT(r.max.y, bar_bottom) << "under the top bar";
    }
    for (const char* plus : {"addBUbtn1", "addBUbtn2", "addBUbtn3"})
      expect_finger_sized_on_screen(plus, collider_on_screen(object(plus)), s);

    // The skies, the grounds, then (closed first: the shop may cover the "+") the buildings.
    for (const char* opener : {"ShopBtn", "ShopGRTab", "addBUbtn1"}) {
      SCOPED_TRACE(opener);
      if (std::string(opener) == "addBUbtn1") ok("tap ShopCloseBtn");
      ok(std::string("tap ") + opener);
      ASSERT_TRUE(rt().find("ShopWrapper"));
      for (Object* o : rt().scene_order(true)) {
        Button* button = o->get_component<Button>();
        Graphic* g = o->get_component<Graphic>();
        std::array<Vec2, 4> c;
        if (!button || !button->clickable() || !g || !g->screen_corners(c)) continue;
        if (o->name() == "ShopWrapper") continue;  // the screen around the shop: a tap there closes it
        Rect px = Rect::around(c.data(), 4);
        expect_finger_sized_on_screen(o->name(), px, s);
        EXPECT_EQ(EventSystem::button_at(rt(), px.center()), button) << o->name() << " is not covered";
      }
    }
  }
}

// The first visit's instructions: every picture and the close button inside the panel's cream
// area, off its wooden frame (UI/compare_panel: the cream starts 29 of 720 units in across and 29
// of 400 down), at every shape.
TEST_F(FarmFitTest, TheInstructionsPicturesStayOffThePanelsFrameAtEveryShape) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    TearDown();
    seed("", true);
    open_farm(s.width, s.height);
    Object& panel = object("InstructionsPanel");
    std::array<Vec2, 4> c;
    ASSERT_TRUE(panel.get_component<Graphic>()->screen_corners(c));
    Rect cream = Rect::around(c.data(), 4);
    const float across = cream.size().x * 29 / 720, down = cream.size().y * 29 / 400;
    cream.min = {cream.min.x + across, cream.min.y + down};
    cream.max = {cream.max.x - across, cream.max.y - down};
    int pictures = 0;
    for (Object* o : rt().scene_order(true)) {
      if (o->parent() != &panel) continue;
      Graphic* g = o->get_component<Graphic>();
      ASSERT_TRUE(g && g->screen_corners(c)) << o->name();
      const Rect px = Rect::around(c.data(), 4);
      EXPECT_TRUE(px.min.x >= cream.min.x && px.min.y >= cream.min.y && px.max.x <= cream.max.x &&
                  px.max.y <= cream.max.y)
          << o->name() << " reaches onto the frame: " << px.min.x << "," << px.min.y << " .. " << px.max.x << ","
          << px.max.y << " in the cream " << cream.min.x << "," << cream.min.y << " .. " << cream.max.x << ","
          << cream.max.y;
      ++pictures;
    }
    EXPECT_GE(pictures, 5) << "the instructions show";
  }
}

}  // namespace
}  // namespace tf::test
