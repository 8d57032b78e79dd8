// The farm's saved placement: what a building bought for a spot does to the map in the store and
// to what stands on the spots, from every kind of stored map, and that a restart shows the same
// farm. Also the saved sky and ground at start-up, and the first visit.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite_library.h"
#include "farm_fixture.h"

namespace tf::test {
namespace {

using Standing = std::map<int, std::vector<std::string>>;  // spot index -> shown buildings on it

class PlacementTest : public FarmTest {
 protected:
  bool with_house2 = false;  // a building named like another with a digit appended

  void before_first_frame() override {
    if (!with_house2) return;
    Object* store = rt().find("BuildingStore");
    ASSERT_TRUE(store);
    Object* b = rt().create_object("BU_house2");
    b->add_component<SpriteRenderer>()->set_sprite(rt().service<SpriteLibrary>()->find("GFX/Farm/bu_house"));
    b->set_active(false);
    rt().attach(*b, store);
    rt().awaken(*b);
    rt().find("FarmLogistics")->get_component<ShopItems>()->BuildingItems.push_back(b->ref());
  }
  Standing standing() {
    Standing out;
    for (int i = 0; i < 3; ++i)
      if (auto names = standing_on(i); !names.empty()) out[i] = names;
    return out;
  }
  /// A building of the farm's catalogue by its exact name, shown or not.
  Object* building(const std::string& name) {
    for (const ObjectRef& ref : rt().find("FarmLogistics")->get_component<ShopItems>()->BuildingItems)
      if (Object* b = ref.get(); b && b->name() == name) return b;
    return nullptr;
  }
  std::optional<SaveMap> saved_map() { return store().get_map(MyFarmLogisticsScript::kPlacementKey); }
};

TEST_F(PlacementTest, ABuildingBoughtForASpotIsSavedShownAndComesBackAfterARestart) {
  struct Case {
    const char* name;
    const char* stored;    // the stored "savedBuSpawnPos" value as it is in the file, or "" for none
    bool house2;           // the farm also has a "BU_house2"
    int spot;              // the spot selected for the purchase, -1: left as the restore left it
    const char* bought;    // the shop's item name
    std::optional<SaveMap> map_after;
    Standing standing;     // on the spots after the purchase and after the restart
    std::vector<std::string> parked;  // hidden under the store after the purchase
  } const cases[] = {
      {"empty store", "", false, 0, "bu_house", SaveMap{{"SP0", "BU_house"}, {"SP1", "0"}, {"SP2", "0"}},
       {{0, {"BU_house"}}}, {}},
      {"empty store, on spot 1", "", false, 1, "bu_silo", SaveMap{{"SP0", "0"}, {"SP1", "BU_silo"}, {"SP2", "0"}},
       {{1, {"BU_silo"}}}, {}},
      {"move from 0 to 1", R"([["SP0", "BU_house"], ["SP1", "0"], ["SP2", "0"]])", false, 1, "bu_house",
       SaveMap{{"SP0", "0"}, {"SP1", "BU_house"}, {"SP2", "0"}}, {{1, {"BU_house"}}}, {}},
      {"replace", R"([["SP0", "BU_house"], ["SP1", "0"], ["SP2", "0"]])", false, 0, "bu_windmill",
       SaveMap{{"SP0", "BU_windmill"}, {"SP1", "0"}, {"SP2", "0"}}, {{0, {"BU_windmill"}}}, {"BU_house"}},
      {"move onto another's spot", R"([["SP0", "BU_house"], ["SP1", "BU_silo"], ["SP2", "0"]])", false, 1, "bu_house",
       SaveMap{{"SP0", "0"}, {"SP1", "BU_house"}, {"SP2", "0"}}, {{1, {"BU_house"}}}, {"BU_silo"}},
      {"re-buy the one standing", R"([["SP0", "0"], ["SP1", "BU_silo"], ["SP2", "0"]])", false, 1, "bu_silo",
       SaveMap{{"SP0", "0"}, {"SP1", "BU_silo"}, {"SP2", "0"}}, {{1, {"BU_silo"}}}, {}},
      {"BU_house beside BU_house2", R"([["SP0", "BU_house2"], ["SP1", "BU_house"], ["SP2", "0"]])", true, 2,
       "bu_house", SaveMap{{"SP0", "BU_house2"}, {"SP1", "0"}, {"SP2", "BU_house"}},
       {{0, {"BU_house2"}}, {2, {"BU_house"}}}, {}},
      {"a key SP10 places nothing and stays", R"([["SP0", "0"], ["SP10", "BU_house"], ["SP2", "0"]])", false, 0,
       "bu_silo", SaveMap{{"SP0", "BU_silo"}, {"SP10", "BU_house"}, {"SP2", "0"}}, {{0, {"BU_silo"}}}, {}},
      {"a key SPx places nothing and stays", R"([["SPx", "BU_house"], ["SP1", "BU_windmill"]])", false, 0, "bu_silo",
       SaveMap{{"SPx", "BU_house"}, {"SP1", "BU_windmill"}, {"SP0", "BU_silo"}}, {{0, {"BU_silo"}}, {1, {"BU_windmill"}}},
       {}},
      {"a missing spot is not selected by the restore", R"([["SP0", "BU_house"], ["SP7", "BU_silo"]])", false, -1,
       "bu_windmill", SaveMap{{"SP0", "BU_windmill"}, {"SP7", "BU_silo"}}, {{0, {"BU_windmill"}}}, {"BU_house"}},
      {"the restore leaves the last spot selected", R"([["SP0", "BU_house"], ["SP1", "0"], ["SP2", "0"]])", false, -1,
       "bu_silo", SaveMap{{"SP0", "BU_house"}, {"SP1", "0"}, {"SP2", "BU_silo"}},
       {{0, {"BU_house"}}, {2, {"BU_silo"}}}, {}},
      {"a stored value of the wrong type reads as no map", R"("SP0")", false, 0, "bu_house",
       SaveMap{{"SP0", "BU_house"}, {"SP1", "0"}, {"SP2", "0"}}, {{0, {"BU_house"}}}, {}},
      {"a name that matches no building saves nothing", "", false, 0, "bu_castle", std::nullopt, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();  // a fresh save folder for each case
    with_house2 = c.house2;
    std::string stored = c.stored;
    if (stored.empty()) seed("");
    else if (stored[0] == '[') seed(R"("savedBuSpawnPos": {"map": )" + stored + "}");
    else seed(R"("savedBuSpawnPos": {"string": )" + stored + "}");
    open_farm();
    if (c.spot >= 0) farm().selectedBuSpawnPos = c.spot;
    farm().GetClickedObjectName(c.bought);
    ok("frames 1");
    EXPECT_EQ(saved_map(), c.map_after);
    EXPECT_EQ(standing(), c.standing);
    for (const std::string& name : c.parked) {
      Object* b = building(name);
      ASSERT_TRUE(b) << name;
      EXPECT_FALSE(b->active_self()) << name << " is hidden";
      EXPECT_EQ(b->parent()->name(), "BuildingStore") << name << " is parked";
    }

    open_farm();  // the app again, on the same save folder
    EXPECT_EQ(standing(), c.standing) << "after the restart";
    EXPECT_EQ(saved_map(), c.map_after) << "the restore writes nothing";
    EXPECT_EQ(farm().PlacementMap(), c.map_after.value_or(SaveMap{{"SP0", "0"}, {"SP1", "0"}, {"SP2", "0"}}));
  }
}

TEST_F(PlacementTest, PlacementKeysAndSpotButtonsNameTheirSpotByAPlainNumber) {
  struct Case {
    const char* key;
    std::optional<int> index;
  } const cases[] = {{"SP0", 0},          {"SP2", 2},           {"SP10", 10},         {"SP", std::nullopt},
                     {"SPx", std::nullopt}, {"SP01", std::nullopt}, {"SP-1", std::nullopt}, {"sp1", std::nullopt},
                     {"SP1 ", std::nullopt}, {"SP99999999999", std::nullopt}, {"XSP1", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(MyFarmLogisticsScript::SpotIndex(c.key), c.index) << c.key;

  // The "+" of each spot: "addBUbtn" and a plain number from 1.
  const Case buttons[] = {{"addBUbtn1", 0},          {"addBUbtn2", 1},          {"addBUbtn3", 2},
                          {"addBUbtn0", std::nullopt}, {"addBUbtn", std::nullopt}, {"addBUbtn01", std::nullopt},
                          {"addBUbtn1x", std::nullopt}, {"BUbtn1", std::nullopt}};
  for (const Case& c : buttons) EXPECT_EQ(MyFarmLogisticsScript::SpotOfButton(c.key), c.index) << c.key;
}

TEST_F(PlacementTest, TheSavedSkyAndGroundComeBackAndANameWithoutASpriteKeepsTheScenes) {
  struct Case {
    const char* name;
    const char* values;
    const char* sky;
    const char* ground;
  } const cases[] = {
      {"nothing saved", "", "bg_day", "ground_grass"},
      {"both saved", R"("BG": {"string": "bg_night"}, "GR": {"string": "ground_snow"})", "bg_night", "ground_snow"},
      {"names matching no sprite", R"("BG": {"string": "bg_moon"}, "GR": {"string": "ground_lava"})", "bg_day",
       "ground_grass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    seed(c.values);
    open_farm();
    EXPECT_EQ(sprite_of("FarmSky"), c.sky);
    EXPECT_EQ(sprite_of("FarmGround"), c.ground);
    for (const char* key : {"BG", "GR", "savedBuSpawnPos"})
      EXPECT_EQ(store().has_key(key), std::string(c.values).find(key) != std::string::npos) << key << ": start-up writes nothing";
  }
}

TEST_F(PlacementTest, TheInstructionsShowOnTheFirstVisitOnly) {
  seed("", true);
  open_farm();
  EXPECT_EQ(run("find InstructionsMenu").rfind("ok", 0), 0u) << "shown on the first visit";
  EXPECT_EQ(run("save FirstTime"), "ok false");
  ok("tap InstructionsCloseBtn");
  EXPECT_EQ(run("find InstructionsMenu"), "error not found");
  open_farm();
  EXPECT_EQ(run("find InstructionsMenu"), "error not found") << "not on the next visit";
}

}  // namespace
}  // namespace tf::test
