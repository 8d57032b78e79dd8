// One turn of the Pair game, frame by frame against its timetable (from the second tap: the
// compare panel at 1.5 s, the slots' colour and the progress bar at 2.5 s, the panel closing at
// 4.5 s), for a pair and for a wrong pair, with taps that the board must refuse on the way.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/object_probe.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/games/pair/flip.h"
#include "game/games/pair/memory_game_script.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

constexpr double kFrame = 1.0 / 60;

Color rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
bool same(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-4 && std::fabs(a.g - b.g) < 1e-4 && std::fabs(a.b - b.b) < 1e-4 &&
         std::fabs(a.a - b.a) < 1e-4;
}
const Color kGreen = rgb(124, 229, 126), kRed = rgb(226, 125, 125), kBrown = rgb(173, 139, 94);
const Color kWhite{1, 1, 1, 1};

class PairTurnTest : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(start("MemorySceneD"));
    ASSERT_NO_FATAL_FAILURE(choose_difficulty(3));
    for (int k = 1; k <= 12; ++k) names_.push_back(field(run("find Tile" + std::to_string(k)), "sprite"));
  }

  MemoryGameScript& game() { return *rt().find("MemoryGame")->get_component<MemoryGameScript>(); }
  Object* tile(int k) { return game().pair12BtnList[k - 1].get(); }
  const std::string& name_of(int k) { return names_[k - 1]; }
  /// The tile (1..12) showing `sprite`.
  int tile_with(const std::string& sprite) {
    for (int k = 1; k <= 12; ++k)
      if (name_of(k) == sprite) return k;
    return 0;
  }
  Color frame_colour(int k) { return tile(k)->parent()->get_component<Image>()->color(); }
  bool takes_taps(int k) { return tile(k)->get_component<Button>()->clickable(); }
  bool covered(int k) { return tile(k)->find_child("Cover")->active_self(); }
  Object* slot(int i) { return game().comparePanel.get()->child(i); }
  std::string slot_picture(int i) {
    const Image* img = slot(i)->child(0)->get_component<Image>();
    return img->sprite() ? img->sprite()->name : "";
  }
  Color slot_colour(int i) { return slot(i)->get_component<Image>()->color(); }
  bool stars_shown(int i) { return slot(i)->child(1)->active_self(); }
  bool panel_open() { return game().comparePanel.active(); }
  float bar() { return game().progressBar.get()->get_component<Image>()->fill_amount(); }
  /// A tap on tile k that the board must refuse: it changes nothing the child could see.
  void refused_tap(int k, const std::string& when) {
    SCOPED_TRACE("a tap " + when);
    const std::string first = game().spriteName1, second = game().spriteName2;
    const Color frame = frame_colour(k);
    ok("tap Tile" + std::to_string(k));
    EXPECT_EQ(game().spriteName1, first);
    EXPECT_EQ(game().spriteName2, second);
    EXPECT_TRUE(same(frame_colour(k), frame));
    EXPECT_TRUE(covered(k));
    EXPECT_FALSE(tile(k)->get_component<Flip>()->isflipping) << "the tile does not turn";
  }
  /// Two tiles other than `a` and `b`.
  std::vector<int> others(int a, int b) {
    std::vector<int> out;
    // Corner tiles first: they lie outside the compare panel, so a refused tap reaches the tile.
    for (int k : {1, 12, 6, 7, 2, 11, 5, 8, 3, 10, 4, 9})
      if (out.size() < 2 && k != a && k != b) out.push_back(k);
    return out;
  }
  std::vector<PlayRecord> plays_since(double t) {
    std::vector<PlayRecord> out;
    for (const auto& p : rt().service<AudioSystem>()->recent_plays())
      if (p.time >= t) out.push_back(p);
    return out;
  }

 private:
  std::vector<std::string> names_;
};

// What the child sees of one card while it turns, read from each frame's draw list: its back,
// reading the right way round, over the picture for the first quarter turn; then the picture alone,
// never mirrored, for the second.
TEST_F(PairTurnTest, ATurningCardShowsItsBackThenThePictureTheRightWayRound) {
  struct Case {
    int width, height, difficulty, tile;
  } const cases[] = {{1280, 720, 2, 1}, {1024, 768, 2, 8}, {1560, 720, 1, 4}, {768, 1024, 3, 12}, {1280, 720, 3, 5}};
  const std::string back = "sprites/UI/tile_back.svg";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + std::to_string(4 * c.difficulty) +
                 " tiles, tile " + std::to_string(c.tile));
    start("MemorySceneD", c.width, c.height);
    ASSERT_NO_FATAL_FAILURE(choose_difficulty(c.difficulty));
    const MemoryGameScript& g = game();
    Object* card = (c.difficulty == 1 ? g.pair4BtnList : c.difficulty == 2 ? g.pair8BtnList : g.pair12BtnList)
                       .at(c.tile - 1)
                       .get();
    ASSERT_TRUE(card);
    const std::string picture = card->get_component<Image>()->sprite()->picture;
    struct Seen {
      int picture = -1, back = -1;  // draw list positions; -1: not drawn
      bool picture_mirrored = false, back_mirrored = false;
    };
    auto seen = [&] {
      Seen s;
      const DrawList& list = host().draw_list();
      // Only this card's quads (centred on it): the board shows other backs too.
      const Vec2 centre = object_screen_centre(*card).value_or(Vec2{});
      const Vec2 at{centre.x, static_cast<float>(list.height) - centre.y};
      for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawQuad& q = list.items[i].quad;
        if (list.items[i].kind != DrawItem::Kind::Quad || ((q.corners[0] + q.corners[2]) * 0.5f - at).length() > 5)
          continue;
        // Corners come bottom-left, bottom-right, ... of the picture: a mirrored one runs leftwards.
        bool mirrored = q.corners[1].x < q.corners[0].x;
        if (q.picture == picture) s.picture = static_cast<int>(i), s.picture_mirrored = mirrored;
        if (q.picture == back) s.back = static_cast<int>(i), s.back_mirrored = mirrored;
      }
      return s;
    };
    Seen rest = seen();
    ASSERT_GE(rest.back, 0);
    EXPECT_FALSE(rest.back_mirrored);
    EXPECT_LT(rest.picture, rest.back) << "at rest the back covers the picture";

    ok("tap " + card->name());
    int frames_back = 0, frames_picture = 0;
    for (int frame = 0; frame < 80; ++frame) {
      float y = card->euler().y;
      SCOPED_TRACE("y = " + std::to_string(y));
      Seen s = seen();
      if (y < 90) {
        ++frames_back;
        ASSERT_GE(s.back, 0) << "the back shows while it turns away";
        EXPECT_FALSE(s.back_mirrored);
        EXPECT_LT(s.picture, s.back) << "the back is drawn over the picture";
      } else {
        ++frames_picture;
        EXPECT_EQ(s.back, -1) << "the back has turned away";
        ASSERT_GE(s.picture, 0);
        EXPECT_FALSE(s.picture_mirrored);
      }
      host().frame();
    }
    EXPECT_GT(frames_back, 30);
    EXPECT_GT(frames_picture, 30);
    EXPECT_NEAR(card->euler().y, 180, 1e-3) << "at rest, turned";
  }
}

TEST_F(PairTurnTest, APairScoresLeavesTheBoardAndFillsOneSixthOnTheTimetable) {
  // The "b" member first: the panel still shows the "t" member in slot 0.
  const int b = tile_with("2b"), t = tile_with("2t");
  ASSERT_TRUE(b && t);
  const std::vector<int> bystanders = others(b, t);

  ok("tap Tile" + std::to_string(b));
  EXPECT_TRUE(same(frame_colour(b), kGreen));
  EXPECT_FALSE(takes_taps(b));
  EXPECT_TRUE(takes_taps(t)) << "one tap changes only its own tile";
  EXPECT_FALSE(panel_open());

  ok("tap Tile" + std::to_string(t));
  const double t0 = now();  // the frame of the second tap
  EXPECT_TRUE(same(frame_colour(t), kGreen));
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE(takes_taps(k)) << "Tile" << k << " during the countdown";
  ok("wait 0.5");
  refused_tap(bystanders[0], "during the countdown");

  const double opened = time_when("the compare panel opens", [&] { return panel_open(); }, 10);
  EXPECT_NEAR(opened - t0, 1.5, kFrame + 1e-6);
  EXPECT_EQ(slot_picture(0), "2t");
  EXPECT_EQ(slot_picture(1), "2b");
  EXPECT_TRUE(stars_shown(0) && stars_shown(1));
  EXPECT_EQ(game().score, 1);
  EXPECT_FALSE(tile(b)->active_self() || tile(t)->active_self()) << "the pair leaves the board";
  EXPECT_FALSE(tile(b)->parent()->get_component<Image>()->enabled()) << "with its frame";
  EXPECT_TRUE(tile(bystanders[0])->active_self());
  EXPECT_FLOAT_EQ(bar(), 0) << "the bar waits a second";
  EXPECT_TRUE(same(slot_colour(0), kWhite));

  const double green = time_when("green slots", [&] { return same(slot_colour(0), kGreen); }, 10);
  EXPECT_NEAR(green - t0, 2.5, kFrame + 1e-6);
  EXPECT_TRUE(same(slot_colour(1), kGreen));
  EXPECT_EQ(bar(), 1.0f / 6.0f);
  // The comparison's sounds come with the colour.
  EXPECT_TRUE(until([&] { return !plays_since(t0 + 2).empty(); }, 10)) << "the comparison's sound";
  std::vector<std::string> clips;
  for (const auto& p : plays_since(t0 + 2)) {
    clips.push_back(p.clip);
    EXPECT_NEAR(p.time - t0, 2.5, kFrame + 1e-6) << p.clip;
  }
  EXPECT_EQ(clips, (std::vector<std::string>{"sounds/progress", "sounds/correct"}));

  ok("wait 0.5");
  refused_tap(bystanders[1], "while the panel is open");

  const double closed = time_when("the compare panel closes", [&] { return !panel_open(); }, 10);
  EXPECT_NEAR(closed - t0, 4.5, kFrame + 1e-6);
  EXPECT_TRUE(same(slot_colour(0), kWhite) && same(slot_colour(1), kWhite));
  EXPECT_TRUE(same(frame_colour(b), kBrown) && same(frame_colour(t), kBrown));
  EXPECT_EQ(game().spriteName1, "a");
  EXPECT_EQ(game().spriteName2, "a");
  for (int k = 1; k <= 12; ++k) {
    if (k == b || k == t) continue;
    EXPECT_TRUE(takes_taps(k)) << "Tile" << k << " after the panel closed";
  }
  EXPECT_EQ(game().score, 1);
  EXPECT_EQ((run("list Tile") + " ").find(" Tile" + std::to_string(b) + " "), std::string::npos);
}

TEST_F(PairTurnTest, AWrongPairTurnsTheSlotsRedScoresNothingAndIsCoveredAgain) {
  // The first tile is a "t": it goes to slot 0; the second takes slot 1.
  const int first = tile_with("0t"), second = tile_with("3b");
  ASSERT_TRUE(first && second);
  const std::vector<int> bystanders = others(first, second);

  ok("tap Tile" + std::to_string(first));
  ok("wait 1.3");
  EXPECT_FALSE(covered(first)) << "the tapped tile has turned its picture up";
  EXPECT_TRUE(tile(first)->local_euler() == (Vec3{0, 180, 0}));
  ok("tap Tile" + std::to_string(second));
  const double t0 = now();
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE(takes_taps(k)) << "Tile" << k;
  refused_tap(bystanders[0], "during the countdown");

  const double opened = time_when("the compare panel opens", [&] { return panel_open(); }, 10);
  EXPECT_NEAR(opened - t0, 1.5, kFrame + 1e-6);
  EXPECT_EQ(slot_picture(0), "0t");
  EXPECT_EQ(slot_picture(1), "3b");
  EXPECT_FALSE(stars_shown(0) || stars_shown(1));
  EXPECT_EQ(game().score, 0);
  EXPECT_TRUE(tile(first)->active_self() && tile(second)->active_self()) << "both stay on the board";

  const double red = time_when("red slots", [&] { return same(slot_colour(0), kRed); }, 10);
  EXPECT_NEAR(red - t0, 2.5, kFrame + 1e-6);
  EXPECT_TRUE(same(slot_colour(1), kRed));
  EXPECT_EQ(bar(), 0.0f);
  EXPECT_TRUE(until([&] { return !plays_since(t0 + 2).empty(); }, 10)) << "the comparison's sound";
  std::vector<std::string> clips;
  for (const auto& p : plays_since(t0 + 2)) clips.push_back(p.clip);
  EXPECT_EQ(clips, (std::vector<std::string>{"sounds/wrong"}));

  ok("wait 0.5");
  refused_tap(bystanders[1], "while the panel is open");

  const double closed = time_when("the compare panel closes", [&] { return !panel_open(); }, 10);
  EXPECT_NEAR(closed - t0, 4.5, kFrame + 1e-6);
  EXPECT_TRUE(same(slot_colour(0), kWhite) && same(slot_colour(1), kWhite));
  EXPECT_TRUE(same(frame_colour(first), kBrown) && same(frame_colour(second), kBrown));
  EXPECT_TRUE(covered(first) && covered(second)) << "covered again when the panel closes";
  EXPECT_TRUE(tile(first)->local_euler() == (Vec3{0, 0, 0}));
  EXPECT_EQ(game().score, 0);
  EXPECT_EQ(bar(), 0.0f);

  // Both take taps again, and a tap turns one up again.
  EXPECT_TRUE(takes_taps(first) && takes_taps(second));
  ok("tap Tile" + std::to_string(second));
  EXPECT_EQ(game().spriteName1, "3b");
  ok("wait 1.3");
  EXPECT_FALSE(covered(second));
}

}  // namespace
}  // namespace tf::test
