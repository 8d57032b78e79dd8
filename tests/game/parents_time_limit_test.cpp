// The daily play time and its limit: counted on the game's own clock, kept with its day, and
// ending play gently: a game finishes its round, then the good-night scene stays until a grown-up
// passes its gate.
#include "game/parents/play_clock.h"
#include "game/rewards/instantiate_congrats.h"
#include "game/shell/player.h"
#include "parents_fixture.h"

namespace tf::test {
namespace {

class TimeLimitTest : public ParentsTest {
 protected:
  float played() { return PlayClock::Instance() ? PlayClock::Instance()->PlaySecondsToday() : -1.f; }
  void win_round(const std::string& controller) {
    Object* game = rt().find(controller);
    ASSERT_TRUE(game);
    game->get_component<InstantiateCongrats>()->ActivateCongrats();
  }
};

// The count is the game's clock in the foreground: a wait counts, the background does not, and a
// restart goes on from what was saved.
TEST_F(TimeLimitTest, PlayTimeCountsTheForegroundAndSurvivesARestart) {
  start_with_calendar("MainScene");
  ok("frames 1");
  float before = played();
  ok("wait 30");
  EXPECT_NEAR(played() - before, 30, 0.1);
  ok("background on");
  ok("wait 20");
  ok("background off");
  EXPECT_NEAR(played() - before, 30, 0.1) << "the background counted";
  ok("quit");
  start_with_calendar("MainScene");
  ok("frames 1");
  EXPECT_NEAR(played(), 30, 1.1);
  EXPECT_EQ(run("pref PlayDay"), "ok \"" + calendar.day + "\"");
}

// Where the limit runs out decides when the good night comes: at once where nothing is under way,
// after the round in a game.
TEST_F(TimeLimitTest, TheLimitEndsPlayAtOnceOnTheMenuAndAfterTheRoundInAGame) {
  struct Case {
    const char* name;
    const char* scene;
    const char* controller;  // "" where there is no round
    bool by_home_button;     // leave the game by its home button instead of winning
  } const cases[] = {
      {"at the menu", "MainScene", "", false},
      {"at a chooser", "MemorySceneD", "", false},
      {"at the farm", "MyFarm", "", false},
      {"mid-game, then the round is won", "MemoryScene", "MemoryGame", false},
      {"mid-game, then home", "GrowScene", "GrowGame", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_played_today(10, 10 * 60 - 5);
    start_with_calendar(c.scene);
    ok("frames 2");
    ok("wait 4");
    EXPECT_EQ(scene(), c.scene);
    ok("wait 2");
    if (!*c.controller) {
      EXPECT_EQ(scene(), "GoodNight");
    } else {
      ok("wait 20");
      EXPECT_EQ(scene(), c.scene) << "the round plays on past the limit";
      if (c.by_home_button) {
        ok("tap HomeBtn");
        ok("frames 2");
      } else {
        win_round(c.controller);
        ok("wait 10");
      }
      EXPECT_EQ(scene(), "GoodNight");
    }
    stop_and_forget_saves();
  }
}

// The limit running out during the congratulations lets them end, stars paid and saved, and then
// the good night comes instead of the menu.
TEST_F(TimeLimitTest, TheCongratulationsEndBeforeTheGoodNight) {
  write_played_today(10, 10 * 60 - 2);
  start_with_calendar("MemoryScene");
  ok("frames 2");
  int stars = Player::Instance()->StarAmount();
  win_round("MemoryGame");
  ok("wait 2.5");
  EXPECT_TRUE(PlayClock::Instance()->TimeIsUp());
  EXPECT_TRUE(shown("CongratsScreen")) << "the congratulations go on";
  ok("wait 6");
  EXPECT_EQ(scene(), "GoodNight");
  int won = Player::Instance()->GetDifficulty() > 0 ? Player::Instance()->GetDifficulty() : 1;
  EXPECT_EQ(run("save Stars"), "ok " + std::to_string(stars + won));
  EXPECT_EQ(Player::Instance()->StarsWonIn("MemoryScene"), won);
}

// The good night stays, whatever the child does, over a restart too; a grown-up who passes its
// gate and closes the corner starts today's count again and the menu opens.
TEST_F(TimeLimitTest, TheGoodNightStaysUntilAGrownUpPassesItsGate) {
  write_played_today(20, 20 * 60 + 1);
  start_with_calendar("Title");
  ok("frames 2");
  EXPECT_EQ(scene(), "GoodNight");
  EXPECT_EQ(run("get SoundManager SoundManager sceneNr"), "ok 2");
  ok("wait 120");
  ok("back");
  ok("frames 3");
  EXPECT_EQ(scene(), "GoodNight");
  ok("tap ParentBtn");
  ok("frames 1");
  ok("tap " + button_not_showing(gate_answer()));
  ok("frames 2");
  EXPECT_EQ(scene(), "GoodNight") << "a wrong answer leaves the night as it is";

  start_with_calendar("Title");
  ok("frames 2");
  EXPECT_EQ(scene(), "GoodNight") << "a restart does not end the night";
  open_corner();
  EXPECT_EQ(scene(), "GoodNight");
  ok("tap CornerClose");
  ok("frames 2");
  EXPECT_EQ(scene(), "MainScene");
  EXPECT_LT(played(), 1);
  EXPECT_EQ(run("get SoundManager SoundManager sceneNr"), "ok 0");
  ok("wait 60");
  EXPECT_EQ(scene(), "MainScene");
}

// A new day starts afresh: yesterday's count is no count today, a day that turns while the game
// runs empties it, and ends a good night still showing.
TEST_F(TimeLimitTest, ANewDayStartsAfresh) {
  write_prefs(R"("TimeLimitMinutes": {"int": 10}, "PlayDay": {"string": "2001-02-03"}, "PlaySecondsToday": {"int": 5000})");
  start_with_calendar("MainScene");
  ok("frames 2");
  EXPECT_LT(played(), 1);
  EXPECT_EQ(scene(), "MainScene");
  ok("wait 9");
  calendar.day = "2999-12-31";
  ok("wait 2");
  EXPECT_LT(played(), 2);
  EXPECT_EQ(run("pref PlayDay"), "ok \"2999-12-31\"");

  // A good night left on over the night: the morning's first frame opens the menu.
  ok("wait 600");
  ok("wait 5");
  ASSERT_EQ(scene(), "GoodNight");
  calendar.day = "3000-01-01";
  ok("wait 2");
  EXPECT_EQ(scene(), "MainScene");
}

// A grown-up busy in the corner when the time runs out is not thrown out of it.
TEST_F(TimeLimitTest, TheGoodNightWaitsForTheCornerToClose) {
  write_played_today(10, 10 * 60 - 3);
  start_with_calendar("MainScene");
  ok("frames 2");
  open_corner();
  ok("wait 5");
  EXPECT_EQ(scene(), "MainScene");
  ok("tap CornerClose");
  ok("frames 2");
  EXPECT_EQ(scene(), "GoodNight");
}

}  // namespace
}  // namespace tf::test
