// The Grocery game's orders and its set-up checks: how many items an order holds and how many
// orders win at each difficulty (a scene opened without the chooser plays as 3), over many seeds;
// and scene data that would leave the controller nothing to draw from is refused at load.
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/scene_library.h"
#include "game/game_module.h"
#include "game/games/grocery/grocery_game_script.h"
#include "game_fixture.h"
#include "temp_assets.h"

namespace tf::test {
namespace {

class GroceryOrdersTest : public GameTest {
 protected:
  /// The Grocery scene at a difficulty: through the chooser for 1..3, opened directly for 0.
  void open(int difficulty, uint64_t seed) {
    if (difficulty == 0) {
      start("GroceryScene", 1280, 720, seed);
      return;
    }
    ASSERT_NO_FATAL_FAILURE(start("GrocerySceneD", 1280, 720, seed));
    ok("frames 2");
    choose_difficulty(difficulty);
  }
  GroceryGameScript& game() { return *rt().find("GroceryGame")->get_component<GroceryGameScript>(); }
  std::vector<std::string> items() {
    std::vector<std::string> out;
    for (const ObjectRef& ref : game().spawned)
      if (Object* o = ref.get()) out.push_back(o->name());
    return out;
  }
};

TEST_F(GroceryOrdersTest, EachDifficultyOrdersItsItemsAndWinsAfterItsOrdersOverManySeeds) {
  struct Case {
    int difficulty;  // 0: no chooser
    size_t items;    // per order
    int orders;      // to win
    int stars;       // paid
  };
  const Case cases[] = {{1, 2, 2, 1}, {2, 3, 3, 2}, {3, 4, 4, 3}, {0, 4, 4, 3}};
  const std::set<std::string> kinds{"OrderCarrot", "OrderTomato", "OrderPotato", "OrderBroccoli", "OrderEggplant"};
  for (const Case& c : cases) {
    std::set<std::string> seen;
    int first_pair_same = 0;  // orders whose first two items are of one kind
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + ", seed " + std::to_string(seed));
      open(c.difficulty, seed);
      EXPECT_EQ(game().maxScore, c.orders);
      EXPECT_EQ(game().difficulty, c.difficulty ? c.difficulty : 3);
      EXPECT_EQ(run("get GroceryGame InstantiateCongrats diffi"), "ok " + std::to_string(c.stars));
      // The first animal stands after its walk and places the first order.
      ok("wait 1.6");
      ASSERT_TRUE(game().grocery);
      std::istringstream listed(run("list Order"));
      std::vector<std::string> shown{std::istream_iterator<std::string>(listed), {}};
      EXPECT_EQ(shown.size(), c.items + 1) << "ok and the items";
      // Orders placed on top keep the same size; every item is named after its kind.
      for (int order = 0; order < 20; ++order) {
        for (const ObjectRef& ref : game().spawned) ref.get()->destroy();
        game().spawned.clear();
        ok("frames 1");
        game().GroceryOrders();
        const auto names = items();
        ASSERT_EQ(names.size(), c.items);
        for (const std::string& n : names) {
          EXPECT_TRUE(kinds.count(n)) << n;
          seen.insert(n);
        }
        if (names[0] == names[1]) ++first_pair_same;
      }
    }
    EXPECT_EQ(seen, kinds) << "every kind is drawn";
    EXPECT_GT(first_pair_same, 0) << "kinds may repeat";
  }
}

// At the hardest difficulty an order of four is drawn in groups of one kind: a first group of one
// or two, then the rest one by one. So over many orders the first two items are of one kind far
// more often than by chance (half the orders start with a pair, the others match one time in
// five), the first three rarely are, and the later items match only by chance.
TEST_F(GroceryOrdersTest, TheHardestOrderIsAFirstGroupOfOneOrTwoThenSingleItems) {
  open(3, 7);
  ok("wait 1.6");
  ASSERT_TRUE(game().grocery);
  constexpr int kOrders = 300;
  int first_two = 0, first_three = 0, second_third = 0, last_two = 0;
  for (int order = 0; order < kOrders; ++order) {
    for (const ObjectRef& ref : game().spawned) ref.get()->destroy();
    game().spawned.clear();
    ok("frames 1");
    game().GroceryOrders();
    const auto n = items();
    ASSERT_EQ(n.size(), 4u);
    first_two += n[0] == n[1];
    first_three += n[0] == n[1] && n[1] == n[2];
    second_third += n[1] == n[2];
    last_two += n[2] == n[3];
  }
  const auto share = [&](int count) { return static_cast<double>(count) / kOrders; };
  // Expected: 0.6, 0.12, 0.2, 0.2 (five kinds).
  EXPECT_GT(share(first_two), 0.45) << "a first group of two is drawn about half the time";
  EXPECT_LT(share(first_two), 0.75);
  EXPECT_LT(share(first_three), 0.22) << "no first group of three";
  EXPECT_LT(share(second_third), 0.32) << "the second group is a single item";
  EXPECT_LT(share(last_two), 0.32) << "so are the last ones";
}

TEST_F(GroceryOrdersTest, ADifficultyOutsideOneToThreeIsLoggedOnceAndPlaysAsThree) {
  start("GroceryScene");
  size_t lines = 0;
  for (const auto& l : rt().log().lines())
    if (l.find("playing as 3") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1u);
  ok("frames 30");
  EXPECT_EQ(run("get ProgressFill Image fillAmount"), "ok 0.0") << "0 of 4, never a division by zero";
}

TEST(GroceryLoadTest, EmptyListsAndEntriesStopTheLoadWithOneMessage) {
  register_game_classes();
  TempAssets assets;
  assets.write("templates/Prefabs/OrderA.json", R"({"name": "OrderA"})");
  SceneLibrary library{assets.files()};
  struct Case {
    const char* what;
    std::string fields;
    std::string message;  // "" loads
  };
  const std::string ok_animals = R"("animals": ["Animal1"])";
  const std::string ok_veg = R"("vegetableList": ["Veg"])";
  const std::string ok_prefabs = R"("speechPrefabs": ["Prefabs/OrderA"])";
  const Case cases[] = {
      {"everything there", ok_animals + ", " + ok_veg + ", " + ok_prefabs, ""},
      {"no animals", R"("animals": [], )" + ok_veg + ", " + ok_prefabs, "field animals: needs at least 1 entries, has 0"},
      {"an empty animal", R"("animals": ["Animal1", null], )" + ok_veg + ", " + ok_prefabs, "field animals: entry 1 is empty"},
      {"no vegetables", ok_animals + R"(, "vegetableList": [], )" + ok_prefabs, "field vegetableList: needs at least 1 entries"},
      {"no order templates", ok_animals + ", " + ok_veg + R"(, "speechPrefabs": [])", "field speechPrefabs: needs at least 1 entries"},
      {"an empty order template", ok_animals + ", " + ok_veg + R"(, "speechPrefabs": ["Prefabs/OrderA", null])",
       "field speechPrefabs: entry 1 is empty"},
      {"lists left out", "", "field animals: needs at least 1 entries"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string scene = "G" + std::to_string(n++);  // scenes are read once per name
    Runtime rt{1};
    rt.set_scene_source(&library);
    assets.write("scenes/" + scene + ".json", R"({"objects": [{"name": "Animal1"}, {"name": "Veg"}, {"name": "Bar"}, {"name": "Holder"},
        {"name": "GroceryGame", "components": [{"type": "GroceryGameScript", "progressBar": "Bar",
         "speechContent": "Holder")" + std::string(c.fields.empty() ? "" : ", ") + c.fields + "}]}]}");
    auto error = rt.load_scene_now(scene);
    if (c.message.empty()) {
      EXPECT_FALSE(error) << *error;
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
    EXPECT_NE(error->find("GroceryGame"), std::string::npos) << *error;
  }
}

}  // namespace
}  // namespace tf::test
