// The farm played from the main menu through the driver, as a child would: the first visit's
// instructions, stars won in the Pair game, one sky, one ground and one building bought with them,
// and after a restart of the app the same farm and balance.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "farm_fixture.h"

namespace tf::test {
namespace {

class FarmPlayTest : public FarmTest {
 protected:
  /// Wins the Pair game at `difficulty` from the main menu and waits for the main menu again.
  void win_pair(int difficulty) {
    ASSERT_NO_FATAL_FAILURE(enter_chooser("PairGameBtn"));
    ASSERT_NO_FATAL_FAILURE(choose_difficulty(difficulty));
    std::map<char, std::vector<std::string>> pairs;
    for (const std::string& tile : words(run("list Tile"))) pairs[field(run("find " + tile), "sprite")[0]].push_back(tile);
    for (const auto& [key, tiles] : pairs) {
      ok("tap " + tiles[0]);
      ok("tap " + tiles[1]);
      ok("wait 4.6");
    }
    until([&] { return rt().scene_name() == "MainScene"; }, 15);
    ASSERT_EQ(run("scene"), "ok MainScene");
  }
  size_t tills() { return plays("sounds/cash_register"); }
};

TEST_F(FarmPlayTest, StarsWonInPairBuyASkyAGroundAndAHouseThatAreStillThereAfterARestart) {
  start("MainScene");
  ok("frames 2");
  win_pair(3);
  win_pair(3);
  ASSERT_EQ(run("save Stars"), "ok 6");

  ok("tap MyFarmBtn");
  ok("frames 2");
  ASSERT_EQ(run("scene"), "ok MyFarm");
  EXPECT_EQ(run("find InstructionsMenu").rfind("ok", 0), 0u) << "the first visit";
  ok("tap InstructionsCloseBtn");
  EXPECT_EQ(run("get StarCount Text text"), "ok \"6\"");

  ok("tap ShopBtn");
  ok("tap bg_sunset");
  ok("tap ShopBtn");
  ok("tap ShopGRTab");
  ok("tap ground_sand");
  ok("tap addBUbtn1");
  ok("tap bu_house");
  ok("frames 1");
  EXPECT_EQ(tills(), 3u);
  EXPECT_EQ(run("get StarCount Text text"), "ok \"0\"");
  EXPECT_EQ(field(run("find FarmSky"), "sprite"), "bg_sunset");
  EXPECT_EQ(field(run("find FarmGround"), "sprite"), "ground_sand");
  EXPECT_EQ(standing_on(0), std::vector<std::string>{"BU_house"});

  start("MainScene");  // the app again, on the same save folder
  ok("frames 2");
  ok("tap MyFarmBtn");
  ok("frames 2");
  EXPECT_EQ(run("find InstructionsMenu"), "error not found");
  EXPECT_EQ(run("get StarCount Text text"), "ok \"0\"");
  EXPECT_EQ(field(run("find FarmSky"), "sprite"), "bg_sunset");
  EXPECT_EQ(field(run("find FarmGround"), "sprite"), "ground_sand");
  EXPECT_EQ(standing_on(0), std::vector<std::string>{"BU_house"});
  EXPECT_EQ(standing_on(1), std::vector<std::string>{});
  ok("tap HomeBtn");
  EXPECT_EQ(run("scene"), "ok MainScene");
}

}  // namespace
}  // namespace tf::test
