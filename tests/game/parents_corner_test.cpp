// The parents' corner as a grown-up and a child meet it: the gate that only a grown-up passes,
// the settings that hold across starts, the progress reset held for two seconds.
#include <set>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/ui/rect_transform.h"
#include "game/parents/level_slider.h"
#include "game/shell/player.h"
#include "game/shell/sound_manager.h"
#include "parents_fixture.h"

namespace tf::test {
namespace {

class ParentCornerTest : public ParentsTest {
 protected:
  /// A slider's level as the driver reads it.
  float level(const std::string& slider) { return number("get " + slider + " LevelSlider level"); }
};

// Every way out of the gate: only the right number opens the corner; a wrong one, or 8 s without
// an answer, closes it back to the menu.
TEST_F(ParentCornerTest, OnlyTheRightAnswerOpensTheCornerAndTheGateClosesOtherwise) {
  enum class Do { Right, Wrong, Wait };
  struct Case {
    const char* name;
    Do what;
    bool corner;
  } const cases[] = {{"the right answer", Do::Right, true},
                     {"a wrong answer", Do::Wrong, false},
                     {"no answer for 8 s", Do::Wait, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("MainScene");
    ok("frames 2");
    EXPECT_FALSE(shown("ParentGate"));
    ok("tap ParentBtn");
    ok("frames 1");
    ASSERT_TRUE(shown("ParentGate"));
    std::string answer = gate_answer();
    if (c.what == Do::Right) ok("tap " + button_showing(answer));
    if (c.what == Do::Wrong) ok("tap " + button_not_showing(answer));
    if (c.what == Do::Wait) {
      ok("wait 7.5");
      EXPECT_TRUE(shown("ParentGate")) << "still open before its 8 s";
      ok("wait 0.6");
    }
    ok("frames 1");
    EXPECT_FALSE(shown("ParentGate"));
    EXPECT_EQ(shown("ParentCorner"), c.corner);
    EXPECT_EQ(scene(), "MainScene");
    stop_and_forget_saves();
  }
}

// A child cannot learn the gate: each opening asks another product, with the answer among four
// different numbers, and the answer is not always on the same button.
TEST_F(ParentCornerTest, EachOpeningAsksANewQuestionWithFourDifferentNumbers) {
  start("MainScene");
  ok("frames 2");
  std::string last;
  std::set<std::string> buttons;
  for (int i = 0; i < 12; ++i) {
    ok("tap ParentBtn");
    ok("frames 1");
    std::string question = run("get Question Text text");
    EXPECT_NE(question, last) << "the same question twice in a row";
    last = question;
    std::set<std::string> numbers;
    for (int b = 1; b <= 4; ++b) numbers.insert(run("get Answer" + std::to_string(b) + " Text text"));
    EXPECT_EQ(numbers.size(), 4u);
    std::string answer = gate_answer();
    int product = std::stoi(answer);
    EXPECT_GE(product, 9);
    EXPECT_LE(product, 81);
    buttons.insert(button_showing(answer));
    ok("tap " + button_not_showing(answer));
    ok("frames 1");
  }
  EXPECT_GT(buttons.size(), 1u) << "the answer always sits on " << *buttons.begin();
}

// What a grown-up sets in the corner is what the next start plays with.
TEST_F(ParentCornerTest, SettingsMadeInTheCornerSurviveARestart) {
  start("MainScene");
  ok("frames 2");
  open_corner();
  // A tap at the middle of a bar sets it to a half (other places: the next test).
  ok("tap MusicLevel");
  EXPECT_EQ(level("MusicLevel"), 0.5f);
  ok("tap EffectsLevel");
  ok("tap MuteToggle");
  ok("tap TimeLimit");
  ok("tap TimeLimit");
  ok("frames 1");
  EXPECT_EQ(run("get TimeLimit Text text"), "ok \"20 min\"");
  EXPECT_EQ(run("pref MusicLevel"), "ok 50");
  EXPECT_EQ(run("pref EffectsLevel"), "ok 50");
  EXPECT_EQ(run("pref Muted"), "ok true");
  EXPECT_EQ(run("pref TimeLimitMinutes"), "ok 20");

  start("MainScene");
  ok("frames 2");
  auto* audio = rt().service<AudioSystem>();
  EXPECT_FLOAT_EQ(audio->channel_volume(SoundManager::kMusicChannel), 0.5f);
  EXPECT_FLOAT_EQ(audio->channel_volume(""), 0.5f);
  EXPECT_EQ(audio->master_volume(), 0.f);
  open_corner();
  EXPECT_EQ(level("MusicLevel"), 0.5f);
  EXPECT_EQ(run("get TimeLimit Text text"), "ok \"20 min\"");
  ok("tap TimeLimit");
  ok("tap TimeLimit");
  EXPECT_EQ(run("get TimeLimit Text text"), "ok \"Off\"") << "30 steps back to off";
}

// The level follows the finger along the bar: where it lands, in tenths, ends included.
TEST_F(ParentCornerTest, ALevelIsSetWhereTheFingerTouchesTheBar) {
  start("MainScene");
  ok("frames 2");
  open_corner();
  Object* bar = rt().find("MusicLevel");
  ASSERT_TRUE(bar);
  Rect box = bar->get_component<RectTransform>()->screen_rect();
  const float y = box.center().y;
  struct Case {
    float at;  // share of the bar's width from its left end
    float level;
  } const cases[] = {{0.31f, 0.3f}, {0.0f, 0.f}, {0.97f, 1.f}, {0.74f, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    std::ostringstream down;
    down << "down " << box.min.x + c.at * box.size().x << " " << y;
    ok(down.str());
    ok("frames 1");
    ok("up");
    ok("frames 1");
    EXPECT_EQ(level("MusicLevel"), c.level) << down.str() << " on " << box.min.x << ".." << box.max.x;
  }
  // A slide: pressed at the left, moved to the right end, the level follows.
  std::ostringstream down, move;
  down << "down " << box.min.x + 2 << " " << y;
  move << "move " << box.max.x - 2 << " " << y;
  ok(down.str());
  ok("frames 1");
  EXPECT_EQ(level("MusicLevel"), 0.f);
  ok(move.str());
  ok("frames 1");
  ok("up");
  ok("frames 1");
  EXPECT_EQ(level("MusicLevel"), 1.f);
  EXPECT_EQ(run("pref MusicLevel"), "ok 100");
}

// The reset wants a grown-up's two-second hold; once held it forgets the progress, keeps the
// preferences, and the menu comes back as at a first start.
TEST_F(ParentCornerTest, HoldingResetForTwoSecondsForgetsTheProgressAndNothingElse) {
  std::filesystem::create_directories(save_dir());
  std::ofstream(save_dir() + "/save.json")
      << R"({"format": 1, "values": {"Stars": {"int": 42}, "FirstTime": {"bool": false}, "BG": {"string": "bg_night"},
           "savedBuSpawnPos": {"map": [["SP0", "BU_house"]]}, "StarsByGame": {"map": [["MemoryScene", "12"]]},
           "StarsShown": {"int": 42}}})";
  write_prefs(R"("MusicLevel": {"int": 40})");
  start("MainScene");
  ok("frames 2");
  open_corner();
  EXPECT_EQ(run("get MemorySceneStars Text text"), "ok \"12\"");
  std::string at = screen_of("ResetProgress");

  // Let go after a second: nothing happens.
  ok("down " + at);
  ok("wait 1");
  ok("up");
  ok("frames 2");
  EXPECT_EQ(run("save Stars"), "ok 42");
  EXPECT_EQ(run("get ResetProgress ResetProgressHold resetDone"), "ok false");

  ok("down " + at);
  ok("wait 2.1");
  ok("up");
  ok("frames 1");
  EXPECT_EQ(run("get ResetProgress ResetProgressHold resetDone"), "ok true");
  for (const char* key : {"Stars", "FirstTime", "BG", "savedBuSpawnPos", "StarsByGame", "StarsShown"})
    EXPECT_EQ(run(std::string("save ") + key), "error absent") << key;
  EXPECT_EQ(run("pref MusicLevel"), "ok 40");
  EXPECT_EQ(Player::Instance()->StarAmount(), 0);
  EXPECT_TRUE(Player::Instance()->GetFirstTimeStatus());
  EXPECT_EQ(run("get MemorySceneStars Text text"), "ok \"0\"");

  ok("tap CornerClose");
  ok("frames 2");
  EXPECT_EQ(scene(), "MainScene");
  EXPECT_EQ(run("get BadgeCount Text text"), "ok \"0\"");
  // Quitting now writes no old progress back.
  ok("quit");
  start("MainScene");
  ok("frames 2");
  EXPECT_EQ(Player::Instance()->StarAmount(), 0);
}

// A still window rests in the corner as on any screen: the gate asks for frames while its time
// bar shrinks; the open corner asks for none between touches; a finger on a slider or on the
// reset keeps the frames coming, and once it lifts what it set is shown and the screen rests.
TEST_F(ParentCornerTest, TheGateAsksForFramesWhileItsBarShrinksAndTheCornerRestsBetweenTouches) {
  constexpr double kFrame = 1.0 / 60;
  start("MainScene");
  ok("frames 2");
  ok("tap ParentBtn");
  ok("wait 0.7");  // the menu's buttons behind it hop once after a touch
  ASSERT_TRUE(shown("ParentGate"));
  EXPECT_EQ(rt().next_change(), 0) << "the time bar shrinks";
  ok("tap " + button_showing(gate_answer()));
  ok("frames 2");
  ASSERT_TRUE(shown("ParentCorner"));
  ok("wait 0.7");
  EXPECT_GT(rt().next_change(), 2 * kFrame) << "the open corner waits";

  Object* bar = rt().find("MusicLevel");
  ASSERT_TRUE(bar);
  const Rect box = bar->get_component<RectTransform>()->screen_rect();
  std::ostringstream down, move;
  down << "down " << box.min.x + 2 << " " << box.center().y;
  move << "move " << box.min.x + 0.52f * box.size().x << " " << box.center().y;
  ok(down.str());
  ok("frames 2");
  EXPECT_EQ(rt().next_change(), 0) << "a finger on the slider";
  ok(move.str());
  ok("frames 1");
  ok("up");
  ok("wait 0.7");
  EXPECT_EQ(level("MusicLevel"), 0.5f);
  EXPECT_GT(rt().next_change(), 2 * kFrame) << "the slider let go";

  const std::string at = screen_of("ResetProgress");
  ok("down " + at);
  ok("wait 0.5");
  EXPECT_EQ(rt().next_change(), 0) << "a finger on the reset";
  ok("up");
  ok("wait 0.7");
  EXPECT_EQ(run("get ResetProgress ResetProgressHold resetDone"), "ok false");
  EXPECT_GT(rt().next_change(), 2 * kFrame) << "the reset let go early";
}

}  // namespace
}  // namespace tf::test
