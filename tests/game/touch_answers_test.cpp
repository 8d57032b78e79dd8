// Every touch gets an answer and a waiting child gets a hint: pressed looks on every control and
// tile (sliding off lets go, a release there clicks nothing), the nudge after 8 s without a touch,
// the soft answer to a tap on what cannot act now, and a Pair picture's own sound as it turns up.
#include <algorithm>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/behaviours/nudge.h"
#include "engine/data/scene_library.h"
#include "game_fixture.h"
#include "temp_assets.h"

namespace tf::test {
namespace {

class TouchAnswersTest : public GameTest {
 protected:
  Object* object(const std::string& name) { return rt().find(name); }
  Vec3 scale_of(const std::string& name) {
    Object* o = object(name);
    return o ? o->local_scale() : Vec3{0, 0, 0};
  }
  float tilt_of(const std::string& name) {
    Object* o = object(name);
    return o ? o->local_euler().z : 0;
  }
  /// The Pair board from the main menu, a second or two after each tap.
  void open_pair_board(int difficulty) {
    start("MainScene");
    ok("wait 1");
    ASSERT_NO_FATAL_FAILURE(enter_chooser("PairGameBtn", "wait 1"));
    choose_difficulty(difficulty, "wait 2");
  }
};

TEST_F(TouchAnswersTest, EveryControlLooksPressedWhileHeldAndLetsGoWhenTheFingerSlidesOff) {
  struct Case {
    const char* scene;
    std::vector<std::string> steps;  // to the screen that shows the control, at rest
    const char* control;
    bool starts_anywhere = false;  // the title's start: a press that began on it starts the game
  };
  const std::vector<std::string> to_pair = {"tap PairGameBtn", "wait 1", "tap Diff3Btn", "wait 2"};
  const Case cases[] = {
      {"Title", {"wait 6"}, "StartButton", true},
      {"MainScene", {"wait 2"}, "PairGameBtn"},
      {"MainScene", {"wait 2"}, "MyFarmBtn"},
      {"MainScene", {"wait 2"}, "SoundBtn"},
      {"MainScene", {"wait 2"}, "QuitBtn"},
      {"MainScene", {"wait 2"}, "ParentBtn"},
      {"GoodNight", {"wait 2"}, "ParentBtn"},
      {"MainScene", {"wait 1", "tap ParentBtn", "frames 1"}, "Answer2"},
      {"MemorySceneD", {"wait 2"}, "Diff1Btn"},
      {"MemorySceneD", {"wait 2"}, "HomeBtn"},
      {"PollinateSceneD", {"wait 2"}, "Diff2Btn"},
      {"GrocerySceneD", {"wait 2"}, "Diff3Btn"},
      {"MainScene", to_pair, "Tile7"},
      {"MainScene", to_pair, "HomeBtn"},
      {"PollinateScene", {"wait 2"}, "HomeBtn"},
      {"GroceryScene", {"wait 2"}, "HomeBtn"},
      {"GrowScene", {"wait 3"}, "seedbag"},
      {"MyFarm", {"wait 2"}, "ShopBtn"},
      {"MyFarm", {"wait 2"}, "ChickenRadio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.control);
    start(c.scene);
    for (const std::string& step : c.steps) ok(step);
    const std::string scene = run("scene");
    const Vec3 rest = scale_of(c.control);
    ASSERT_NE(rest.x, 0);
    const std::string at = screen_of(c.control);

    ok("down " + at);
    ok("frames 1");
    EXPECT_LT(scale_of(c.control).y, rest.y * 0.97f) << "pressed in from the press frame";
    EXPECT_GT(scale_of(c.control).y, rest.y * 0.85f) << "only slightly";
    EXPECT_EQ(scale_of(c.control).x * rest.x > 0, true) << "a mirrored tile stays mirrored";

    ok("move 2 2");  // slid off, to a corner
    ok("frames 1");
    EXPECT_EQ(scale_of(c.control), rest) << "sliding off lets go at once";
    ok("move " + at);
    ok("frames 1");
    EXPECT_LT(scale_of(c.control).y, rest.y * 0.97f) << "back on it, pressed again";
    ok("move 2 2");
    ok("up");
    ok("frames 1");
    if (c.starts_anywhere) continue;
    EXPECT_EQ(scale_of(c.control), rest);
    EXPECT_EQ(run("scene"), scene) << "a release off the control clicks nothing";
  }
}

TEST_F(TouchAnswersTest, TheMenuNudgesItsPicturesInTurnAfterEightSecondsWithoutATouch) {
  start("MainScene");
  const char* pictures[] = {"PairGameBtn", "PollinateGameBtn", "GroceryGameBtn"};
  ok("wait 7.9");
  EXPECT_EQ(number("get MainMenu Nudge nudgeCount"), 0);
  for (const char* p : pictures) EXPECT_EQ(tilt_of(p), 0) << p;
  ok("wait 0.15");  // past 8 s: the first picture moves within a frame of its timer
  EXPECT_EQ(number("get MainMenu Nudge nudgeCount"), 1);
  EXPECT_NE(tilt_of("PairGameBtn"), 0);
  ok("wait 1");
  EXPECT_EQ(tilt_of("PairGameBtn"), 0) << "a wiggle ends where it began";
  ok("wait 3");
  EXPECT_EQ(number("get MainMenu Nudge nudgeCount"), 2);
  EXPECT_NE(tilt_of("PollinateGameBtn"), 0) << "the next picture takes its turn";

  // A touch anywhere starts the wait again.
  ok("wait 1");
  ok("down 640 40");
  ok("up");
  ok("wait 7.8");
  EXPECT_EQ(number("get MainMenu Nudge nudgeCount"), 2);
  ok("wait 0.3");
  EXPECT_EQ(number("get MainMenu Nudge nudgeCount"), 3);
}

TEST_F(TouchAnswersTest, AWiggleEndsWhereThePictureRestsThoughItWasPressedOrHoppedMeanwhile) {
  start("MainScene");
  ok("wait 2");
  const Vec3 rest = scale_of("PairGameBtn");
  ok("wait 6.1");  // the Pair picture wiggles
  ASSERT_NE(tilt_of("PairGameBtn"), 0);
  ok("down " + screen_of("PairGameBtn"));
  ok("frames 1");
  EXPECT_EQ(tilt_of("PairGameBtn"), 0) << "the wiggle gives way to the finger";
  EXPECT_LT(scale_of("PairGameBtn").y, rest.y * 0.97f);
  ok("move 2 2");
  ok("up");
  ok("wait 1");
  EXPECT_EQ(scale_of("PairGameBtn"), rest);
  EXPECT_EQ(tilt_of("PairGameBtn"), 0);

  // Every picture hops at 10 s, 20 s, ...; a touch at 2.3 s brings the first nudge at 10.3 s, at
  // the top of the hop. The wiggle still ends where the picture rests.
  start("MainScene");
  ok("wait 2.3");
  ok("down 640 40");
  ok("up");
  ok("wait 8.05");
  EXPECT_GT(scale_of("PairGameBtn").y, rest.y * 1.03f) << "hopping";
  EXPECT_NE(tilt_of("PairGameBtn"), 0) << "and nudged";
  ok("wait 1.5");
  EXPECT_EQ(scale_of("PairGameBtn"), rest);
  EXPECT_EQ(tilt_of("PairGameBtn"), 0);
}

TEST_F(TouchAnswersTest, ThePairBoardNudgesOnlyCoveredTilesAndAWonBoardNothing) {
  open_pair_board(1);
  // One tile turned up: it is no candidate, the covered ones are.
  ok("tap Tile1");
  ok("wait 8.2");
  EXPECT_EQ(number("get MemoryGame Nudge nudgeCount"), 1);
  EXPECT_EQ(tilt_of("Tile1"), 0) << "the turned tile is not nudged";

  // Play the board to the end: then nothing is left to nudge.
  start("MainScene");
  open_pair_board(1);
  std::vector<std::string> tiles = words(run("list Tile"));
  ASSERT_EQ(tiles.size(), 4u);
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t j = i + 1; j < tiles.size(); ++j) {
      if (!object(tiles[i]) || !object(tiles[j])) continue;
      if (field(run("find " + tiles[i]), "sprite")[0] != field(run("find " + tiles[j]), "sprite")[0]) continue;
      ok("tap " + tiles[i]);
      ok("tap " + tiles[j]);
      ok("wait 4.6");
    }
  ASSERT_TRUE(words(run("list Tile")).empty()) << "the board is won";
  // The congratulations screen comes before 8 s have passed, so the nudge's turn is called here.
  Nudge* nudge = object("MemoryGame")->get_component<Nudge>();
  ASSERT_TRUE(nudge);
  const int before = nudge->nudgeCount;
  nudge->NudgeNext();
  ok("frames 2");
  EXPECT_EQ(nudge->nudgeCount, before);
}

// A child who looks away hears the third nudge on: the tile's own soft sound, quietly. After half
// a minute without a touch the board stops asking and nothing is due any more, until a touch.
TEST_F(TouchAnswersTest, FromTheThirdNudgeWithoutATouchItSoundsAndAfterHalfAMinuteItStops) {
  open_pair_board(2);
  run("heard");
  auto heard_now = [&] { return run("heard"); };
  ok("wait 8.1");
  EXPECT_EQ(number("get MemoryGame Nudge nudgeCount"), 1);
  EXPECT_EQ(heard_now(), "ok") << "the first nudge is only seen";
  ok("wait 4");
  EXPECT_EQ(heard_now(), "ok") << "and the second";
  ok("wait 4");
  EXPECT_EQ(number("get MemoryGame Nudge nudgeCount"), 3);
  EXPECT_EQ(heard_now(), "ok sounds/soft_boop") << "the third is heard";
  ok("wait 4");
  EXPECT_EQ(heard_now(), "ok sounds/soft_boop");

  ok("wait 40");  // a minute since the board came: the nudges at 8, 12 ... 28 s, and no more
  const double given = number("get MemoryGame Nudge nudgeCount");
  EXPECT_EQ(given, 6);
  EXPECT_EQ(number("get MemoryGame Nudge heardCount"), given - 2);
  ok("wait 30");
  EXPECT_EQ(number("get MemoryGame Nudge nudgeCount"), given) << "left alone, it stops asking";
  EXPECT_GT(rt().next_change(), 3600) << "and nothing more is due: the window rests for good";

  // A touch starts it all again, silent at first.
  ok("down 640 40");
  ok("up");
  ok("wait 8.2");
  EXPECT_EQ(number("get MemoryGame Nudge nudgeCount"), given + 1);
  EXPECT_EQ(number("get MemoryGame Nudge heardCount"), given - 2);
}

// The pictures' pulses repeat by themselves; left alone, they stop with the nudges, each in its
// rest pose, and the window then has nothing due. A touch brings them back with the nudges.
TEST_F(TouchAnswersTest, LeftAloneTheInvitationsThatRepeatStopInTheirRestPoseAndATouchBringsThemBack) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> pulsing;
  };
  const Case cases[] = {
      {"the main menu", {}, {"PairGameBtn", "PollinateGameBtn", "GroceryGameBtn", "GrowGameBtn", "MyFarmBtn"}},
      {"a chooser", {"tap PairGameBtn", "wait 1"}, {"Diff1Btn", "Diff2Btn", "Diff3Btn"}},
      // The barn doors' wiggle is the barn's own: no animator stops, its script waits for a touch.
      {"the farm", {"tap MyFarmBtn", "wait 2", "tap InstructionsCloseBtn"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("MainScene");
    for (const std::string& step : c.steps) ok(step);
    std::vector<Vec3> rest_scale;
    for (const std::string& name : c.pulsing) rest_scale.push_back(rt().find(name)->local_scale());
    auto pulsing = [&] {
      int n = 0;
      for (const std::string& name : c.pulsing) n += rt().find(name)->get_component<Animator>()->enabled();
      return n;
    };
    ok("wait 20");
    EXPECT_EQ(pulsing(), static_cast<int>(c.pulsing.size())) << "they invite while the nudges do";
    EXPECT_LT(rt().next_change(), 10) << "something is still due";
    ok("wait 25");
    EXPECT_EQ(pulsing(), 0) << "left alone past the nudges, they stop";
    for (size_t i = 0; i < c.pulsing.size(); ++i)
      EXPECT_TRUE(rt().find(c.pulsing[i])->local_scale() == rest_scale[i]) << c.pulsing[i] << " stopped at rest";
    EXPECT_GT(rt().next_change(), 3600) << "nothing is due";
    ok("down 640 700");
    ok("up");
    ok("frames 2");
    EXPECT_EQ(pulsing(), static_cast<int>(c.pulsing.size())) << "a touch brings them back";
    EXPECT_LT(rt().next_change(), 10) << "and the wait for the nudges";
  }
}

TEST_F(TouchAnswersTest, GroceryNudgesOnlyTheCratesOfVegetablesTheOrderAsksFor) {
  start("GroceryScene");
  ok("wait 2");  // the first animal stands, its order in the bubble
  const std::vector<std::string> order = words(run("list Order"));
  ASSERT_FALSE(order.empty());
  const char* kinds[] = {"Carrot", "Tomato", "Potato", "Broccoli", "Eggplant"};
  ok("wait 6.1");  // 0.1 s into the first nudge: the crate sways
  for (int nudge = 0; nudge < 4; ++nudge) {
    SCOPED_TRACE("nudge " + std::to_string(nudge + 1));
    int tilted = 0;
    for (const char* kind : kinds) {
      if (tilt_of(std::string(kind) + "Crate") == 0) continue;
      ++tilted;
      EXPECT_NE(std::find(order.begin(), order.end(), std::string("Order") + kind), order.end()) << kind;
    }
    EXPECT_EQ(tilted, 1);
    ok("wait 4");
  }
}

TEST_F(TouchAnswersTest, ATapOnWhatCannotActNowGetsASoftAnswerNeverTheWrongSound) {
  struct Case {
    const char* name;
    std::string scene;
    std::vector<std::string> steps;
    const char* target;
    const char* sound;
    const char* again_after;  // a wait after which it answers again
  };
  const Case cases[] = {
      {"the panda", "Title", {"wait 6"}, "Panda", "sounds/giggle", "wait 1.5"},
      {"the sun", "Title", {"wait 6"}, "Sun", "sounds/twinkle", "wait 1.5"},
      {"the cloud", "Title", {"wait 6"}, "CloudRight", "sounds/soft_boop", "wait 1"},
      // A Grocery animal waiting for its order hops with its own call.
      {"the Grocery cow", "GroceryScene", {"wait 2"}, "Animal1", "sounds/pair_moo", "wait 0.7"},
      // Grow's bubble, bed and the hose lying on the grass while the animal waits for its seeds.
      {"Grow's bubble", "GrowScene", {"wait 3.5"}, "SpeechBubble", "sounds/soft_boop", "wait 0.5"},
      {"Grow's bed", "GrowScene", {"wait 3.5"}, "Bed", "sounds/rustle", "wait 0.5"},
      {"Grow's hose on the grass", "GrowScene", {"wait 3.5"}, "HoseGround", "sounds/soft_boop", "wait 0.5"},
      {"a chooser's big picture", "GrocerySceneD", {"wait 1"}, "GamePicture", "sounds/pair_crunch", "wait 0.5"},
      // Two tiles up: the board is locked until the compare panel covers it 1.5 s later.
      {"a tile of a locked board", "MainScene",
       {"tap PairGameBtn", "wait 1", "tap Diff2Btn", "wait 2", "tap Tile1", "tap Tile2", "wait 0.7"}, "Tile3",
       "sounds/soft_boop", "wait 0.5"},
      // Then the panel covers the board: a tap on it gets the quiet sound alone.
      {"the open compare panel", "MainScene",
       {"tap PairGameBtn", "wait 1", "tap Diff2Btn", "wait 2", "tap Tile1", "tap Tile2", "wait 2"}, "ComparePanel",
       "sounds/soft_boop", "wait 0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.scene);
    for (const std::string& step : c.steps) ok(step);
    const std::string scene = run("scene");
    run("heard");
    ok("tap " + std::string(c.target));
    ok("frames 2");
    EXPECT_EQ(number("get " + std::string(c.target) + " SoftAnswer answerCount"), 1);
    EXPECT_EQ(run("heard"), "ok " + std::string(c.sound));
    EXPECT_EQ(run("scene"), scene);
    // Drumming on it gives one answer at a time, not a pile of them.
    ok("tap " + std::string(c.target));
    EXPECT_EQ(number("get " + std::string(c.target) + " SoftAnswer answerCount"), 1);
    ok(c.again_after);
    ok("tap " + std::string(c.target));
    EXPECT_EQ(number("get " + std::string(c.target) + " SoftAnswer answerCount"), 2);
  }
}

// In the orchard everything answers while the bee works: a bud (its collider on before the bee
// has passed it, off after) pips and wiggles, a tree rustles and wiggles, the bee loops with a
// buzz, and once the bee has passed every bud the nudge shows the open flower, and only that.
TEST_F(TouchAnswersTest, InTheOrchardBudsTreesAndTheBeeAnswerAndTheNudgeShowsTheOpenFlower) {
  start("MainScene");
  for (const char* step : {"wait 1", "tap PollinateGameBtn", "wait 1", "tap Diff1Btn", "frames 2"}) ok(step);
  ASSERT_EQ(run("scene"), "ok PollinateScene");
  auto bud_now = [&](const char* tree) -> std::string {
    for (const std::string& b : words(run("list Bloom")))
      if (object(b)->parent()->name() == tree && run("get " + b + " PollinateObjScript isFlower") == "ok false") return b;
    return "";
  };
  struct Case {
    const char* what;
    std::function<std::string()> target;
    const char* sound;
  };
  const Case cases[] = {
      {"a bud the bee has not reached", [&] { return bud_now("PearTree"); }, "ok sounds/bud_pip"},
      {"the bee", [] { return std::string("Bee"); }, "ok sounds/bee_loop"},
      {"a bud the bee has passed", [&] { return bud_now("AppleTree"); }, "ok sounds/bud_pip"},
      {"a tree", [] { return std::string("AppleTree"); }, "ok sounds/rustle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = c.target();
    ASSERT_FALSE(target.empty());
    run("heard");
    ok("tap " + target);
    EXPECT_EQ(run("heard"), c.sound);
    if (target != "Bee") {
      EXPECT_NE(tilt_of(target), 0) << "it wiggles";
    }
    ok("wait 1");
    if (target != "Bee") {
      EXPECT_EQ(tilt_of(target), 0) << "and stands straight again";
    } else {
      EXPECT_EQ(number("get Bee BeeFly loopCount"), 1);
    }
  }

  // Once the bee has flown both ways it has passed every bud; then, whenever a flower is open, the
  // nudge's turn finds the open flower alone. The bee makes a flower fruit within a few seconds,
  // so whether a turn due 8 s after the last touch falls while one is open depends on the bee's
  // pace at the screen's shape: the turn is called here, while one is.
  for (int turns = 0, i = 0; turns < 2 && i < 60 * 20; ++i) {
    const bool left = run("get Bee BeeFly facingLeft") == "ok true";
    ok("frames 1");
    if ((run("get Bee BeeFly facingLeft") == "ok true") != left) ++turns;
  }
  Nudge* nudge = object("PollinateGame")->get_component<Nudge>();
  ASSERT_TRUE(nudge);
  for (int i = 0; i < 60 * 20; ++i) {
    ok("frames 1");
    std::string open;
    for (const std::string& b : words(run("list Bloom")))
      if (run("get " + b + " PollinateObjScript isFlower") == "ok true" &&
          run("get " + b + " PollinateObjScript isFruit") == "ok false")
        open = b;
    if (open.empty()) continue;
    const int before = nudge->nudgeCount;
    nudge->NudgeNext();
    ok("frames 2");
    EXPECT_EQ(nudge->nudgeCount, before + 1);
    EXPECT_NE(tilt_of(open), 0) << open << " is nudged";
    for (const std::string& b : words(run("list Bloom")))
      if (b != open) {
        EXPECT_EQ(tilt_of(b), 0) << b << " is not nudged";
      }
    return;
  }
  ADD_FAILURE() << "no flower opened";
}

// A soft answer that calls an operation must find it on its object when the scene loads.
TEST_F(TouchAnswersTest, ASoftAnswerWhoseOperationNoScriptOffersIsRefusedAtLoad) {
  start("Title");  // the game's classes are registered by the host
  struct Case {
    const char* what;
    std::string objects;
    std::string message;  // "" for a scene that loads
  };
  const std::string bee = R"({"name": "L"}, {"name": "R"}, {"name": "Bee", "components": [
      {"type": "BeeFly", "_startPositionPoint": "R", "_endPositionPoint": "L"}, {"type": "SoftAnswer", "operation": )";
  const Case cases[] = {
      {"the bee's loop", bee + R"("Loop"}]})", ""},
      {"a misspelt loop", bee + R"("Lop"}]})", "operation Lop: no component of the object has this operation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempAssets assets;
    assets.write("scenes/Check.json", "{\"objects\": [" + c.objects + "]}");
    SceneLibrary library{assets.files()};
    Runtime check_rt;
    check_rt.set_scene_source(&library);
    check_rt.set_service<AssetFiles>(const_cast<AssetFiles*>(&assets.files()));
    auto error = check_rt.load_scene_now("Check");
    if (c.message.empty()) {
      EXPECT_FALSE(error) << *error;
    } else {
      ASSERT_TRUE(error);
      EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    }
  }
}

TEST_F(TouchAnswersTest, APairPictureSpeaksAsItTurnsUpAndTheWrongSoundIsQuieterThanTheRightOne) {
  const std::pair<char, const char*> voices[] = {{'0', "sounds/pair_moo"},   {'1', "sounds/pair_oink"},
                                                 {'2', "sounds/pair_cluck"}, {'3', "sounds/pair_baa"},
                                                 {'4', "sounds/pair_crunch"}, {'5', "sounds/pair_crunch"}};
  open_pair_board(3);
  std::vector<std::string> tiles = words(run("list Tile"));
  ASSERT_EQ(tiles.size(), 12u);
  // Two tiles of different pictures: each speaks in the frame its cover goes, after the click.
  std::string first = tiles[0], second;
  const char first_key = field(run("find " + first), "sprite")[0];
  for (const std::string& t : tiles)
    if (field(run("find " + t), "sprite")[0] != first_key) second = t;
  ASSERT_FALSE(second.empty());
  for (const std::string& tile : {first, second}) {
    SCOPED_TRACE(tile);
    const char key = field(run("find " + tile), "sprite")[0];
    const char* voice = nullptr;
    for (const auto& [k, v] : voices)
      if (k == key) voice = v;
    ASSERT_TRUE(voice);
    run("heard");
    ok("tap " + tile);
    EXPECT_EQ(run("heard"), "ok sounds/click");
    int frames = 0;
    std::string heard = "ok";
    while (heard == "ok" && frames < 120) {
      ok("frames 1");
      ++frames;
      heard = run("heard");
    }
    EXPECT_EQ(heard, std::string("ok ") + voice);
    Object* cover = object(tile)->child(0);
    ASSERT_TRUE(cover);
    EXPECT_FALSE(cover->active_self()) << "the picture shows when it speaks";
    EXPECT_GT(frames, 20) << "not before the turn reaches the picture";
  }
  // The wrong pair is answered, softly: under half the volume the correct chime plays at.
  ok("wait 3");
  EXPECT_NE(run("heard").find("sounds/wrong"), std::string::npos);
  float wrong_volume = -1;
  for (const auto& p : rt().service<AudioSystem>()->recent_plays())
    if (p.clip == "sounds/wrong") wrong_volume = p.volume;
  EXPECT_GT(wrong_volume, 0);
  EXPECT_LT(wrong_volume, 0.5f);
}

}  // namespace
}  // namespace tf::test
