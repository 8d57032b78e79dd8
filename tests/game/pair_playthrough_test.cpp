// The Pair game played to the end at each difficulty through the automation driver, as a child
// plays it from the main menu: a wrong pair first, then every pair; the bar full, the
// congratulations screen 1.3 s later, the stars added and saved, the main menu with its own tune.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"

namespace tf::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class PairPlayTest : public GameTest {
 protected:
  double bar() { return number("get ProgressFill Image fillAmount"); }
  double score() { return number("get MemoryGame MemoryGameScript score"); }
  /// Tile names by pair key, from what `list` and `find` show.
  std::map<char, std::vector<std::string>> pairs_on_board() {
    std::map<char, std::vector<std::string>> out;
    for (const std::string& tile : words(run("list Tile"))) out[field(run("find " + tile), "sprite")[0]].push_back(tile);
    return out;
  }
};

TEST_F(PairPlayTest, EachDifficultyPlayedToTheEndPaysItsStarsAndReturnsToTheMainMenu) {
  int saved = 0;  // each start is an app restart on the same save folder: the stars add up
  for (int difficulty : {1, 2, 3}) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    open_from_menu("PairGameBtn", difficulty);
    EXPECT_EQ(run("save Stars"), saved ? "ok " + std::to_string(saved) : "error absent");
    auto pairs = pairs_on_board();
    ASSERT_EQ(pairs.size(), static_cast<size_t>(2 * difficulty));
    for (const auto& [key, tiles] : pairs) ASSERT_EQ(tiles.size(), 2u) << "pair " << key;
    ok("frames 2");
    EXPECT_EQ(last_tune(), "sounds/music_pair");

    // A wrong pair on the way changes no score.
    ok("tap " + pairs.begin()->second[0]);
    ok("tap " + std::next(pairs.begin())->second[0]);
    ok("wait 4.6");
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(bar(), 0);
    EXPECT_EQ(words(run("list Tile")).size(), static_cast<size_t>(4 * difficulty));

    int found = 0;
    for (const auto& [key, tiles] : pairs) {
      ok("tap " + tiles[0]);
      ok("tap " + tiles[1]);
      ++found;
      if (found == static_cast<int>(pairs.size())) break;
      ok("wait 4.6");  // until the board takes taps again
      EXPECT_EQ(score(), found);
      EXPECT_NEAR(bar(), static_cast<double>(found) / pairs.size(), 1e-6);
    }
    // The last pair fills the bar exactly; the congratulations screen follows 1.3 s later.
    ASSERT_TRUE(until([&] { return bar() == 1.0; }, 7)) << "the bar reaches exactly 1";
    const double full = now();
    EXPECT_EQ(run("list Tile"), "ok") << "the board is empty";
    const double congrats =
        time_when("the congratulations screen", [&] { return shown("CongratsScreen"); }, 3.5);
    EXPECT_NEAR(congrats - full, 1.3, kFrame + 1e-6);
    // The stars fly, are saved, and the main menu follows with the main tune.
    until([&] { return rt().scene_name() == "MainScene"; }, 15);
    EXPECT_EQ(run("scene"), "ok MainScene");
    saved += difficulty;
    EXPECT_EQ(run("save Stars"), "ok " + std::to_string(saved)) << difficulty << " stars added";
    ok("frames 2");
    EXPECT_EQ(last_tune(), "sounds/music_main") << "the Pair tune ends with the Pair game";
  }
}

TEST_F(PairPlayTest, LeavingByTheHomeButtonOrTheBackKeyClicksAndBringsBackTheMainTune) {
  struct Case {
    const char* how;
    const char* saved;  // the back key saves the stars first
  } const cases[] = {{"tap HomeBtn", "error absent"}, {"back", "ok 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    open_from_menu("PairGameBtn", 2);
    ok("frames 2");
    ASSERT_EQ(last_tune(), "sounds/music_pair");
    size_t clicks = plays("sounds/click");
    ok(c.how);
    EXPECT_EQ(run("scene"), "ok MainScene");
    EXPECT_FALSE(rt().quit_requested());
    EXPECT_EQ(plays("sounds/click"), clicks + 1);
    ok("frames 2");
    EXPECT_EQ(last_tune(), "sounds/music_main");
    EXPECT_EQ(run("save Stars"), c.saved) << "nothing was won";
  }
}

TEST_F(PairPlayTest, ASeededGamePlayedTwiceGivesTheSameTranscriptAndLog) {
  // The whole game from the main menu: the deal read from the board, a wrong pair, every pair,
  // the congratulations and the way back; every reply, every sound and every log line recorded.
  auto play = [&](uint64_t seed) {
    stop_and_forget_saves();
    start("MainScene", 1280, 720, seed);
    std::string transcript;
    auto say = [&](const std::string& command) {
      transcript += "> " + command + "\n";
      for (const std::string& line : replies(command)) transcript += line + "\n";
    };
    for (const char* c : {"frames 2", "tap PairGameBtn", "frames 2", "tap Diff2Btn", "frames 2", "heard", "log"})
      say(c);
    auto pairs = pairs_on_board();
    for (const auto& [key, tiles] : pairs) say("find " + tiles[0]), say("find " + tiles[1]);
    say("tap " + pairs.begin()->second[0]);
    say("tap " + std::next(pairs.begin())->second[0]);
    say("wait 4.6");
    for (const auto& [key, tiles] : pairs) {
      say("tap " + tiles[0]);
      say("tap " + tiles[1]);
      say("heard");
      say("wait 4.6");
      say("get MemoryGame MemoryGameScript score");
    }
    say("wait 10");
    for (const char* c : {"scene", "save Stars", "heard", "log"}) say(c);
    return transcript;
  };
  const std::string first = play(21);
  ASSERT_NE(first.find("ok MainScene"), std::string::npos) << first;  // played to the end and back
  EXPECT_NE(first.find("sounds/correct"), std::string::npos) << first;
  EXPECT_EQ(play(21), first);
}

TEST_F(PairPlayTest, BackKeyDuringTheCongratulationsGoesHomeWithEveryStarOwed) {
  open_from_menu("PairGameBtn", 2);
  ok("frames 2");
  for (const auto& [key, tiles] : pairs_on_board()) {
    ok("tap " + tiles[0]);
    ok("tap " + tiles[1]);
    ok("wait 4.6");
  }
  EXPECT_TRUE(until([&] { return shown("CongratsScreen"); }, 7)) << "the congratulations screen";
  ok("wait 1.2");  // the first star is on its way, the second not yet made
  ASSERT_EQ(rt().scene_name(), "MemoryScene");
  ok("back");
  EXPECT_EQ(run("scene"), "ok MainScene");
  EXPECT_FALSE(rt().quit_requested());
  EXPECT_EQ(run("save Stars"), "ok 2");
  ok("wait 6");
  EXPECT_EQ(run("save Stars"), "ok 2") << "paid once";
}

}  // namespace
}  // namespace tf::test
