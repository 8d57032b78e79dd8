// The Grow game played to the end from the main menu, as a child plays it: three animals, each
// order planted, watered and picked; the congratulations screen pays 2 stars, which are saved and
// kept after a restart; the main menu follows. A second visit in the same run plays too.
#include <map>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "grow_fixture.h"

namespace tf::test {
namespace {

// A seed whose three orders hold "califlower" and a 5-seed kind.
constexpr uint64_t kSeed = 3;

class GrowPlayTest : public GrowTest {
 protected:
  /// One serving from the call of an animal to its plants all picked; returns the seed name.
  std::string serve(int serving) {
    SCOPED_TRACE("serving " + std::to_string(serving));
    EXPECT_TRUE(until([&] { return state() == 4; }, 8)) << "an animal is called";
    double called = now();
    EXPECT_TRUE(until([&] { return shown("SpeechBubble"); }, 4));
    EXPECT_LE(now() - called, 3.0 + 3 * kFrame) << "the animal reaches the bubble within 3 s";
    double bubble = now();
    EXPECT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 1));
    const std::string kind = PlantDecider::SeedName;
    EXPECT_TRUE(shown("Seed_" + kind) && shown("Want_" + kind)) << kind;
    EXPECT_LE(now() - bubble, 0.5) << "the order shows within 0.5 s";
    EXPECT_TRUE(bag_takes_taps());

    const size_t seeds = kind == "califlower" ? 3 : 5;
    // The bag shows the seeds still to plant, one going with each tap.
    for (size_t i = 0; i < seeds; ++i) {
      EXPECT_EQ(seeds_shown(), seeds - i);
      ok("tap seedbag");
    }
    EXPECT_EQ(seeds_shown(), 0u);
    EXPECT_EQ(plant_count(), seeds);
    EXPECT_TRUE(until([&] { return shown("Hose") && !shown("HoseGround"); }, 0.5)) << "the hose comes out";
    EXPECT_FALSE(bag_takes_taps()) << "no seeds while the hose is out";

    water_every_spot();
    EXPECT_TRUE(until([&] { return !shown("Seedling"); }, 1.5)) << "every seedling grew";
    EXPECT_TRUE(until([&] { return !shown("Hose") && shown("HoseGround"); }, 0.5)) << "the hose lies down";
    harvest_all();
    EXPECT_TRUE(until([&] { return plant_count() == 0; }, 2)) << "the picked plants go within 2 s";
    EXPECT_EQ(game()._scoreCount, serving) << "counted in the frame the last plant went";
    EXPECT_FALSE(shown("CongratsScreen"));
    frames(1);
    EXPECT_EQ(shown("CongratsScreen"), serving == 3) << "the third serving wins from the next frame";
    EXPECT_FLOAT_EQ(bar(), serving / 3.0f) << "the bar shows the servings of the three";
    last_gone_ = now();
    return kind;
  }
  double last_gone_ = 0;
  /// The seed pictures shown under the bag.
  size_t seeds_shown() {
    size_t n = 0;
    for (Object* o : rt().scene_order(true)) n += o->name() == "SeedLeft";
    return n;
  }
  float bar() { return rt().find("ProgressFill")->get_component<Image>()->fill_amount(); }
};

// The animal at the bubble answers a poke with its own call; once served it eats happily where it
// stands for a second (munching, then its happy call) before it walks away.
TEST_F(GrowPlayTest, TheAnimalAnswersAPokeWithItsCallAndEatsHappilyOnceServed) {
  start("MainScene", 1280, 720, kSeed);
  frames(2);
  ok("tap GrowGameBtn");
  frames(2);
  ASSERT_TRUE(until([&] { return shown("SpeechBubble") && state() == 1; }, 8));
  Object* animal = game().Animals[game()._rndAnimal].get();
  const std::map<std::string, std::string> calls{{"Cow", "ok sounds/pair_moo"}, {"Pig", "ok sounds/pair_oink"},
                                                 {"Sheep", "ok sounds/pair_baa"}};
  run("heard");
  ok("tap " + animal->name());
  EXPECT_EQ(run("heard"), calls.at(animal->name()));

  ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty() && bag_takes_taps(); }, 2));
  const std::string kind = PlantDecider::SeedName;
  for (size_t i = 0; i < (kind == "califlower" ? 3u : 5u); ++i) ok("tap seedbag");
  ASSERT_TRUE(until([&] { return shown("Hose"); }, 0.5));
  water_every_spot();
  ASSERT_TRUE(until([&] { return !shown("Seedling") && shown("HoseGround"); }, 2));
  run("heard");
  harvest_all();
  Animator* animator = animal->get_component<Animator>();
  ASSERT_TRUE(until([&] { return animator->is_in_state("Eat"); }, 2)) << "served, it eats";
  const float x = animal->local_position().x;
  frames(50);
  EXPECT_TRUE(animator->is_in_state("Eat"));
  EXPECT_FLOAT_EQ(animal->local_position().x, x) << "where it stands";
  const std::string heard = run("heard");
  EXPECT_NE(heard.find("sounds/munch sounds/munch sounds/animal_happy"), std::string::npos) << heard;
  EXPECT_TRUE(until([&] { return animator->is_in_state("WalkOut"); }, 0.5)) << "then it walks away";
}

TEST_F(GrowPlayTest, ThreeAnimalsServedPayTwoStarsThatAreSavedAndKeptAndTheMainMenuFollows) {
  start("MainScene", 1280, 720, kSeed);
  frames(2);
  ok("tap GrowGameBtn");
  frames(2);
  ASSERT_EQ(run("scene"), "ok GrowScene");
  run("log");

  std::set<std::string> kinds;
  for (int serving = 1; serving <= 3; ++serving) {
    if (serving > 1) {
      EXPECT_TRUE(until([&] { return shown("SpeechBubble") && state() == 1; }, 8));
      EXPECT_LE(now() - last_gone_, 6.0) << "the next animal is at the bubble within 6 s";
    }
    kinds.insert(serve(serving));
  }
  EXPECT_TRUE(kinds.count("califlower")) << "this seed meets the 3-seed kind";
  EXPECT_TRUE(kinds.count("carrot") || kinds.count("tomato")) << "and a 5-seed kind";

  auto lines = rt().log().take_new_lines();
  int scores = 0;
  for (const auto& l : lines)
    if (l.find("SCORECOUNT:") != std::string::npos) ++scores;
  EXPECT_EQ(scores, 3) << "each serving counts once";

  Object* animal = game().Animals[game()._rndAnimal].get();
  EXPECT_EQ(animal->get_component<Animator>()->get_int("Proceed"), 2) << "the third animal still walks away";
  double won = now();
  EXPECT_TRUE(until([&] { return rt().scene_name() == "MainScene"; }, 7));
  EXPECT_NEAR(now() - won, 5.0, 0.5);
  EXPECT_EQ(run("save Stars"), "ok 2");

  // A second visit in the same run: the spots and templates are this visit's.
  frames(2);
  ok("tap GrowGameBtn");
  frames(2);
  ASSERT_EQ(run("scene"), "ok GrowScene");
  EXPECT_EQ(game()._scoreCount, 0);
  serve(1);
  ok("tap HomeBtn");
  EXPECT_EQ(run("scene"), "ok MainScene");

  start("MainScene", 1280, 720, kSeed);  // the app again, on the same save folder
  EXPECT_EQ(run("save Stars"), "ok 2") << "the stars were kept";
}

// At every screen shape the animal, the bubble, the seed bag, the plants and the hose are whole on
// the screen, and a serving plays through: the spray reaches every spot.
TEST_F(GrowPlayTest, EveryScreenShapeShowsTheWholeGameAndPlaysAServing) {
  struct Shape {
    int w, h;
  };
  for (Shape shape : {Shape{1280, 720}, Shape{1024, 768}, Shape{1560, 720}, Shape{768, 1024}}) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    start("GrowScene", shape.w, shape.h, kSeed);
    ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 5));
    const Rect screen = main_camera(rt())->visible_world_rect();
    auto on_screen = [&](Object* o) {
      if (!o) return ::testing::AssertionFailure() << "not shown";
      Rect r = o->get_component<SpriteRenderer>()->world_bounds();
      if (r.min.x < screen.min.x || r.max.x > screen.max.x || r.min.y < screen.min.y || r.max.y > screen.max.y)
        return ::testing::AssertionFailure() << o->name() << " reaches off the screen";
      return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(on_screen(game().Animals[game()._rndAnimal].get()));
    for (const char* name : {"SpeechBubble", "seedbag", "HoseGround"}) EXPECT_TRUE(on_screen(rt().find(name)));
    // Between the progress bar and the bed, even on the widest phone (the stage shrinks there).
    const Rect bar = rt().find("ProgressBar")->get_component<RectTransform>()->world_rect();
    const Rect bed = rt().find("Bed")->get_component<SpriteRenderer>()->world_bounds();
    for (Object* o : {game().Animals[game()._rndAnimal].get(), rt().find("SpeechBubble"), rt().find("seedbag")}) {
      const Rect r = o->get_component<SpriteRenderer>()->world_bounds();
      EXPECT_LE(r.max.y, bar.min.y + 0.05f) << o->name() << " clear of the progress bar";
      EXPECT_GE(r.min.y, bed.max.y) << o->name() << " clear of the bed";
    }

    const int seeds = PlantDecider::SeedName == "califlower" ? 3 : 5;
    for (int i = 0; i < seeds; ++i) ok("tap seedbag");
    ASSERT_TRUE(until([&] { return shown("Hose"); }, 0.5));
    EXPECT_TRUE(on_screen(rt().find("Hose")));
    water_every_spot();
    EXPECT_TRUE(until([&] { return !shown("Seedling"); }, 1.5)) << "the spray reached every spot";
    for (Object* o : rt().scene_order(true))
      if (o->name() == "Grown") {
        EXPECT_TRUE(on_screen(o));
      }
    harvest_all();
    EXPECT_TRUE(until([&] { return plant_count() == 0; }, 2));
  }
}

TEST_F(GrowPlayTest, TheHomeButtonClicksAndGoesHomeAtAnyTime) {
  start("GrowScene");
  for (double at : {0.1, 4.0}) {
    SCOPED_TRACE(at);
    ok("load GrowScene");
    ok("wait " + std::to_string(at));
    size_t clicks = plays("sounds/click");
    ok("tap HomeBtn");
    EXPECT_EQ(run("scene"), "ok MainScene");
    EXPECT_EQ(plays("sounds/click"), clicks + 1);
  }
}

}  // namespace
}  // namespace tf::test
