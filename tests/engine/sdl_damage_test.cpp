// The damage of a frame: changed items damage their old and new boxes and little else.
#include "sdl_backend_fixture.h"

namespace tf {
namespace {

using namespace sdl_test;

TEST(SdlDamage, ChangedItemsDamageTheirOldAndNewBoxesAndLittleElse) {
  // Corners 0 and 2 lie opposite each other. Taking the minimum and the absolute difference gives
  // a proper rectangle whichever comes first, but only for boxes that are not turned.
  auto bounds = [](const DrawItem& item) {
    const Vec2* c = item.quad.corners;
    return SDL_FRect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x),
                     std::fabs(c[2].y - c[0].y)};
  };
  // Builds a new list on each call, so changing the "after" list leaves the "before" list as it
  // was.
  auto two_boxes = [] {
    DrawList l;
    l.width = 400, l.height = 300;
    l.items = {box("", 10, 10, 30, 30), box("", 300, 200, 340, 240), box("", 100, 100, 120, 120)};
    return l;
  };
  struct Case {
    const char* what;
    void (*change)(DrawList&);
    std::vector<SDL_Rect> want;
  };
  // Wanted areas are the boxes grown by 2 pixels a side: 300 to 340 becomes 298 to 342, 44 wide.
  // For the small move, 100 to 120 and 104 to 124 join as 100 to 124, then grow to 98 to 126, 28
  // wide. Erasing the middle item shifts the last one down an index, yet that one must not count
  // as changed.
  const Case cases[] = {
      {"nothing changed", [](DrawList&) {}, {}},
      {"one item recoloured", [](DrawList& l) { l.items[1].quad.color = {1, 0, 0, 1}; }, {{298, 198, 44, 44}}},
      {"two far apart, two areas",
       [](DrawList& l) { l.items[0].quad.color = {1, 0, 0, 1}, l.items[1].quad.color = {1, 0, 0, 1}; },
       {{8, 8, 24, 24}, {298, 198, 44, 44}}},
      {"moved a little: old and new box as one",
       [](DrawList& l) { l.items[2] = box("", 104, 100, 124, 120); }, {{98, 98, 28, 24}}},
      {"one gone: the box it left", [](DrawList& l) { l.items.erase(l.items.begin() + 1); }, {{298, 198, 44, 44}}},
      {"a new size: the whole window", [](DrawList& l) { l.width = 500; }, {{0, 0, 500, 300}}},
  };
  for (const Case& c : cases) {
    DrawList after = two_boxes();
    c.change(after);
    std::vector<SDL_Rect> got = sdl::damaged_areas(two_boxes(), after, bounds);
    // Has to stop on a mismatch, since the loop indexes both vectors by the same i. The areas are
    // compared in order too.
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(SDL_RectEquals(&got[i], &c.want[i]))
          << c.what << ": " << got[i].x << "," << got[i].y << " " << got[i].w << "x" << got[i].h;
    }
  }
}

}  // namespace
}  // namespace tf
