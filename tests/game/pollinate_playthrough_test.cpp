// The Pollinate game played to the end at each difficulty through the automation driver, as a
// child plays it from the main menu, with the real bee: every flower ripens within 10 s of
// opening; the fruits are picked by taps and one slide over two of them; the bar fills, the
// congratulations pay the difficulty's stars, they are saved and the main menu comes back.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace tf::test {
namespace {

class PollinatePlayTest : public GameTest {
 protected:
  bool flag(const std::string& bud, const std::string& name) {
    return run("get " + bud + " PollinateObjScript " + name) == "ok true";
  }
};

TEST_F(PollinatePlayTest, EachDifficultyPlayedToTheEndPaysItsStarsAndReturnsToTheMainMenu) {
  int saved = 0;  // each start is an app restart on the same save folder: the stars add up
  for (int difficulty : {1, 2, 3}) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    open_from_menu("PollinateGameBtn", difficulty);
    const std::vector<std::string> buds = words(run("list Bloom"));
    ASSERT_EQ(buds.size(), static_cast<size_t>(2 + 2 * difficulty));

    // The bee does the pollinating; the test only watches, frame by frame.
    std::map<std::string, double> opened;
    double longest = 0;
    size_t ripe = 0;
    for (int frame = 0; frame < 60 * 120 && ripe < buds.size(); ++frame) {
      ok("frames 1");
      ripe = 0;
      for (const std::string& bud : buds) {
        if (flag(bud, "isFruit")) {
          ++ripe;
        } else if (flag(bud, "isFlower")) {
          opened.try_emplace(bud, rt().time());
          longest = std::max(longest, rt().time() - opened[bud]);
        }
      }
    }
    EXPECT_LE(longest, 10.0) << "the longest a flower waited for the bee";
    RecordProperty("longest_wait_d" + std::to_string(difficulty), std::to_string(longest));
    ASSERT_EQ(ripe, buds.size()) << "every bud became fruit";
    ok("frames 2");
    ASSERT_EQ(run("find Bee"), "error not found") << "the bee has gone";
    ASSERT_EQ(run("find Harvester").rfind("ok", 0), 0u);

    // One slide across the top row of the apple tree picks both of its fruits.
    const Vec2 from = screen_point("Bloom1_d1d2d3"), to = screen_point("Bloom2_d1d2d3");
    ASSERT_EQ(from.y, to.y);
    const std::string y = std::to_string(from.y);
    ok("down " + std::to_string(from.x) + " " + y);
    for (int step = 1; step <= 12; ++step)
      ok("move " + std::to_string(from.x + (static_cast<double>(to.x) - from.x) * step / 12) + " " + y);
    ok("up");
    EXPECT_TRUE(flag("Bloom1_d1d2d3", "toBasket"));
    EXPECT_TRUE(flag("Bloom2_d1d2d3", "toBasket"));
    for (const std::string& bud : buds)
      if (bud != "Bloom1_d1d2d3" && bud != "Bloom2_d1d2d3") ok("tap " + bud);

    // Every fruit reaches the basket, which ends full; the bar reads exactly 1.
    until([&] { return run("list Bloom") == "ok"; }, 10);
    EXPECT_EQ(run("list Bloom"), "ok") << "every fruit has gone into the basket";
    EXPECT_EQ(number("get PollinateGame PollinateGameScript harvestCount"), buds.size());
    EXPECT_EQ(number("get ProgressFill Image fillAmount"), 1.0);
    EXPECT_EQ(field(run("find BasketFull"), "sprite"), "basket2");

    until([&] { return shown("CongratsScreen"); }, 3.5);
    EXPECT_EQ(run("find CongratsScreen").rfind("ok", 0), 0u);
    until([&] { return rt().scene_name() == "MainScene"; }, 15);
    EXPECT_EQ(run("scene"), "ok MainScene");
    saved += difficulty;
    EXPECT_EQ(run("save Stars"), "ok " + std::to_string(saved)) << difficulty << " stars added";
  }
}

// A child who taps each flower as it opens calls the bee to it. Tapped at different moments of the
// bee's flight (0 to 1 s after the flower opened, the bee anywhere on its way, often flying
// away), the next flower opens, or the harvest begins, within 3 s of the tap at every difficulty.
TEST_F(PollinatePlayTest, AChildWhoTapsTheOpenFlowerNeverWaitsMoreThanThreeSecondsForTheNext) {
  for (int difficulty : {1, 2, 3}) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    open_from_menu("PollinateGameBtn", difficulty);
    const std::vector<std::string> buds = words(run("list Bloom"));
    auto open_flower = [&]() -> std::string {
      for (const std::string& bud : buds)
        if (flag(bud, "isFlower") && !flag(bud, "isFruit")) return bud;
      return "";
    };
    double longest = 0;
    int taps = 0;
    for (int round = 0; round < static_cast<int>(buds.size()); ++round) {
      SCOPED_TRACE("flower " + std::to_string(round + 1));
      std::string flower;
      until([&] { return !(flower = open_flower()).empty(); }, 10);
      ASSERT_FALSE(flower.empty()) << "a flower opens";
      // Let the bee fly on a while, so that the taps find it at many places of its flight.
      const int delay_frames = ((round * 7 + difficulty * 11) % 13) * 5;
      for (int i = 0; i < delay_frames && open_flower() == flower; ++i) ok("frames 1");
      if (open_flower() != flower) continue;  // the bee came by itself
      const double tapped = rt().time();
      ok("tap " + flower);
      ++taps;
      // The tap was heard: it called the bee (or, the bee being over the flower, looped it).
      EXPECT_EQ(number("get Bee BeeFly callCount") + number("get Bee BeeFly loopCount"), taps);
      bool next = false;
      while (!next && rt().time() - tapped < 6) {
        ok("frames 1");
        const std::string now = open_flower();
        next = (!now.empty() && now != flower) || shown("Harvester");
      }
      ASSERT_TRUE(next);
      longest = std::max(longest, rt().time() - tapped);
    }
    EXPECT_GT(taps, 1);
    EXPECT_LE(longest, 3.0) << "from a tap on the open flower to the next thing to do";
    RecordProperty("longest_after_tap_d" + std::to_string(difficulty), std::to_string(longest));
  }
}

TEST_F(PollinatePlayTest, TheHomeButtonLeavesAtAnyTimeAndPaysNothing) {
  open_from_menu("PollinateGameBtn", 2);
  ok("wait 3");
  EXPECT_EQ(last_tune(), "sounds/music_main") << "the main tune plays on";
  ok("heard");
  ok("tap HomeBtn");
  EXPECT_EQ(run("scene"), "ok MainScene");
  EXPECT_EQ(run("heard"), "ok sounds/click");
  EXPECT_EQ(run("save Stars"), "error absent") << "nothing was won";
}

}  // namespace
}  // namespace tf::test
