// The scene flow as a child plays it: the title unfolding and its start button, every button of
// the main menu and of the three difficulty choosers, the home buttons of the games and the farm,
// and the back key (shell_quit_test.cpp: the quit control).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "game_fixture.h"
#include "game/shell/player.h"
#include "game/shell/scene_handler.h"
#include "game/shell/title_script.h"

namespace tf::test {
namespace {

// What a game controller sees of the profile when its scene is created.
class DifficultyProbe : public Component {
 public:
  // It is static, so a test can read it after the probe's scene has gone. The value -1 means
  // either that no probe has run since the last reset or that one ran with no profile present.
  static inline int seen_on_creation = -1;
  void awake() override {
    Player* p = Player::Instance();
    // Runs inside Awake, so it records the difficulty as it stood while the scene was being
    // created; a store that came later would not show here.
    seen_on_creation = p ? p->GetDifficulty() : -1;
  }
};

// Builds scenes as the game does and puts a probe on the first root of each, so that the probe's
// Awake runs when the scene is created, like a game controller's.
class ProbingSource : public SceneSource {
 public:
  // Keeps a reference and owns nothing, so the wrapped source must outlive this object.
  explicit ProbingSource(SceneSource& inner) : inner_(inner) {}
  bool has_scene(std::string_view name) const override { return inner_.has_scene(name); }
  // The inner source must run first, because it is what fills the roots. A failed or rootless
  // build gets no probe, and the inner error goes back unchanged, so a load fails just as it would
  // without the wrapper.
  std::optional<std::string> build_scene(std::string_view name, Runtime& rt, std::vector<Object*>& roots) override {
    auto err = inner_.build_scene(name, rt, roots);
    if (!err && !roots.empty()) roots.front()->add_component<DifficultyProbe>();
    return err;
  }
  Object* build_template(std::string_view path, Runtime& rt, std::string& error) override {
    return inner_.build_template(path, rt, error);
  }
  std::vector<std::string> templates_under(std::string_view folder) const override {
    return inner_.templates_under(folder);
  }

 private:
  SceneSource& inner_;
};

class FlowTest : public GameTest {
 protected:
  size_t clicks() { return plays("sounds/click"); }
  Player& player() { return *Player::Instance(); }
};

TEST_F(FlowTest, TitleUnfoldsLetteringStartButtonPandaFoxEachAfterThePrevious) {
  start("Title");
  struct Step {
    double until;  // seconds since the start
    bool start_button, panda, fox;
  };
  // Lettering 1.0 s, start button 0.6 s, panda 0.7 s, fox 0.7 s; each starts with the previous event.
  const Step steps[] = {{0.5, false, false, false}, {1.3, true, false, false}, {1.9, true, true, false},
                        {2.7, true, true, true}, {6.0, true, true, true}};
  // With those lengths the button is due at 1.0 s, the panda at 1.6 s, the fox at 2.3 s, and the
  // fox ends at 3.0 s. The checks at 0.5, 1.3, 1.9 and 2.7 s each fall inside one of these gaps,
  // well away from its edges, and the one at 6.0 s comes after everything.
  double now = 0;
  for (const Step& s : steps) {
    // The table holds absolute times while the command waits for a span, so the difference is
    // passed: the second step waits 1.3 - 0.5 = 0.8 s.
    ok("wait " + std::to_string(s.until - now));
    now = s.until;
    SCOPED_TRACE("at " + std::to_string(s.until) + " s");
    EXPECT_TRUE(shown("TitleText"));
    EXPECT_EQ(shown("StartButton"), s.start_button);
    EXPECT_EQ(shown("Panda"), s.panda);
    EXPECT_EQ(shown("Fox"), s.fox);
  }
  // The last animation was over at about 3.0 s, so three idle seconds have passed without the
  // title moving on by itself.
  EXPECT_EQ(rt().scene_name(), "Title") << "the title waits for the child";
  // The fox's own report names none of the three: nothing new, the report stays the fox's.
  EXPECT_EQ(rt().find("TitleScripts")->get_component<TitleScript>()->animationClipComplete, "Fox");
}

TEST_F(FlowTest, StartButtonLoadsTheMainMenuWithAClickAsSoonAsItShows) {
  struct Case {
    const char* name;
    // At 1.2 s the button is on show but its own 0.6 s animation is still running; at 4.0 s all
    // the animations are over.
    double wait;  // seconds after the start
  } const cases[] = {{"before the panda and the fox", 1.2}, {"after everything", 4.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tap of the previous case left the title, so each case needs a new run for its wait to
    // count from the start of the unfolding.
    start("Title");
    ok("wait " + std::to_string(c.wait));
    ASSERT_TRUE(shown("StartButton"));
    size_t before = clicks();
    ok("tap StartButton");
    EXPECT_EQ(rt().scene_name(), "MainScene");
    EXPECT_EQ(clicks(), before + 1);
  }
}

TEST_F(FlowTest, PressOnTheStartButtonReleasedElsewhereStillStartsButAPressElsewhereDoesNot) {
  start("Title");
  ok("wait 4");
  std::string at = run("find StartButton");
  std::string screen = field(at, "screen");
  // The field reads "x,y" but the pointer commands want "x y", so it is cut at the comma; the
  // parts stay text because they are only passed on.
  std::string x = screen.substr(0, screen.find(',')), y = screen.substr(screen.find(',') + 1);
  ok("down 100 100");  // the sky
  // The release completes a whole press on the sky, so the next one begins cleanly on the button.
  ok("up");
  EXPECT_EQ(rt().scene_name(), "Title");
  ok("down " + x + " " + y);
  // Moves to the same sky spot as before, so the two presses end alike and differ only in where
  // they began.
  ok("move 100 100");
  ok("up");
  EXPECT_EQ(rt().scene_name(), "MainScene") << "releasing a press that began on the button starts the game";
}

TEST_F(FlowTest, EveryMainMenuButtonClicksAndOpensItsScene) {
  struct Case {
    const char* button;
    const char* scene;
  } const cases[] = {{"PairGameBtn", "MemorySceneD"},
                     {"PollinateGameBtn", "PollinateSceneD"},
                     {"GroceryGameBtn", "GrocerySceneD"},
                     {"GrowGameBtn", "GrowScene"},
                     {"MyFarmBtn", "MyFarm"}};
  start("MainScene");
  ok("frames 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The tap of the previous case opened another scene, so the menu has to be loaded again before
    // its next button can be found.
    ok("load MainScene");
    // The choosers store 1 to 3, so a 7 that is still there after the tap shows that no button
    // wrote a difficulty.
    player().SetDifficulty(7);
    size_t before = clicks();
    ok(std::string("tap ") + c.button);
    EXPECT_EQ(rt().scene_name(), c.scene);
    EXPECT_EQ(clicks(), before + 1) << "one click per tap";
    EXPECT_EQ(player().GetDifficulty(), 7) << "the menu stores no difficulty";
  }
}

// A row of the table of games is all that names a game to the shell: its button must be on the
// menu, the chooser it opens must start its game, and its operations by name must load its scenes.
TEST_F(FlowTest, EveryRowOfTheTableOfGamesIsPlayableFromTheMenuAndByItsOperations) {
  start("MainScene");
  ok("frames 1");
  for (const GameRow& game : game_table()) {
    SCOPED_TRACE(game.menu_button);
    ok("load MainScene");
    ok(std::string("tap ") + game.menu_button);
    EXPECT_EQ(rt().scene_name(), game.menu_scene());
    if (game.chooser_scene) {
      ok("tap Diff1Btn");
      EXPECT_EQ(rt().scene_name(), game.game_scene);
    }
    struct Op {
      const char* name;
      const char* scene;
    } const ops[] = {{game.load_chooser_op, game.chooser_scene}, {game.load_game_op, game.game_scene}};
    for (const Op& op : ops) {
      if (!op.name) continue;
      ok("load MainScene");
      auto* handler = rt().spawn("Handler")->add_component<SceneHandler>();
      EXPECT_TRUE(rt().call(*handler, op.name)) << op.name;
      ok("frames 1");
      EXPECT_EQ(rt().scene_name(), op.scene) << op.name;
    }
  }
}

TEST_F(FlowTest, ChooserDifficultyButtonsStoreTheDifficultyBeforeTheGameIsCreated) {
  struct Case {
    const char* chooser;
    const char* button;
    const char* game;
    int difficulty;
  } const cases[] = {
      {"MemorySceneD", "Diff1Btn", "MemoryScene", 1},       {"MemorySceneD", "Diff2Btn", "MemoryScene", 2},
      {"MemorySceneD", "Diff3Btn", "MemoryScene", 3},       {"PollinateSceneD", "Diff1Btn", "PollinateScene", 1},
      {"PollinateSceneD", "Diff2Btn", "PollinateScene", 2}, {"PollinateSceneD", "Diff3Btn", "PollinateScene", 3},
      {"GrocerySceneD", "Diff1Btn", "GroceryScene", 1},     {"GrocerySceneD", "Diff2Btn", "GroceryScene", 2},
      {"GrocerySceneD", "Diff3Btn", "GroceryScene", 3},
  };
  start("MainScene");
  // Made after start(), since it wraps the source that the started runtime holds. It is a local,
  // so it has to stay in scope through the loads below.
  ProbingSource probing(*rt().scene_source());
  rt().set_scene_source(&probing);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chooser) + " " + c.button);
    ok(std::string("load ") + c.chooser);
    player().SetDifficulty(0);
    // Must come after the chooser's load, because that load creates a scene with a probe of its
    // own and overwrites the value. Both resets also stop a result left by the previous case from
    // passing for this one.
    DifficultyProbe::seen_on_creation = -1;
    size_t before = clicks();
    ok(std::string("tap ") + c.button);
    EXPECT_EQ(rt().scene_name(), c.game);
    // The check on the profile below would pass even if the store came after the game's creation;
    // only the value caught by the probe proves the order.
    EXPECT_EQ(DifficultyProbe::seen_on_creation, c.difficulty) << "the game reads the difficulty on creation";
    EXPECT_EQ(player().GetDifficulty(), c.difficulty);
    EXPECT_EQ(clicks(), before + 1);
  }
}

TEST_F(FlowTest, ChooserClickRunsAllItsListenersBeforeTheLoad) {
  // Click, load, store: the load only asks for the next scene, so the store that follows it still
  // lands in this scene's frame, and nothing else (no binding in the data) doubles a listener.
  start("MemorySceneD");
  ok("frames 1");
  for (const char* name : {"Diff1Btn", "Diff2Btn", "Diff3Btn"}) {
    SCOPED_TRACE(name);
    Button* b = rt().find(name)->get_component<Button>();
    EXPECT_TRUE(b->bindings().empty());
    // One listener each for the click sound, the load and the store. A fourth would mean something
    // was added twice, which could double the click or the load.
    EXPECT_EQ(b->listener_count(), 3u);
  }
  Button* home = rt().find("HomeBtn")->get_component<Button>();
  EXPECT_TRUE(home->bindings().empty());
  // Home has the click and the load but no store, so the difficulty passes through it untouched.
  EXPECT_EQ(home->listener_count(), 2u);
  player().SetDifficulty(0);
  size_t before = clicks();
  // Calls the listeners directly and runs no frame, which leaves the moment between the request
  // and the load open to inspection. The tap command would already have reached the next scene.
  rt().find("Diff3Btn")->get_component<Button>()->invoke();
  EXPECT_TRUE(rt().load_requested());
  EXPECT_EQ(rt().scene_name(), "MemorySceneD") << "the load waits for the end of the frame";
  EXPECT_EQ(player().GetDifficulty(), 3);
  EXPECT_EQ(clicks(), before + 1);
}

TEST_F(FlowTest, EveryHomeButtonReturnsToTheMainMenuTheFarmsWithoutAClick) {
  struct Case {
    const char* scene;
    // Clicks expected from one tap: 0 for the farm, whose home button is silent, and 1 for the
    // others.
    size_t clicks;
  } const cases[] = {{"MemorySceneD", 1},   {"PollinateSceneD", 1}, {"GrocerySceneD", 1}, {"MemoryScene", 1},
                     {"PollinateScene", 1}, {"GroceryScene", 1},    {"GrowScene", 1},     {"MyFarm", 0}};
  start("MainScene");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    ok(std::string("load ") + c.scene);
    player().SetDifficulty(2);
    size_t before = clicks();
    ok("tap HomeBtn");
    EXPECT_EQ(rt().scene_name(), "MainScene");
    EXPECT_EQ(clicks(), before + c.clicks);
    EXPECT_EQ(player().GetDifficulty(), 2) << "home stores nothing";
  }
}

TEST_F(FlowTest, BackKeyStepsBackOneLevelInEverySceneAndSavesTheStars) {
  struct Case {
    const char* scene;
    const char* then;  // the scene after the key; "" = the game quits
    size_t clicks;     // as its home button clicks
  } const cases[] = {{"Title", "", 0},          {"MainScene", "Title", 0},      {"MemorySceneD", "MainScene", 1},
                     {"PollinateSceneD", "MainScene", 1}, {"GrocerySceneD", "MainScene", 1},
                     {"MemoryScene", "MainScene", 1},     {"PollinateScene", "MainScene", 1},
                     {"GroceryScene", "MainScene", 1},    {"GrowScene", "MainScene", 1},
                     {"MyFarm", "MainScene", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each case is a run of its own, since the first one ends with the game asked to quit.
    start(c.scene);
    ok("frames 2");
    player().SetDifficulty(2);
    // Leaves stars that are not in the store yet, so the saved value read below can match only if
    // the key wrote it.
    player().PlusStars(4);
    // Read back instead of assumed to be 4: a restart loads what the previous case saved, so the
    // count grows from 4 to 8, 12 and so on.
    const int stars = player().StarAmount();
    size_t before = clicks();
    ok("back");
    EXPECT_EQ(rt().quit_requested(), std::string(c.then).empty());
    // An empty "then" begins with the terminating zero, so the expected name falls back to the
    // case's own scene: quitting from Title leaves Title loaded.
    EXPECT_EQ(rt().scene_name(), *c.then ? c.then : c.scene);
    EXPECT_EQ(clicks(), before + c.clicks);
    EXPECT_EQ(run("save Stars"), "ok " + std::to_string(stars)) << "the key saves first";
    EXPECT_EQ(player().StarAmount(), stars) << "nothing paid";
    EXPECT_EQ(player().GetDifficulty(), 2) << "stores nothing";
  }
}

TEST_F(FlowTest, BackKeyWalksFromAGameToTheTitleAndOnlyThereQuits) {
  // The profile that survives from the first scene is the one that hears the key.
  start("Title");
  // 1.5 s is past the 1.0 s at which the button shows and short of the 1.6 s at which the panda
  // follows.
  ok("wait 1.5");
  ok("tap StartButton");
  ok("frames 1");
  ok("tap PairGameBtn");
  ok("tap Diff1Btn");
  ok("frames 2");
  ASSERT_EQ(rt().scene_name(), "MemoryScene");
  // The first step goes from the game straight to the main menu, not to the chooser it was opened
  // from; the second goes on to the title.
  for (const char* then : {"MainScene", "Title"}) {
    ok("back");
    EXPECT_EQ(rt().scene_name(), then);
    EXPECT_FALSE(rt().quit_requested());
    ok("frames 1");
  }
  ok("back");
  EXPECT_TRUE(rt().quit_requested());
}

TEST_F(FlowTest, NamesThatScriptsRelyOnAreUniqueAmongTheActiveObjects) {
  struct Case {
    const char* scene;
    std::vector<std::string> names;
  } const cases[] = {
      {"Title", {"StartButton"}},
      {"MainScene",
       {"PairGameBtn", "PollinateGameBtn", "GroceryGameBtn", "GrowGameBtn", "MyFarmBtn", "QuitBtn", "SoundBtn"}},
      {"MemorySceneD", {"HomeBtn", "Diff1Btn", "Diff2Btn", "Diff3Btn", "SoundBtn"}},
      {"PollinateSceneD", {"HomeBtn", "Diff1Btn", "Diff2Btn", "Diff3Btn", "SoundBtn"}},
      {"GrocerySceneD", {"HomeBtn", "Diff1Btn", "Diff2Btn", "Diff3Btn", "SoundBtn"}},
      {"MemoryScene", {"HomeBtn", "SoundBtn"}},
      {"PollinateScene", {"HomeBtn", "SoundBtn"}},
      {"GroceryScene", {"HomeBtn", "SoundBtn"}},
      {"GrowScene", {"HomeBtn", "SoundBtn"}},
      {"MyFarm", {"HomeBtn", "SoundBtn"}},
  };
  start("Title");
  // The start button does not exist for find until the lettering has finished, so the title needs
  // time to unfold before its names are counted.
  ok("wait 4");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Title is already loaded and unfolded; loading it again would begin the unfolding anew and
    // hide the button being counted.
    if (rt().scene_name() != c.scene) ok(std::string("load ") + c.scene);
    std::vector<Object*> active = rt().scene_order(true);
    for (const std::string& name : c.names) {
      size_t n = 0;
      // Adds 1 for each match, so the check for exactly 1 catches a missing name as well as a
      // doubled one.
      for (Object* o : active) n += o->name() == name;
      EXPECT_EQ(n, 1u) << name;
    }
  }
}

TEST_F(FlowTest, ActiveSceneCanBeLoadedAgainOnlyOnceRecorded) {
  start("GrowScene");
  ok("frames 1");
  SceneHandler::LoadActiveScene();
  EXPECT_FALSE(rt().load_requested()) << "nothing recorded yet: nothing to load";
  // Despite its name this records the current scene, GrowScene, as the one that LoadActiveScene
  // goes back to.
  SceneHandler::GetActiveScene();
  ok("load MainScene");
  SceneHandler::LoadActiveScene();
  // LoadActiveScene only asks for the load; the scene changes once a frame has run.
  ok("frames 1");
  EXPECT_EQ(rt().scene_name(), "GrowScene");
  start("MainScene");  // a new run remembers nothing of the last
  ok("frames 1");
  SceneHandler::LoadActiveScene();
  EXPECT_FALSE(rt().load_requested());
}

}  // namespace
}  // namespace tf::test
