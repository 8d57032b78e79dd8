// The shell's and Pair's waiting screens let a window rest: once what unfolds has unfolded,
// nothing in them asks for the next frame until a hop or a touch (see Runtime::next_change).
#include "game_fixture.h"

namespace tf::test {
namespace {

class StillScreenTest : public GameTest {};

TEST_F(StillScreenTest, WaitingScreensAskForNoFrameUntilTheirNextHop) {
  struct Case {
    const char* name;
    const char* scene;
    std::vector<std::string> steps;  // driver commands that lead to the waiting screen
    double at_least;                 // seconds the screen may rest
  };
  const Case cases[] = {
      {"the title, unfolded", "Title", {"wait 6"}, 0.25},
      {"the main menu", "MainScene", {"wait 2"}, 1.0},
      {"the main menu between two nudges", "MainScene", {"wait 9"}, 1.0},
      {"a difficulty chooser", "MainScene", {"tap PairGameBtn", "wait 2"}, 1.0},
      {"the Pair board of 12 tiles", "MainScene", {"tap PairGameBtn", "wait 1", "tap Diff3Btn", "wait 2"}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.scene);
    for (const std::string& step : c.steps) ok(step);
    EXPECT_GE(rt().next_change(), c.at_least);
  }
}

TEST_F(StillScreenTest, ATurnedTileKeepsThePairBoardAwakeUntilTheTurnEnds) {
  start("MainScene");
  for (const char* step : {"tap PairGameBtn", "wait 1", "tap Diff1Btn", "wait 2"}) ok(step);
  ok("tap Tile1");
  ok("frames 2");
  EXPECT_EQ(rt().next_change(), 0);  // turning
  ok("wait 2");
  EXPECT_GE(rt().next_change(), 1.0);  // one tile up, waiting for the second
}

}  // namespace
}  // namespace tf::test
