// The Grocery game as a child plays it, through the automation driver's pointer: what a press on
// a crate, the ground or the animal shows and where; deliveries of wanted, unwanted and spent
// vegetables; the dragged vegetable kept on screen at three screen shapes; and the whole game at
// each difficulty from the main menu, a wrong vegetable first, to the stars and back.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/games/grocery/grocery_game_script.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

const std::vector<std::string> kVegetables{"Carrot", "Tomato", "Potato", "Broccoli", "Eggplant"};

class GroceryPlayTest : public GameTest {
 protected:
  GroceryGameScript& game() { return *rt().find("GroceryGame")->get_component<GroceryGameScript>(); }
  /// The order items shown in the bubble, in order.
  std::vector<std::string> order() { return words(run("list Order")); }
  /// The animal shown now ("" when none).
  std::string animal() {
    auto shown = words(run("list Animal"));
    return shown.empty() ? "" : shown[0];
  }
  /// Frames until the shown animal stands with an open order.
  void until_order_open() {
    ASSERT_TRUE(until([&] { return game().grocery; }, 5)) << "an animal stands and asks";
  }
  /// Replaces the open order by these kinds, in this order.
  void set_order(const std::vector<std::string>& kinds) {
    for (const ObjectRef& ref : game().spawned)
      if (Object* o = ref.get()) o->destroy();
    game().spawned.clear();
    Object* holder = game().speechContent.get();
    for (const std::string& kind : kinds) {
      Object* item = rt().instantiate(TemplateRef{"Prefabs/Grocery/Order" + kind}, holder);
      game().spawned.push_back(item->ref());
    }
    ok("frames 1");
  }
  /// Drags a vegetable from its crate onto the animal shown and lets go there.
  void deliver(const std::string& vegetable) {
    ok("down " + screen_of(vegetable + "Crate"));
    ok("move " + screen_of(animal()));
    ok("up");
  }
  std::string heard() { return run("heard"); }
  bool leaving() {
    Object* a = rt().find(animal());
    return a && a->get_component<Animator>()->get_bool("moveBack");
  }
  /// The vegetables shown now.
  std::vector<std::string> shown_vegetables() {
    std::vector<std::string> out;
    for (const std::string& v : kVegetables)
      if (rt().find(v)) out.push_back(v);
    return out;
  }
};

TEST_F(GroceryPlayTest, APressPicksTheVegetableOfItsCrateAndOnlyThat) {
  struct Step {
    const char* pointer;  // "down X", "move X" (X an object, or "sky"), "up"
    const char* shown;    // the vegetable shown after the step, "" for none
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a crate", {{"down BroccoliCrate", "Broccoli"}, {"move sky", "Broccoli"}, {"up", ""}}},
      {"the ground, then sliding onto a crate",
       {{"down sky", ""}, {"move TomatoCrate", "Tomato"}, {"move sky", "Tomato"}, {"up", ""}}},
      {"a second crate while dragging", {{"down PotatoCrate", "Potato"}, {"move EggplantCrate", "Potato"}, {"up", ""}}},
      {"the animal", {{"down animal", ""}, {"move sky", ""}, {"up", ""}}},
      {"the home button covers the world behind it (left held, so no click)", {{"down HomeBtn", ""}}},
  };
  open_from_menu("GroceryGameBtn", 2);
  until_order_open();
  set_order({"Carrot", "Carrot", "Carrot"});  // nothing that is picked here is wanted
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Step& s : c.steps) {
      std::string command = s.pointer;
      if (command != "up") {
        std::string target = command.substr(command.find(' ') + 1);
        // "sky": reached from the crates used here without passing the animal.
        std::string point = target == "sky" ? "1200 330" : target == "animal" ? screen_of(animal()) : screen_of(target);
        command = command.substr(0, command.find(' ')) + " " + point;
      }
      ok(command);
      if (command == "up") ok("frames 1");  // the release frame follows the finger to where it lifted
      const std::string want = s.shown;
      EXPECT_EQ(shown_vegetables(), want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want})
          << s.pointer;
      if (!want.empty() && command != "up") {
        std::istringstream finger(command.substr(command.find(' ') + 1));
        double fx, fy;
        finger >> fx >> fy;
        const Vec2 veg = screen_point(want);
        EXPECT_NEAR(veg.x, fx, 0.5) << want << " under the finger after " << s.pointer;
        EXPECT_NEAR(veg.y, fy, 0.5) << want << " under the finger after " << s.pointer;
      }
    }
  }
  EXPECT_EQ(order(), (std::vector<std::string>{"OrderCarrot", "OrderCarrot", "OrderCarrot"}))
      << "nothing was delivered on the way";
  EXPECT_EQ(run("scene"), "ok GroceryScene");
}

// A press picks by the first three letters of the name of what it lands on: every vegetable whose
// name holds them is shown; a name shorter than three letters picks nothing. The crate is renamed
// so that the rule, not the scene's names, decides.
TEST_F(GroceryPlayTest, APressPicksEveryVegetableHoldingTheFirstThreeLettersOfTheName) {
  struct Case {
    const char* crate;  // the name the carrot crate is given
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"CarrotCrate", {"Carrot"}},
      {"Car", {"Carrot"}},             // exactly three letters
      {"Ca", {}},                      // shorter: nothing, though "Carrot" holds it
      {"Carbon", {"Carrot"}},          // only the first three count
      {"Carpet", {"Carrot"}},
      {"atom", {"Tomato", "Potato"}},  // anywhere in the vegetable's name, and all of them
      {"Eggs", {"Eggplant"}},
      {"xCarrot", {}},
  };
  open_from_menu("GroceryGameBtn", 2);
  until_order_open();
  set_order({"Broccoli", "Broccoli", "Broccoli"});
  Object* crate = rt().find("CarrotCrate");
  ASSERT_NE(crate, nullptr);
  const std::string point = screen_of("CarrotCrate");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.crate);
    crate->set_name(c.crate);
    ok("down " + point);
    EXPECT_EQ(shown_vegetables(), c.shown);
    ok("up");
    ok("frames 1");  // the release frame follows the finger to where it lifted
    EXPECT_EQ(shown_vegetables(), std::vector<std::string>{});
  }
}

// A vegetable dropped on the animal matches an order item holding the first (length of the
// animal's name - 1) letters of the vegetable's name; an animal whose name is longer than the
// vegetable's by two or more takes nothing. The animal and the vegetable are renamed so that the
// rule decides.
TEST_F(GroceryPlayTest, AnAnimalMatchesByTheFirstLettersOfTheVegetableAsLongAsItsOwnNameLessOne) {
  struct Case {
    const char* animal;     // its new name (kept "Animal..." so the scene still finds it)
    const char* vegetable;  // the tomato's new name
    const char* heard;
    bool taken;  // the tomato of the order goes
  };
  const Case cases[] = {
      {"Animal1", "Tomato", "ok sounds/correct", true},    // 6 letters of 6
      {"Animal1", "TomatoX", "ok sounds/correct", true},   // 6 of 7: the seventh is not read
      {"Animal1", "Tomatx", "ok sounds/wrong", false},
      {"Animal", "Tomatx", "ok sounds/correct", true},     // 5 letters: "Tomat"
      {"Animal12", "Tomato", "ok", false},                 // 7 letters of a 6-letter name: ignored
      {"Animal1234", "Tomato", "ok", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animal) + " takes " + c.vegetable);
    open_from_menu("GroceryGameBtn", 2);
    until_order_open();
    set_order({"Tomato", "Carrot"});
    Object* shown_animal = rt().find(animal());
    ASSERT_NE(shown_animal, nullptr);
    shown_animal->set_name(c.animal);
    Object* tomato = nullptr;
    for (const ObjectRef& ref : game().vegetableList)
      if (ref.get() && ref.get()->name() == "Tomato") tomato = ref.get();
    ASSERT_NE(tomato, nullptr);
    tomato->set_name(c.vegetable);
    heard();
    ok("down " + screen_of("TomatoCrate"));
    ok("move " + screen_of(c.animal));
    ok("frames 1");
    ok("up");
    EXPECT_EQ(heard(), c.heard);
    const std::vector<std::string> left =
        c.taken ? std::vector<std::string>{"OrderCarrot"} : std::vector<std::string>{"OrderTomato", "OrderCarrot"};
    EXPECT_EQ(order(), left);
  }
}

TEST_F(GroceryPlayTest, TheDriversPointOfEachCrateAndAnimalLiesWellInsideItsCollider) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1560, 720}, std::pair{768, 1024}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    start("GroceryScene", w, h);
    ok("wait 1.6");
    std::vector<std::string> names{animal()};
    for (const std::string& v : kVegetables) names.push_back(v + "Crate");
    for (const std::string& name : names) {
      const auto [x, y] = screen_point(name);
      const Vec2 world = main_camera(rt())->screen_to_world({x, y, 0}).xy();
      auto* box = rt().find(name)->get_component<BoxCollider2D>();
      for (Vec2 d : {Vec2{0, 0}, Vec2{0.5f, 0}, Vec2{-0.5f, 0}, Vec2{0, 0.5f}, Vec2{0, -0.5f}})
        EXPECT_TRUE(box->contains(world + d)) << name << " at (" << world.x + d.x << ", " << world.y + d.y << ")";
    }
  }
}

TEST_F(GroceryPlayTest, APressTakenOverByAnotherFingerEndsTheDragLikeARelease) {
  open_from_menu("GroceryGameBtn", 1);
  until_order_open();
  ok("down " + screen_of("CarrotCrate"));
  ASSERT_EQ(shown_vegetables(), std::vector<std::string>{"Carrot"});
  // A second finger lands on the sky: the first press is cancelled and never released.
  host().headless()->push_event(PointerPressed{7, {640, 100}});
  ok("frames 1");
  EXPECT_EQ(shown_vegetables(), std::vector<std::string>{});
  EXPECT_FALSE(game().isVegMoving);
  host().headless()->push_event(PointerReleased{7, {640, 100}});
  ok("frames 1");
  EXPECT_EQ(shown_vegetables(), std::vector<std::string>{}) << "nothing left lying on the field";
  ok("down " + screen_of("TomatoCrate"));
  EXPECT_EQ(shown_vegetables(), std::vector<std::string>{"Tomato"}) << "the next press picks again";
  ok("up");
}

TEST_F(GroceryPlayTest, DeliveriesRemoveTheFirstWantedItemSoundRightOrWrongAndServeTheAnimal) {
  struct Case {
    const char* what;
    std::vector<std::string> order;  // empty: no order open
    std::vector<const char*> actions;  // a vegetable delivered; "again": off the animal and back on, held
    const char* heard;
    std::vector<std::string> left;
    int score;
    bool leaving, bubble;
    bool back;   // the last vegetable glides back to its crate
    int shakes;  // the animal shook its head
  };
  const Case cases[] = {
      {"wanted", {"Carrot", "Tomato"}, {"Carrot"}, "ok sounds/correct", {"OrderTomato"}, 0, false, true, false, 0},
      {"unwanted", {"Carrot", "Tomato"}, {"Potato"}, "ok sounds/wrong", {"OrderCarrot", "OrderTomato"}, 0, false,
       true, true, 1},
      {"two of one kind: the first goes", {"Carrot", "Tomato", "Carrot"}, {"Carrot"}, "ok sounds/correct",
       {"OrderTomato", "OrderCarrot"}, 0, false, true, false, 0},
      {"no order open: back to the crate without a sound", {}, {"Carrot"}, "ok", {}, 0, false, true, true, 0},
      {"a spent vegetable delivers nothing more", {"Carrot", "Carrot", "Tomato"}, {"Carrot", "again"},
       "ok sounds/correct", {"OrderCarrot", "OrderTomato"}, 0, false, true, false, 0},
      {"the last item", {"Eggplant"}, {"Eggplant"}, "ok sounds/correct sounds/progress", {}, 1, true, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_from_menu("GroceryGameBtn", 3);
    until_order_open();
    set_order(c.order);
    if (c.order.empty()) game().grocery = false;
    heard();
    const std::string shown_animal = animal();
    for (size_t i = 0; i < c.actions.size(); ++i) {
      if (std::string(c.actions[i]) == "again") continue;
      ok("down " + screen_of(std::string(c.actions[i]) + "Crate"));
      ok("move " + screen_of(animal()));
      ok("frames 1");
      if (i + 1 < c.actions.size() && std::string(c.actions[i + 1]) == "again") {
        ok("move 640 600");  // off the animal, still held: the vegetable is spent
        ok("frames 1");
        ok("move " + screen_of(animal()));
        ok("frames 2");
      }
      ok("up");
    }
    EXPECT_EQ(heard(), c.heard);
    EXPECT_EQ(order(), c.left);
    EXPECT_EQ(game().score, c.score);
    EXPECT_EQ(leaving(), c.leaving);
    EXPECT_EQ(shown("SpeechContent"), c.bubble);
    EXPECT_EQ(run("get " + shown_animal + " GroceryCollide shakeCount"), "ok " + std::to_string(c.shakes));
    const std::string last = c.actions.front();
    if (c.back) {
      // It left the finger and glides to its crate, where it is put away.
      Object* veg = rt().find(last);
      ASSERT_NE(veg, nullptr) << last << " is still on its way";
      EXPECT_TRUE(game().returning(*veg));
      const Vec3 crate = rt().find(last + "Crate")->position();
      const float from = (veg->position() - crate).length();
      ok("frames 6");
      EXPECT_LT((veg->position() - crate).length(), from) << "nearer its crate";
      ok("wait 0.5");
      EXPECT_EQ(rt().find(last), nullptr) << "put away";
    } else {
      ok("frames 1");
      EXPECT_EQ(rt().find(last), nullptr) << "put away the frame after the release";
    }
    if (std::string(c.actions.back()) == "again") {
      // A new press shows the vegetable again, and it delivers.
      deliver("Carrot");
      EXPECT_EQ(heard(), "ok sounds/correct");
      EXPECT_EQ(order(), std::vector<std::string>{"OrderTomato"});
    }
  }
}

// A served animal eats happily where it stands (munching, then its happy call) for a second
// before it turns and trots out; the next animal follows as before, only that second later.
TEST_F(GroceryPlayTest, AServedAnimalEatsHappilyBeforeItLeaves) {
  open_from_menu("GroceryGameBtn", 2);
  until_order_open();
  set_order({"Carrot"});
  const std::string served = animal();
  Animator* animator = rt().find(served)->get_component<Animator>();
  heard();
  deliver("Carrot");
  ok("frames 1");
  EXPECT_TRUE(animator->is_in_state("Eat"));
  const Vec3 stands = rt().find(served)->local_position();
  ok("wait 0.9");
  EXPECT_TRUE(animator->is_in_state("Eat"));
  EXPECT_NEAR(rt().find(served)->local_position().x, stands.x, 1e-4) << "it eats where it stood";
  EXPECT_EQ(heard(), "ok sounds/correct sounds/progress sounds/munch sounds/munch sounds/animal_happy");
  ok("wait 0.2");
  EXPECT_TRUE(animator->is_in_state("WalkOut"));
  ok("wait 1.6");
  EXPECT_TRUE(!rt().find(served) || !animator->is_in_state("WalkOut")) << "out of sight, it has made way for the next";
  until_order_open();
}

// Left alone for 30 s, the waiting animal's sway rests at a still moment, holding its pose, and
// the screen asks for no frame at all; any touch brings the sway back without a new walk-in, and
// a poke on the resting animal is answered as on a swaying one.
TEST_F(GroceryPlayTest, LeftAloneTheAnimalsSwayRestsUntilAnyTouchBringsItBack) {
  struct Case {
    const char* what;
    std::vector<std::string> touch;
    const char* state;  // the animal's state the frame after
    const char* heard;
  };
  const Case cases[] = {
      {"a press on the sky", {"down 1200 400", "up"}, "Wait", "ok"},
      {"a press on a crate", {"tap CarrotCrate"}, "Wait", "ok"},
      {"a poke on the animal", {"tap Animal1"}, "Poked", "ok sounds/pair_moo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_from_menu("GroceryGameBtn", 1);
    until_order_open();
    ASSERT_EQ(animal(), "Animal1");
    Object* cow = rt().find("Animal1");
    Animator* animator = cow->get_component<Animator>();
    ok("wait 27");
    EXPECT_TRUE(animator->is_in_state("Wait")) << "it sways for 30 s after the last touch";
    ASSERT_TRUE(until([&] { return animator->is_in_state("Rest"); }, 7)) << "then it rests";
    const Vec3 at = cow->local_position();
    EXPECT_EQ(at.y, 0) << "in the pose it holds between sways";
    EXPECT_EQ(cow->local_euler().z, 0);
    // The crates' nudges rest at their next turn, 4 s at most.
    EXPECT_TRUE(until([&] { return std::isinf(rt().next_change()); }, 4.5)) << "nothing left to draw until a touch";
    EXPECT_TRUE(animator->is_in_state("Rest"));
    ASSERT_EQ(run("hit 1200 400"), "ok -");
    heard();
    for (const std::string& step : c.touch) ok(step);
    EXPECT_TRUE(animator->is_in_state(c.state));
    EXPECT_EQ(heard(), c.heard);
    EXPECT_NEAR(cow->local_position().x, at.x, 1e-4) << "no new walk-in";
    EXPECT_TRUE(until([&] { return animator->is_in_state("Wait") && rt().next_change() == 0; }, 2)) << "swaying again";
    EXPECT_TRUE(game().grocery) << "the order stays open";
  }
  // A screen turned while everything rests: the stage and the shelf keep to its bottom, the
  // bubble to the animal, and then it rests again.
  ASSERT_TRUE(until([&] { return std::isinf(rt().next_change()); }, 40));
  ok("size 768 1024");
  ok("frames 1");
  const Rect seen = main_camera(rt())->visible_world_rect();
  EXPECT_NEAR(rt().find("Stage")->position().y, seen.min.y + 4.5f, 1e-4);
  EXPECT_NEAR(rt().find("Shelf")->position().y, seen.min.y + 1.15f, 1e-4);
  const Rect bubble = rt().find("SpeechContent")->get_component<RectTransform>()->screen_rect();
  const Vec2 cow = screen_point("Animal1");
  EXPECT_GT(bubble.min.x, cow.x) << "beside its animal";
  EXPECT_TRUE(bubble.min.y < cow.y && cow.y < bubble.max.y) << "at its height";
  EXPECT_TRUE(until([&] { return std::isinf(rt().next_change()); }, 0.1)) << "resting again";
}

TEST_F(GroceryPlayTest, APressOnACrateDeliversNothingUntilTheVegetableIsMovedOff) {
  open_from_menu("GroceryGameBtn", 3);
  until_order_open();
  set_order(kVegetables);  // whatever were delivered would be heard
  const std::string shown_animal = animal();
  for (const std::string& v : kVegetables) {
    SCOPED_TRACE(v);
    const auto corners = rt().find(v + "Crate")->get_component<BoxCollider2D>()->world_corners();
    const Rect box = Rect::around(corners.data(), 4);
    Camera* camera = main_camera(rt());
    heard();
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 4; ++j) {
        const Vec2 world{box.min.x + box.size().x * (i + 0.5f) / 5, box.min.y + box.size().y * (j + 0.5f) / 4};
        const Vec3 px = camera->world_to_screen({world.x, world.y, 0});
        ok("down " + std::to_string(px.x) + " " + std::to_string(px.y));
        ok("frames 3");
        ok("up");
        ok("frames 1");
      }
    EXPECT_EQ(heard(), "ok") << "no press on the crate was taken as a delivery";
    EXPECT_EQ(order().size(), kVegetables.size());
  }
  EXPECT_EQ(run("get " + shown_animal + " GroceryCollide shakeCount"), "ok 0");
}

TEST_F(GroceryPlayTest, NoCrateWithItsVegetableOnItReachesAnAnimalsAreaAtAnyShape) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{768, 1024},
                             std::pair{1688, 780}, std::pair{2340, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    open_from_menu("GroceryGameBtn", 1, w, h);
    // Through the arrival, the waiting and a sway.
    for (int frame = 0; frame < 60 * 8; frame += 5) {
      ok("frames 5");
      Object* a = rt().find(animal());
      ASSERT_NE(a, nullptr);
      const auto ac = a->get_component<BoxCollider2D>()->world_corners();
      const Rect area = Rect::around(ac.data(), 4);
      for (const std::string& v : kVegetables) {
        const auto cc = rt().find(v + "Crate")->get_component<BoxCollider2D>()->world_corners();
        Rect crate = Rect::around(cc.data(), 4);
        // A vegetable shown at any point of the crate reaches half its own box beyond it.
        const Object* veg = game().vegetableList.front().get();
        const Vec2 size = veg->get_component<BoxCollider2D>()->size;
        const Vec2 half{size.x * std::abs(veg->local_scale().x) / 2, size.y * std::abs(veg->local_scale().y) / 2};
        crate = {crate.min - half, crate.max + half};
        EXPECT_FALSE(crate.overlaps(area)) << v << "Crate, frame " << frame;
      }
    }
  }
}

TEST_F(GroceryPlayTest, TheSameDragOverTheAnimalDeliversTheSameAtEveryFrameRate) {
  // From the potato crate across the animal to the top left of the screen, quickly; a frame rate
  // of 0 is the whole drag in one poll.
  auto delivered_at = [&](int fps) {
    open_from_menu("GroceryGameBtn", 3);
    until_order_open();
    set_order({"Carrot", "Potato"});
    heard();
    const Vec2 crate = screen_point("PotatoCrate"), over = screen_point(animal());
    slide({crate, over, {60, 690}}, fps, 3000);
    ok("fps 60");
    return heard() + " | left " + ::testing::PrintToString(order());
  };
  const std::string at60 = delivered_at(60);
  EXPECT_EQ(at60, "ok sounds/correct | left { \"OrderCarrot\" }");
  for (int fps : {30, 10, 5, 0}) EXPECT_EQ(delivered_at(fps), at60) << fps << " frames a second";
}

// The bubble keeps to its animal's place on the stage, not to its bobbing: while the animal
// sways and hops for a poke, the bubble (a large picture to draw again) stays where it is.
TEST_F(GroceryPlayTest, TheBubbleStaysPutWhileItsAnimalSwaysAndHops) {
  open_from_menu("GroceryGameBtn", 1);
  until_order_open();
  Object* cow = rt().find(animal());
  RectTransform* bubble = rt().find("SpeechContent")->get_component<RectTransform>();
  const Rect at = bubble->screen_rect();
  float low = cow->position().y, high = low;
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      ok("frames 1");
      low = std::min(low, cow->position().y), high = std::max(high, cow->position().y);
      const Rect now = bubble->screen_rect();
      ASSERT_TRUE(now.min == at.min && now.max == at.max) << "moved at " << rt().time();
    }
  };
  watch(360);  // a whole sway and the stillness after it
  ok("tap " + animal());
  watch(40);   // the hop
  EXPECT_GT(high - low, 0.3f) << "the animal itself moved";
}

TEST_F(GroceryPlayTest, AVegetableReleasedOverTheBubbleIsOfferedToItsAnimal) {
  struct Case {
    const char* vegetable;
    const char* heard;
    std::vector<std::string> left;
    int shakes;
  };
  const Case cases[] = {
      {"Potato", "ok sounds/correct", {"OrderCarrot"}, 0},
      {"Eggplant", "ok sounds/wrong", {"OrderCarrot", "OrderPotato"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vegetable);
    open_from_menu("GroceryGameBtn", 3);
    until_order_open();
    set_order({"Carrot", "Potato"});
    heard();
    const std::string shown_animal = animal();
    // Up from the crate and over to the bubble's right end, clear of the animal.
    const auto bubble = rt().find("SpeechContent")->get_component<RectTransform>()->screen_rect();
    const Vec2 drop{bubble.max.x - 40, (bubble.min.y + bubble.max.y) / 2};
    const Vec2 crate = screen_point(std::string(c.vegetable) + "Crate");
    slide({crate, {crate.x, drop.y}, drop}, 60);
    EXPECT_EQ(heard(), c.heard);
    EXPECT_EQ(order(), c.left);
    EXPECT_EQ(run("get " + shown_animal + " GroceryCollide shakeCount"), "ok " + std::to_string(c.shakes));
  }
}

TEST_F(GroceryPlayTest, TheDraggedVegetableStaysOnTheScreenAtEveryShape) {
  struct Shape {
    int width, height;
  };
  for (const Shape s : {Shape{1280, 720}, Shape{1024, 768}, Shape{768, 1024}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    open_from_menu("GroceryGameBtn", 1, s.width, s.height);
    const Rect visible = main_camera(rt())->visible_world_rect();
    ok("down " + screen_of("EggplantCrate"));
    struct Corner {
      const char* pixel;  // far beyond the screen's corner (driver pixels, bottom-left origin)
      bool right, top;
    };
    for (const Corner k : {Corner{"-3000 -3000", false, false}, Corner{"4000 4000", true, true},
                           Corner{"-3000 4000", false, true}, Corner{"4000 -3000", true, false}}) {
      SCOPED_TRACE(k.pixel);
      ok("move " + std::string(k.pixel));
      ok("frames 1");
      const Rect veg = rt().find("Eggplant")->get_component<SpriteRenderer>()->world_bounds();
      // Whole on the screen, and touching the edges it was pushed against.
      EXPECT_NEAR(k.right ? veg.max.x : veg.min.x, k.right ? visible.max.x : visible.min.x, 1e-3f);
      EXPECT_NEAR(k.top ? veg.max.y : veg.min.y, k.top ? visible.max.y : visible.min.y, 1e-3f);
      EXPECT_LE(veg.size().x, visible.size().x);
    }
    ok("up");
  }
}

TEST_F(GroceryPlayTest, EachDifficultyPlayedToTheEndPaysItsStarsAndReturnsToTheMainMenu) {
  int saved = 0;
  for (int difficulty : {1, 2, 3}) {
    SCOPED_TRACE("difficulty " + std::to_string(difficulty));
    open_from_menu("GroceryGameBtn", difficulty);
    EXPECT_EQ(run("save Stars"), saved ? "ok " + std::to_string(saved) : "error absent");
    EXPECT_EQ(words(run("list Animal")).size(), 1u) << "one animal at a time";
    for (int served = 0; served <= difficulty; ++served) {
      SCOPED_TRACE("order " + std::to_string(served + 1));
      until_order_open();
      ASSERT_EQ(words(run("list Animal")).size(), 1u);
      auto wanted = order();
      ASSERT_EQ(wanted.size(), static_cast<size_t>(difficulty + 1));
      // Something the animal did not ask for first: the wrong sound, nothing else changes.
      for (const std::string& v : kVegetables)
        if (std::find(wanted.begin(), wanted.end(), "Order" + v) == wanted.end()) {
          heard();
          deliver(v);
          EXPECT_EQ(heard(), "ok sounds/wrong");
          EXPECT_EQ(order(), wanted);
          break;
        }
      const std::string serving = animal();
      while (!order().empty()) deliver(order().front().substr(5));
      EXPECT_EQ(game().score, served + 1);
      EXPECT_NEAR(number("get ProgressFill Image fillAmount"),
                  static_cast<double>(served + 1) / (difficulty + 1), 1e-6);
      if (served == difficulty) break;
      // The animal trots off (at most 2 s) and a randomly drawn one trots in.
      until([&] { return !rt().find(serving) || rt().find(serving)->active_in_hierarchy(); }, 130.0 / 60);
      int frames = 0;
      while (game().grocery == false && frames < 300) {
        ok("frames 1");
        ++frames;
      }
      EXPECT_LE(frames, 4 * 60 + 2) << "out and in again, each walk at most 2 s";
    }
    // The bar is full: the congratulations screen follows 1.3 s later and everyone goes.
    const double full = rt().time();
    const size_t routines = rt().routine_count();
    ok("frames 30");
    // (A head shake from the wrong vegetable may end meanwhile.)
    EXPECT_LE(rt().routine_count(), routines) << "the win routine starts once, not every frame the bar is full";
    const double congrats = time_when("the congratulations screen", [&] { return shown("CongratsScreen"); }, 200.0 / 60);
    EXPECT_NEAR(congrats - full, 1.3, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(game().gameWon);
    EXPECT_EQ(run("list Animal"), "ok");
    EXPECT_EQ(run("find SpeechContent"), "error not found");
    until([&] { return rt().scene_name() == "MainScene"; }, 15);
    EXPECT_EQ(run("scene"), "ok MainScene");
    saved += difficulty;
    EXPECT_EQ(run("save Stars"), "ok " + std::to_string(saved)) << difficulty << " stars added";
  }
}

TEST_F(GroceryPlayTest, TheHomeButtonClicksAndGoesHomeAtAnyTime) {
  open_from_menu("GroceryGameBtn", 2);
  ok("frames 10");  // the first animal still on its way
  heard();
  ok("tap HomeBtn");
  EXPECT_EQ(run("scene"), "ok MainScene");
  EXPECT_EQ(heard(), "ok sounds/click");
  EXPECT_EQ(run("save Stars"), "error absent");
}

}  // namespace
}  // namespace tf::test
