// The farm attractions' scene data is checked at load: a receiver-less object in the click relay's
// list, a bag whose name leaves no seed name, the lists the coop, the egg and the barn draw from.
// Each bad scene is refused with one message naming the fault; the good one loads. On the farm
// itself, the names the attractions go by belong to them alone.
#include <string>

#include "engine/data/scene_library.h"
#include "engine/physics/box_collider_2d.h"
#include "game_fixture.h"
#include "temp_assets.h"

namespace tf::test {
namespace {

class FarmDataTest : public GameTest {
 protected:
  // The game's classes are registered by the host.
  void SetUp() override { start("Title"); }
};

TEST_F(FarmDataTest, BadAttractionDataIsRefusedAtLoad) {
  struct Case {
    const char* what;
    std::string objects;
    std::string message;  // "" for a scene that loads
  };
  const std::string bags = R"(
    {"name": "carrot_bag", "components": [{"type": "BoxCollider2D"}]}, {"name": "carrot_bag_lit"},
    {"name": "tomato_bag", "components": [{"type": "BoxCollider2D"}]}, {"name": "tomato_bag_lit"},
    {"name": "BAG", "components": [{"type": "BoxCollider2D"}]}, {"name": "BAG_lit"},
    {"name": "Bags", "components": [{"type": "SeedBag", "SeedBag1": ["carrot_bag", "carrot_bag_lit"],
      "SeedBag2": ["tomato_bag", "tomato_bag_lit"], "SeedBag3": [)";
  const std::string coop = R"({"name": "Troupe"}, {"name": "Spot", "children": [{"name": "Light"}]},
    {"name": "Coop", "components": [{"type": "ChickenCoopScript", "chickenRegularsWrapper": "Troupe", )";
  const Case cases[] = {
      {"a relay whose list holds an object without a receiver",
       R"({"name": "Plain"}, {"name": "Relay", "components": [{"type": "ClickController", "_gos": ["Plain"]}]})",
       "Plain carries no receiver"},
      {"a touch watcher without a relay",
       R"({"name": "Plain"}, {"name": "Watch", "components": [{"type": "ScreenClickScript", "ClickController": "Plain"}]})",
       "carries no click relay"},
      {"a bag of three characters", bags + R"("BAG", "BAG_lit"]}]})", "leaves no seed name"},
      {"a bag without its lit look", bags + R"("tomato_bag"]}]})", "needs at least 2"},
      {"three good bags", bags + R"("carrot_bag", "tomato_bag_lit"]}]})", ""},
      {"a coop without clucks", coop + R"("chickenBawkList": []}]})", "chickenBawkList: needs at least 1"},
      {"fewer spotlight colours than spotlights",
       coop + R"("chickenBawkList": ["sounds/cluck1"], "spotlightList": ["Spot"], "spotlightColorList": []}]})",
       "needs a colour for each of the 1 spotlights"},
      {"an egg without a broken picture",
       R"({"name": "Egg", "components": [{"type": "EggPrefabScript", "breakEggL": []}]})", "breakEggL: needs at least 1"},
      {"a barn list with a hole",
       R"({"name": "L"}, {"name": "R"}, {"name": "Barn", "components": [{"type": "BarnRegScript",
           "LeftDoor": "L", "RightDoor": "R", "doorObjects": [null]}]})",
       "doorObjects: entry 0 is empty"},
      {"a barn with no surprises at all",
       R"({"name": "L"}, {"name": "R"}, {"name": "Barn", "components": [{"type": "BarnRegScript",
           "LeftDoor": "L", "RightDoor": "R", "doorObjects": []}]})",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempAssets assets;
    assets.write("sounds/cluck1.wav", "RIFF");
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

TEST_F(FarmDataTest, TheNamesTheAttractionsGoByAreTheirsAloneOnTheFarm) {
  start("MyFarm");
  ok("frames 2");
  std::vector<std::string> names = {"Garden", "Watercan", "Sprinkling", "GardenBed", "HarvestBasket", "ChickenCoop",
                                    "ChickenRadio", "ChickenRegulars", "CoopGround", "Barn", "BarnDoorLeft",
                                    "BarnDoorRight"};
  for (const char* crop : {"carrot", "tomato", "pumpkin"})
    for (const char* part : {"_bag", "_bag_lit", "_sprout", "_middle", "_final", "_fruit1", "_fruit2", "_fruit3"})
      names.push_back(std::string(crop) + part);
  for (int i = 1; i <= 3; ++i) names.push_back("ChickenStand" + std::to_string(i));
  for (int i = 1; i <= 4; ++i) names.push_back("Spotlight" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) names.push_back("BarnSurprise" + std::to_string(i));
  const std::vector<Object*> all = rt().scene_order(false);  // shown or hidden, survivors too
  for (const std::string& name : names) {
    size_t n = 0;
    for (Object* o : all) n += o->name() == name;
    EXPECT_EQ(n, 1u) << name;
  }
  // The garden and the can read any touched name with "bag" or "Water" in it as theirs.
  for (Object* o : all) {
    if (!o->get_component<BoxCollider2D>()) continue;
    const std::string& n = o->name();
    if (n.find("Water") != std::string::npos) {
      EXPECT_EQ(n, "Watercan");
    }
    if (n.find("bag") != std::string::npos) {
      EXPECT_EQ(o->tag(), "MyFarm_SeedBag") << n;
    }
  }
}

}  // namespace
}  // namespace tf::test
