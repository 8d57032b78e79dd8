// A won game's congratulations screen, driven by a small test controller on the running main
// menu: the emblem, one reward star per star earned at 1.0 s, 1.5 s, 2.0 s, the counter rising
// one by one, the save and the return to the main menu 3.5 s after the last star; and the stars
// that must not be lost (still under way at the end, the app closing during the award).
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/platform/draw_list.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game_fixture.h"
#include "game/rewards/celebration.h"
#include "game/rewards/congrats_script.h"
#include "game/rewards/instantiate_congrats.h"
#include "game/rewards/star_pref_script.h"
#include "game/shell/player.h"

namespace tf::test {
namespace {

// Stands for a game controller: hands the stars to award over on creation, as the games do.
class WinController : public Component {
 public:
  int stars = 1;
  bool win_in_next_update = false;  // shows the screen from inside a frame, as a game does
  void awake() override {
    if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->GetDifficulty(stars);
  }
  void update() override {
    if (!win_in_next_update) return;
    win_in_next_update = false;
    object().get_component<InstantiateCongrats>()->ActivateCongrats();
  }
};

class CompletionTest : public GameTest {
 protected:
  // A game object with the controller and the completion component, in the running main menu.
  void start_game(int stars, int width = 1280, int height = 720, const char* featured = "Congrats/featured") {
    start("MainScene", width, height);
    ok("frames 1");
    Object* o = rt().create_object("Game");
    controller_ = o->add_component<WinController>();
    controller_->stars = stars;
    congrats_ = o->add_component<InstantiateCongrats>();
    congrats_->cScreenPrefab = {"Prefabs/Congrats"};
    congrats_->canvas = rt().find("Canvas")->ref();
    congrats_->completeSprite = SpriteRef{rt().service<SpriteLibrary>()->find(featured)};
    rt().attach(*o);
    rt().awaken(*o);
    game_ = o->ref();
    ok("frames 1");  // the screen is prepared, hidden
  }

  InstantiateCongrats& completion() { return *congrats_; }
  WinController& controller() { return *controller_; }
  bool game_running() const { return static_cast<bool>(game_); }
  Player& player() { return *Player::Instance(); }
  CongratsScript* screen() {
    Object* s = congrats_ ? completion().CongratsScreen.get() : nullptr;
    return s ? s->get_component<CongratsScript>() : nullptr;
  }
  std::string counter() {
    Object* t = rt().find("StarCount");
    return t ? t->get_component<Text>()->text() : "";
  }
  std::vector<double> plays_of(const std::string& clip) {
    std::vector<double> times;
    for (const PlayRecord& p : rt().service<AudioSystem>()->recent_plays())
      if (p.clip == clip) times.push_back(p.time);
    return times;
  }

  struct Run {
    double shown_at = -1;  // time of the first frame that saw the content shown
    double home_at = -1;   // time of the frame at whose end the main menu loaded
    std::vector<std::string> counter_values;  // each change of the counter, in order
    std::string counter_at_end;              // what the child saw in the last frame
  };
  // Shows the screen and runs frames until the main menu is back (at most `limit` seconds).
  Run win(double limit = 8, bool activate_every_frame = false) {
    Run r;
    completion().ActivateCongrats();
    for (int frame = 0; frame < limit * 60 && game_running(); ++frame) {
      if (activate_every_frame && game_running()) completion().ActivateCongrats();
      ok("frames 1");
      if (r.shown_at < 0) r.shown_at = rt().time();
      if (!game_running()) {
        r.home_at = rt().time();
        break;
      }
      std::string now = counter();
      if (r.counter_values.empty() || r.counter_values.back() != now) r.counter_values.push_back(now);
      r.counter_at_end = now;
      if (hook) hook();
    }
    return r;
  }
  std::function<void()> hook;  // runs after every frame of win()

 private:
  InstantiateCongrats* congrats_ = nullptr;
  WinController* controller_ = nullptr;
  ObjectRef game_;
};

TEST_F(CompletionTest, EachStarEarnedFliesToTheCounterAndTheMenuFollows) {
  struct Case {
    int stars;
    const char* emblem;
    double home_after;  // seconds after the content was first seen shown
  } const cases[] = {{1, "Gratz1Star", 4.5}, {2, "Gratz2Star", 5.0}, {3, "Gratz3Star", 5.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stars) + " stars");
    start_game(c.stars);
    player().PlusStars(7 - player().StarAmount());
    player().SaveScore();
    EXPECT_EQ(rt().find("CongratsScreen"), nullptr) << "prepared hidden";
    hook = [&] {
      for (const char* e : {"Gratz1Star", "Gratz2Star", "Gratz3Star"})
        EXPECT_EQ(rt().find(e) != nullptr, std::string(e) == c.emblem) << e;
      hook = nullptr;
    };
    Run r = win();
    ASSERT_GT(r.home_at, 0) << "the main menu came back";
    EXPECT_EQ(rt().scene_name(), "MainScene");
    EXPECT_NEAR(r.home_at - r.shown_at, c.home_after, 0.05);
    // The counter rose one star at a time, every star arriving before the menu came back.
    std::vector<std::string> want;
    for (int i = 0; i <= c.stars; ++i) want.push_back(std::to_string(7 + i));
    EXPECT_EQ(r.counter_values, want);
    EXPECT_EQ(r.counter_at_end, std::to_string(7 + c.stars));
    EXPECT_EQ(run("save Stars"), "ok " + std::to_string(7 + c.stars));
    EXPECT_EQ(player().StarAmount(), 7 + c.stars);
    // One reward-star sound as each star is created: 1.0 s, then every 0.5 s.
    std::vector<double> created = plays_of("sounds/reward_star");
    ASSERT_EQ(created.size(), size_t(c.stars));
    for (int i = 0; i < c.stars; ++i) EXPECT_NEAR(created[i] - r.shown_at, 1.0 + 0.5 * i, 0.04) << "star " << i;
    EXPECT_EQ(plays_of("sounds/level_complete").size(), 1u);
  }
}

// The frame in which a game shows the screen is drawn with the game's picture and the one emblem
// of the stars earned, never the template's placeholder or all three emblems.
TEST_F(CompletionTest, TheFirstFrameDrawnShowsTheGamesPictureAndOneEmblem) {
  const char* featured = "UI/btn_home";  // drawn nowhere else on the main menu
  for (int stars : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(stars) + " stars");
    start_game(stars, 1280, 720, featured);
    player().PlusStars(7 - player().StarAmount());
    controller().win_in_next_update = true;
    ok("frames 1");
    ASSERT_NE(rt().find("CongratsScreen"), nullptr) << "shown in this frame";
    std::vector<std::string> pictures, texts;
    for (const DrawItem& item : host().draw_list().items)
      if (item.kind == DrawItem::Kind::Quad) pictures.push_back(item.quad.picture);
      else texts.push_back(item.text.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "7"), texts.end()) << "the profile's stars on the counter";
    auto drawn = [&](const std::string& p) { return std::count(pictures.begin(), pictures.end(), p); };
    EXPECT_EQ(drawn("sprites/UI/btn_home.svg"), 1) << "the game's picture";
    EXPECT_EQ(drawn("sprites/Congrats/featured.svg"), 0) << "the placeholder";
    for (int e = 1; e <= 3; ++e)
      EXPECT_EQ(drawn("sprites/Congrats/emblem" + std::to_string(e) + ".svg"), e == stars ? 1 : 0) << "emblem " << e;
  }
}

TEST_F(CompletionTest, StarsArriveOnTheirOwnOnEveryScreenShape) {
  // The counter's area is large enough that even the last star of three reaches it well before
  // the countdown ends, on the tallest and the widest screens.
  const std::pair<int, int> shapes[] = {{1920, 1080}, {1024, 768}, {2340, 1080}, {768, 1024}};
  for (auto [w, h] : shapes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    start_game(3, w, h);
    double last_arrival = -1;
    int stars_before = player().StarAmount();
    hook = [&] {
      if (player().StarAmount() == stars_before + 3 && last_arrival < 0) last_arrival = rt().time();
    };
    Run r = win();
    ASSERT_GT(last_arrival, 0);
    EXPECT_LT(last_arrival - r.shown_at, 4.5) << "a second or more before the menu returns";
    EXPECT_EQ(r.counter_at_end, std::to_string(stars_before + 3));
  }
}

TEST_F(CompletionTest, StarsStillUnderWayWhenTheCountdownEndsAreCashedIn) {
  for (int stars : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(stars) + " stars");
    start_game(stars);
    player().PlayerStars = 0;
    // Stars that never reach the counter on their own.
    hook = [&] {
      for (Object* o : rt().scene_order(true))
        if (auto* s = o->get_component<StarPrefScript>()) s->health = 1000;
    };
    Run r = win();
    ASSERT_GT(r.home_at, 0);
    EXPECT_EQ(r.counter_at_end, "0") << "none arrived";
    EXPECT_EQ(run("save Stars"), "ok " + std::to_string(stars));
    EXPECT_EQ(player().StarAmount(), stars);
  }
}

TEST_F(CompletionTest, NothingToAwardGoesHomeWithoutStars) {
  for (int stars : {0, -2}) {
    SCOPED_TRACE(stars);
    start_game(stars);
    player().PlayerStars = 4;
    Run r = win();
    ASSERT_GT(r.home_at, 0) << "no endless stars: the screen goes home";
    EXPECT_NEAR(r.home_at - r.shown_at, 3.5, 0.05);
    EXPECT_TRUE(plays_of("sounds/reward_star").empty());
    EXPECT_EQ(run("save Stars"), "ok 4");
  }
}

TEST_F(CompletionTest, WithoutACounterEachStarIsPaidAtOnce) {
  start_game(2);
  Object* panel = screen()->currencyPanel.get();
  ASSERT_NE(panel, nullptr);
  panel->set_tag("");
  Run r = win();
  ASSERT_GT(r.home_at, 0);
  EXPECT_EQ(run("save Stars"), "ok 2");
}

TEST_F(CompletionTest, AStarIsPaidOnceHoweverOftenItsEntryIsReported) {
  start_game(1);
  Object* panel = screen()->currencyPanel.get();
  bool poked = false;
  hook = [&] {
    if (poked) return;
    for (Object* o : rt().scene_order(true))
      if (auto* s = o->get_component<StarPrefScript>()) {
        for (int i = 0; i < 3; ++i) s->on_trigger_enter(*panel);
        poked = true;
      }
  };
  Run r = win();
  ASSERT_TRUE(poked);
  EXPECT_EQ(r.counter_values, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(run("save Stars"), "ok 1");
}

TEST_F(CompletionTest, ActivatingInEveryFrameShowsTheScreenAndAwardsOnce) {
  start_game(2);
  rt().log().take_new_lines();
  Run r = win(8, /*activate_every_frame=*/true);
  ASSERT_GT(r.home_at, 0);
  EXPECT_NEAR(r.home_at - r.shown_at, 5.0, 0.05);
  EXPECT_EQ(plays_of("sounds/reward_star").size(), 2u);
  EXPECT_EQ(plays_of("sounds/level_complete").size(), 1u);
  size_t spawns = 0;
  for (const auto& l : rt().log().take_new_lines()) spawns += l.find("SPAWN") != std::string::npos;
  EXPECT_EQ(spawns, 1u);
  EXPECT_EQ(run("save Stars"), "ok 2");
}

TEST_F(CompletionTest, ClosingTheAppOrLeavingTheSceneDuringTheAwardKeepsEveryStarOwed) {
  struct Case {
    const char* how;
    bool quits;
  } const cases[] = {{"the app closed", true}, {"the back key", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    start_game(3);  // on the save of the case before
    const int before = player().StarAmount();
    bool left = false;
    hook = [&] {
      if (!left && player().StarAmount() == before + 1) {  // one star in, two to come
        if (c.quits) host().headless()->push_event(QuitRequested{});
        else ok("back");  // this controller sits on the main menu: back to the title
        left = true;
      }
    };
    win(3);
    ASSERT_TRUE(left);
    EXPECT_EQ(rt().quit_requested(), c.quits);
    EXPECT_EQ(run("save Stars"), "ok " + std::to_string(before + 3));
    EXPECT_EQ(player().StarAmount(), before + 3);
  }
}

TEST_F(CompletionTest, NothingBehindTheScreenCanBeTouchedDuringTheAward) {
  start_game(1);
  completion().ActivateCongrats();
  ok("wait 0.5");
  ok("down " + screen_of("QuitBtn"));
  ok("wait 2.5");
  ok("up");
  EXPECT_FALSE(rt().quit_requested());
  ok("tap PairGameBtn");
  EXPECT_EQ(rt().scene_name(), "MainScene");
  EXPECT_TRUE(game_running());
}

TEST_F(CompletionTest, LeavingBeforeTheWinAwardsNothing) {
  start_game(3);
  ok("load MemorySceneD");
  EXPECT_FALSE(game_running());
  ok("wait 6");
  EXPECT_EQ(player().StarAmount(), 0);
  EXPECT_EQ(run("save Stars"), "error absent");
}

// Pictures of the screen for a person to look at: set TINYFARM_SCREENSHOT_DIR to a folder.
TEST_F(CompletionTest, TheScreenKeepsItsConfettiEmblemAndCounterOnScreenAtEveryShape) {
  const std::pair<int, int> shapes[] = {{1280, 720}, {1024, 768}, {1560, 720}, {768, 1024}};
  const char* parts[] = {"ConfettiLeft", "ConfettiRight", "Card",         "Featured",
                         "Gratz3Star",   "SparkleLeft",   "SparkleRight", "CurrencyPanel"};
  for (auto [w, h] : shapes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    start_game(3, w, h);
    completion().ActivateCongrats();
    ok("wait 1");  // opened
    for (const char* part : parts) {
      SCOPED_TRACE(part);
      Object* o = rt().find(part);
      ASSERT_TRUE(o);
      std::array<Vec2, 4> c;
      ASSERT_TRUE(o->get_component<Graphic>()->screen_corners(c));
      for (const Vec2& p : c) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, w);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, h);
      }
    }
  }
}

// The screen lives for as long as it is shown: no two frames in a row draw the same picture, the
// confetti falls, and a tap anywhere bursts into sparkles with a soft twinkle that are gone soon
// after; the award keeps its timing, taps or not.
TEST_F(CompletionTest, WhileShownTheConfettiFallsAndATapAnywhereSparklesAndTheTimingStays) {
  start_game(2);
  std::vector<float> confetti_heights;
  auto confetti = [&] {
    std::vector<float> heights;
    for (Object* o : rt().scene_order(true))
      if (o->name() == "Confetti") heights.push_back(o->position().y);
    return heights;
  };
  int still_frames = 0;
  int frames = 0;
  DrawList last;
  bool tapped = false;
  hook = [&] {
    ++frames;
    if (frames == 2) confetti_heights = confetti();
    if (frames > 1 && host().draw_list() == last) ++still_frames;
    last = host().draw_list();
    if (frames == 120) {  // 2 s in: a tap on the grass, far from the card
      run("heard");
      ok("down 100 60");
      ok("up");
      tapped = true;
      EXPECT_EQ(screen()->object().get_component<Celebration>()->burstCount, 1);
      EXPECT_EQ(words(run("list TapSparkle")).size(), 6u);
      EXPECT_EQ(run("heard"), "ok sounds/twinkle");
    }
    if (frames == 180) {
      EXPECT_EQ(run("list TapSparkle"), "ok") << "the sparkles have faded away";
      const std::vector<float> now = confetti();
      ASSERT_EQ(now.size(), confetti_heights.size());
      ASSERT_FALSE(now.empty());
      int fell = 0;
      for (size_t i = 0; i < now.size(); ++i) fell += now[i] < confetti_heights[i];
      EXPECT_GT(fell, static_cast<int>(now.size()) / 2) << "the confetti falls (a piece that left the bottom is back at the top)";
    }
  };
  const Run r = win();
  EXPECT_TRUE(tapped);
  EXPECT_EQ(still_frames, 0) << "the celebration never stands still";
  EXPECT_NEAR(r.home_at - r.shown_at, 5.0, 0.05) << "two stars: the main menu about 5.0 s after the screen showed";
  EXPECT_EQ(run("save Stars"), "ok 2");
}

TEST_F(CompletionTest, Screenshots) {
  const char* dir = std::getenv("TINYFARM_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set TINYFARM_SCREENSHOT_DIR to write the pictures";
  std::filesystem::create_directories(dir);
  const std::pair<int, int> shapes[] = {{1280, 720}, {1024, 768}, {1560, 720}, {768, 1024}};
  for (auto [w, h] : shapes) {
    start_game(3, w, h);
    player().PlusStars(9);
    completion().ActivateCongrats();
    ok("wait 2.3");  // the first star has arrived, the others glide
    std::string name = std::string(dir) + "/congrats-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
    ok("screenshot " + name);
  }
  // The celebration in motion: a tap's sparkles and the falling confetti, frame after frame.
  start_game(2);
  completion().ActivateCongrats();
  ok("wait 2");
  ok("down 300 200");
  ok("up");
  for (int shot = 0; shot < 3; ++shot) {
    ok("frames 8");
    ok("screenshot " + std::string(dir) + "/congrats-alive-" + std::to_string(shot) + ".png");
  }
}

}  // namespace
}  // namespace tf::test
