// The profile's saved state: stars and the first-time flag through the save store and a restart
// of the app, what is written when, the star count at its 32-bit limits, a saved count out of range,
// and the ways the app can end without losing stars added since the last save.
#include <climits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/save/save_stores.h"
#include "engine/ui/text.h"
#include "game_fixture.h"
#include "game/shell/player.h"
#include "game/shell/saved_stars.h"

namespace tf::test {
namespace {

// Plays the game with driver commands and direct calls on the profile, then reads the outcome from
// the profile, the save store, the log or a label. A second start() within a test is a new launch
// on the same saves, so whatever the profile holds after it came through the store and not from
// memory. Loading a scene, by contrast, keeps the running app and its profile. The helpers look
// the profile and the store up at each call, so no test holds on to either across a restart.
class ProfileTest : public GameTest {
 protected:
  Player& player() { return *Player::Instance(); }
  SaveStore& store() { return rt().service<SaveStores>()->game; }
};

TEST_F(ProfileTest, FirstRunStartsFromTheDefaultsAndWritesNothing) {
  start("MainScene");
  ok("frames 2");
  EXPECT_EQ(player().StarAmount(), 0);
  EXPECT_TRUE(player().GetFirstTimeStatus());
  player().PlusStars(3);
  player().SetDifficulty(2);
  player().GetAspectRatio(1.5f);
  // A scene change would reveal a write made on leaving the scene; stars and flag must still be
  // absent from the store after it.
  ok("load MemorySceneD");
  EXPECT_EQ(run("save Stars"), "error absent") << "only SaveScore writes the stars";
  EXPECT_EQ(run("save FirstTime"), "error absent");
  EXPECT_FALSE(store().has_key("difficulty"));
}

TEST_F(ProfileTest, StarsAndFirstTimeSurviveARestart) {
  start("MainScene");
  ok("frames 2");
  player().PlusStars(12);
  player().SaveScore();
  player().SetFirstTimeStatus();
  EXPECT_FALSE(player().GetFirstTimeStatus());
  EXPECT_EQ(run("save Stars"), "ok 12");
  EXPECT_EQ(run("save FirstTime"), "ok false");
  // Set to something other than 0, so that a difficulty carried over the restart would show.
  player().SetDifficulty(3);

  start("Title");  // the app starts again on the same save folder
  ok("frames 1");
  EXPECT_EQ(player().StarAmount(), 12) << "loaded before the profile's first frame";
  EXPECT_FALSE(player().GetFirstTimeStatus());
  EXPECT_EQ(player().GetDifficulty(), 0) << "the difficulty lasts one run";
}

// Each case has 10 stars saved and 5 more only in memory. An end the app is told about must write
// those 5 and give 15 after the restart; a kill leaves the saved 10.
TEST_F(ProfileTest, StarsAddedSinceTheLastSaveSurviveTheWaysTheAppEnds) {
  struct Case {
    const char* name;
    const char* scene;
    int after_restart;
  } const cases[] = {
      {"back key", "MemoryScene", 15},
      {"quit button", "MainScene", 15},
      {"app sent to the background", "GrowScene", 15},
      {"app killed without warning", "GrowScene", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.scene);
    ok("frames 2");
    // Saves carry over from case to case, so this adds the difference: after the back key case the
    // count is 15, and adding 10 - 15 = -5 makes it 10 again.
    player().PlusStars(10 - player().StarAmount());
    player().SaveScore();
    player().PlusStars(5);
    // "app killed without warning" matches no branch below, so nothing announces the end before
    // the next start().
    std::string how = c.name;
    if (how == "back key") ok("back");
    else if (how == "quit button") {
      // Pressed and not released, because the quit control acts only on a hold of two seconds.
      ok("down " + screen_of("QuitBtn"));
      ok("wait 2");
    }
    else if (how == "app sent to the background") {
      // The event is only queued here; the frame after it lets the app handle it.
      host().headless()->push_event(AppBackgrounded{true});
      ok("frames 1");
    }
    start("MainScene");
    ok("frames 1");
    EXPECT_EQ(player().StarAmount(), c.after_restart);
  }
}

TEST_F(ProfileTest, StarCountStopsAtTheThirtyTwoBitLimits) {
  // The count must stop at the limit and not wrap: INT_MAX - 1 plus 5 stays at INT_MAX.
  // Subtracting INT_MIN from 0 would give 2147483648, one more than an int holds, and negating the
  // amount first would overflow as well.
  struct Case {
    const char* name;
    int start_count;
    bool plus;
    int amount;
    int want;
  } const cases[] = {
      {"plain add", 10, true, 5, 15},
      {"add past the top", INT_MAX - 1, true, 5, INT_MAX},
      {"add a negative past the bottom", INT_MIN + 1, true, -5, INT_MIN},
      {"plain subtract", 10, false, 4, 6},
      {"subtract past the bottom", INT_MIN + 1, false, 5, INT_MIN},
      {"subtract the lowest number", 0, false, INT_MIN, INT_MAX},
  };
  start("MainScene");
  ok("frames 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the field directly, so a case starts from its exact number whatever the one before
    // left.
    player().PlayerStars = c.start_count;
    if (c.plus) player().PlusStars(c.amount);
    else player().MinusStar(c.amount);
    EXPECT_EQ(player().StarAmount(), c.want);
  }
}

// A saved count the game cannot have written (a damaged or edited save) is brought into 0..a
// million as it is read, with a log line, so the menu's count-up cannot overflow either.
TEST_F(ProfileTest, ASavedStarCountOutsideTheRangeIsBroughtIntoItOnLoad) {
  // Values on both sides of each end: -1 becomes 0 and kMaxSavedStars + 1 becomes kMaxSavedStars,
  // while the two ends themselves are kept as they are.
  struct Case {
    int32_t saved;
    int32_t loaded;
  } const cases[] = {
      {INT_MIN + 8, 0}, {-1, 0}, {0, 0}, {17, 17}, {kMaxSavedStars, kMaxSavedStars}, {kMaxSavedStars + 1, kMaxSavedStars},
      {INT_MAX, kMaxSavedStars},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    start("Title");
    store().set_int("Stars", c.saved);
    // The shown count equals the star count, so the menu has no new stars to count up and shows
    // the loaded number at once.
    store().set_int("StarsShown", c.saved);
    EXPECT_EQ(host().shutdown(), "");
    start("MainScene");
    ok("wait 1");
    EXPECT_EQ(player().StarAmount(), c.loaded);
    EXPECT_EQ(run("get MainMenu MenuStars shown"), "ok " + std::to_string(c.loaded));
    const bool moved = c.saved != c.loaded;
    // The log line must appear exactly when the value was changed: for -1 it is there, for 17 it
    // is not.
    EXPECT_EQ(rt().log().contains("saved star count Stars = " + std::to_string(c.saved) + " is outside 0..1000000"), moved);
    EXPECT_EQ(rt().log().contains("saved star count StarsShown = " + std::to_string(c.saved)), moved);
  }
}

TEST_F(ProfileTest, StarCountShowsInPlainDecimal) {
  struct Case {
    int stars;
    // INT_MIN has no positive counterpart in an int, so a conversion that drops the sign by
    // negating would fail on it.
    const char* text;
  } const cases[] = {{0, "0"}, {12, "12"}, {-5, "-5"}, {1000000, "1000000"}, {INT_MIN, "-2147483648"}};
  start("MainScene");
  ok("frames 1");
  Text* label = rt().spawn("Label")->add_component<Text>();
  for (const Case& c : cases) {
    player().PlayerStars = c.stars;
    player().DisplayPlayerStars(*label);
    EXPECT_EQ(label->text(), c.text);
  }
}

TEST_F(ProfileTest, AspectRatioIsStoredAndLogged) {
  start("MainScene");
  ok("frames 1");
  rt().log().take_new_lines();
  // Despite its name this call stores the ratio; ReturnAspectRatio reads it back. The log rounds
  // 16/9 to six decimals, 1.777778.
  player().GetAspectRatio(16.0f / 9.0f);
  EXPECT_FLOAT_EQ(player().ReturnAspectRatio(), 16.0f / 9.0f);
  EXPECT_TRUE(rt().log().contains("ASPECT RATIO: 1.777778"));
}

TEST_F(ProfileTest, LaterScenesCopiesDoNotTouchTheLiveProfile) {
  start("MainScene");
  ok("frames 1");
  player().PlusStars(4);
  player().SetDifficulty(3);
  player().SetFirstTimeStatus();
  player().PlusStars(2);  // not saved: a copy that loaded the store would bring back 4
  // The list ends by loading MainScene again, the scene the live profile was started in, so that
  // scene's own copy must give way too.
  for (const char* scene : {"GrocerySceneD", "GroceryScene", "MainScene"}) {
    ok(std::string("load ") + scene);
    EXPECT_EQ(player().StarAmount(), 6);
    EXPECT_EQ(player().GetDifficulty(), 3);
    EXPECT_FALSE(player().GetFirstTimeStatus());
  }
}

}  // namespace
}  // namespace tf::test
