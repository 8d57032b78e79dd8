// Seed orders: the kind decides how many seeds and where they go; each tap plants the next one,
// bounces the bag and clicks; a tap after the last plants nothing but still bounces and clicks.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "game/behaviours/animation_event_controller.h"
#include "game/games/grow/trigger_randomize_seed.h"
#include "grow_fixture.h"

namespace tf::test {
namespace {

class GrowOrderTest : public GrowTest {
 protected:
  /// The Grow scene with the animals still: the test reports the relay's states itself.
  void open() {
    start("GrowScene");
    still_animals();
    frames(1);
  }
  /// Brings the bubble (which draws an order) and then makes the order `kind`.
  void order(const std::string& kind) {
    report(1);
    ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 1));
    PlantDecider::SeedName = kind;
    frames(1);
  }
  /// Taps the bag once; the spot of the plant it made, or "" when none.
  std::string tap_bag() {
    auto before = plants();
    ok("tap seedbag");
    auto after = plants();
    for (const auto& p : after)
      if (std::count(after.begin(), after.end(), p) > std::count(before.begin(), before.end(), p))
        return p.substr(p.find('@') + 1);
    return "";
  }
};

TEST_F(GrowOrderTest, EachKindPlantsItsSeedsAtItsSpotsInOrderAndTheBagStopsAtTheLast) {
  struct Case {
    const char* kind;
    std::vector<std::string> spots;
  };
  const Case cases[] = {
      {"califlower", {"SpawnPoint1", "SpawnPoint2", "SpawnPoint5"}},
      {"carrot", {"SpawnPoint1", "SpawnPoint0", "SpawnPoint3", "SpawnPoint4", "SpawnPoint5"}},
      {"tomato", {"SpawnPoint1", "SpawnPoint0", "SpawnPoint3", "SpawnPoint4", "SpawnPoint5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    open();
    order(c.kind);
    EXPECT_EQ(InstantiatePlant::AmountSeedsToInstantiate, static_cast<int>(c.spots.size()));
    AudioSystem& audio = *rt().service<AudioSystem>();
    std::vector<std::string> planted;
    for (size_t i = 0; i < c.spots.size(); ++i) {
      size_t clicks = audio.plays_of("sounds/click");
      planted.push_back(tap_bag());
      EXPECT_EQ(audio.plays_of("sounds/click"), clicks + 1);
    }
    EXPECT_EQ(planted, c.spots);
    for (const auto& p : plants()) EXPECT_EQ(p.substr(0, p.find('@')), std::string("Plant_") + c.kind);
    EXPECT_EQ(bag().GetCountInstantiateState(), 1);

    // The hose is out and the bag switched off; a tap that still reached it would plant nothing
    // but bounce the bag and click.
    EXPECT_FALSE(bag_takes_taps());
    size_t clicks = audio.plays_of("sounds/click");
    bag().on_pointer_tap({});
    frames(1);
    EXPECT_EQ(plant_count(), c.spots.size());
    EXPECT_EQ(audio.plays_of("sounds/click"), clicks + 1);
    EXPECT_EQ(rt().find("seedbag")->get_component<Animator>()->current_state(), "SeedbagAnimation");
  }
}

TEST_F(GrowOrderTest, WithoutAnOrderOrAMatchingTemplateATapDoesNothingAtAll) {
  for (const char* kind : {"", "potato"}) {
    SCOPED_TRACE(std::string("seed name \"") + kind + "\"");
    open();
    order("carrot");
    PlantDecider::SeedName = kind;
    frames(1);
    size_t clicks = plays("sounds/click");
    EXPECT_EQ(tap_bag(), "");
    EXPECT_EQ(bag().CountInstantiate, 0);
    EXPECT_EQ(plays("sounds/click"), clicks);
    EXPECT_NE(rt().find("seedbag")->get_component<Animator>()->current_state(), "SeedbagAnimation");
  }
}

TEST_F(GrowOrderTest, TheBubbleShowsTheOrderedKindInItAndOnTheBagAndTheLeavingAnimalHidesBoth) {
  open();
  report(1);
  ASSERT_TRUE(until([&] { return !PlantDecider::SeedName.empty(); }, 0.5));
  const std::string kind = PlantDecider::SeedName;
  EXPECT_EQ(run("list Seed_"), "ok Seed_" + kind);
  EXPECT_EQ(run("list Want_"), "ok Want_" + kind);
  // A leaving animal's walk-out event.
  rt().find("Cow")->get_component<TriggerRandomizeSeed>()->HideAllPlantIcons();
  EXPECT_EQ(run("list Seed_"), "ok");
  EXPECT_EQ(run("list Want_"), "ok");
  report(0);
  frames(2);
  EXPECT_EQ(PlantDecider::SeedName, "") << "state 0 clears the seed name";
  EXPECT_FALSE(shown("SpeechBubble"));
}

}  // namespace
}  // namespace tf::test
