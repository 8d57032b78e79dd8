// The main menu shows the stars beside a star, on its badge and on the farm's picture, and counts
// the stars won since it last showed them up one by one, each with a tick.
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/shell/player.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

class MenuStarsTest : public GameTest {
 protected:
  std::string badge() { return run("get BadgeCount Text text"); }
  std::string farm() { return run("get FarmStarCount Text text"); }
  void win_stars(int stars) {
    Player* player = rt().find("Player")->get_component<Player>();
    player->PlusStars(stars);
    player->SaveScore();
    ok("frames 1");
  }
  int ticks(const std::string& heard) {
    int n = 0;
    for (size_t at = heard.find("sounds/star_tick"); at != std::string::npos; at = heard.find("sounds/star_tick", at + 1))
      ++n;
    return n;
  }
};

TEST_F(MenuStarsTest, TheMenuCountsNewStarsUpWithATickEachAndShowsOldOnesAtOnce) {
  start("MainScene");
  ok("frames 3");
  EXPECT_EQ(badge(), "ok \"0\"");
  EXPECT_EQ(farm(), "ok \"0\"");

  win_stars(3);
  start("MainScene");  // the menu opens again after a win
  run("heard");
  ok("frames 3");
  EXPECT_EQ(badge(), "ok \"0\"") << "it starts from what it showed last";
  ok("wait 0.25");
  EXPECT_EQ(badge(), "ok \"1\"");
  ok("wait 0.5");
  EXPECT_EQ(badge(), "ok \"3\"");
  EXPECT_EQ(farm(), "ok \"3\"");
  EXPECT_EQ(ticks(run("heard")), 3);

  start("MainScene");  // nothing new: shown at once, in silence
  ok("frames 3");
  EXPECT_EQ(badge(), "ok \"3\"");
  ok("wait 1");
  EXPECT_EQ(ticks(run("heard")), 0);
}

TEST_F(MenuStarsTest, AMenuThatNeverShowedStarsShowsTheSavedOnesWithoutCounting) {
  start("Title");  // stars saved before this menu ever showed any
  win_stars(5);
  start("MainScene");
  run("heard");
  ok("frames 3");
  EXPECT_EQ(badge(), "ok \"5\"");
  ok("wait 2");
  EXPECT_EQ(ticks(run("heard")), 0);
}

}  // namespace
}  // namespace tf::test
