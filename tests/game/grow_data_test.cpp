// The Grow game's data: lists too short for the game stop the load with one message, too few
// planting spots are an error at start-up, the hose's clamp, and the scene and templates keep the
// names and the shape the game relies on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/scene_library.h"
#include "game/game_module.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/games/grow/hose_movement.h"
#include "grow_fixture.h"
#include "temp_assets.h"

namespace tf::test {
namespace {

// Each load test writes a one-scene asset tree into a temporary folder, points a SceneLibrary and
// a fresh Runtime at it, and compares the load result or the log with exact wording. The clamp
// test is pure arithmetic and needs no runtime. The last test starts the real GrowScene through
// the shared fixture, instantiates every plant template, then scans the scene's names, tags and
// bodies. Game classes must be registered before a handmade scene names them as components.
TEST(GrowDataTest, ListsTooShortForTheGameStopTheLoadWithOneMessage) {
  register_game_classes();
  // Objects refer to themselves by name, as with SeedBag "G", so one object is enough for a scene.
  // The message is matched as a substring, so an entry may leave out the object and component
  // prefix.
  struct Case {
    const char* what;
    const char* objects;
    const char* message;
  };
  const Case cases[] = {
      {"no animals", R"({"name": "G", "components": [{"type": "GrowGameScript", "SeedBag": "G", "Animals": []}]})",
       "G: GrowGameScript: field Animals: needs at least 1 entries, has 0"},
      {"an animal without an animator",
       R"({"name": "G", "components": [{"type": "GrowGameScript", "SeedBag": "G", "Animals": ["G"]}]})",
       "field Animals: entry 0 (G) has no Animator"},
      {"no seed-bag icons", R"({"name": "D", "components": [{"type": "PlantDecider"}]})",
       "D: PlantDecider: field SeedbagIcons: needs at least 1 entries, has 0"},
      {"fewer bubble pictures than seed-bag icons",
       R"({"name": "D", "components": [{"type": "PlantDecider", "SeedbagIcons": ["D", "D"], "OrderPlantIcons": ["D"]}]})",
       "field OrderPlantIcons: needs at least as many entries as SeedbagIcons (2), has 1"},
      {"a plant with one stage",
       R"({"name": "P", "components": [{"type": "PlantPrefScript", "PlantStages": ["P"]}]})",
       "P: PlantPrefScript: field PlantStages: needs at least 2 entries, has 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempAssets assets;
    SceneLibrary library{assets.files()};
    // A new library and runtime for each case keep one failed load from affecting the next.
    Runtime rt{1};
    rt.set_scene_source(&library);
    assets.write("scenes/S.json", std::string(R"({"objects": [)") + c.objects + "]}");
    auto err = rt.load_scene_now("S");
    // Must stop here when the load succeeds, because the next line dereferences the error.
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_TRUE(rt.scene_roots().empty()) << "nothing half loaded";
  }
}

TEST(GrowDataTest, FewerThanSixSpotsAreAnErrorAtStartUpAndPlantNothing) {
  register_game_classes();
  TempAssets assets;
  SceneLibrary library{assets.files()};
  Runtime rt{1};
  rt.set_scene_source(&library);
  std::string spots;
  // Makes SpawnPoint0 to SpawnPoint4. Each piece starts with a comma because it follows the
  // PlantSpawner object in the same JSON array.
  for (int i = 0; i < 5; ++i) spots += R"(, {"name": "SpawnPoint)" + std::to_string(i) + R"(", "tag": "Respawn"})";
  assets.write("scenes/S.json", R"({"objects": [{"name": "PlantSpawner", "components": [{"type": "InstantiatePlant"}]})" +
                                    spots + "]}");
  // The load itself succeeds; the shortage is only logged once a frame has run.
  ASSERT_EQ(rt.load_scene_now("S"), std::nullopt);
  rt.run_frame(1 / 60.f);
  auto lines = rt.log().take_new_lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "InstantiatePlant: 5 objects tagged Respawn, the orders need 6: nothing can be planted"),
            lines.end());
  // Both order sizes begin at SpawnPoint1, which exists here, and end at SpawnPoint5, which does
  // not. Null is expected all the same, so an order is refused whole rather than planted in part.
  for (int seeds : {3, 5}) {
    InstantiatePlant::AmountSeedsToInstantiate = seeds;
    EXPECT_EQ(InstantiatePlant::InstantiateAPlant(InstantiatePlant::_spawnPointsTransform, "CARROT", 0,
                                                  {{"Prefabs/Growgame/Plant_carrot"}}),
              nullptr)
        << seeds << " seeds: no spot list without all six";
  }
}

TEST(GrowDataTest, TheHoseKeepsThirtyPixelsFromTheEdgesAndStaysCentredOnANarrowScreen) {
  struct Case {
    float touch, width, want;
  };
  // At width 1280 the range is 30 to 1250, so 1279 gives 1250. At 60 both limits meet at 30. Below
  // that they would cross, so the centre wins whatever the touch: 59 gives 29.5 and 20 gives 10.
  const Case cases[] = {{500, 1280, 500}, {5, 1280, 30},  {-40, 1280, 30}, {1279, 1280, 1250},
                        {2000, 1280, 1250}, {30, 60, 30}, {10, 59, 29.5f}, {100, 20, 10}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(HoseMovement::ClampedX(c.touch, c.width), c.want) << c.touch << " on " << c.width;
}

// GoogleTest does not let TEST and TEST_F share a suite name, so the test that needs the fixture
// gets its own.
class GrowSceneDataTest : public GrowTest {};

TEST_F(GrowSceneDataTest, TheTemplatesAndTheSceneKeepTheNamesTheGameReliesOn) {
  start("GrowScene");
  // Templates: one per kind, named like their file, only the seedling shown.
  const auto paths = rt().templates_under("Prefabs/Growgame");
  // The whole list is compared, so an extra template, a missing one or a different order fails.
  EXPECT_EQ(paths, (std::vector<std::string>{"Prefabs/Growgame/Plant_califlower", "Prefabs/Growgame/Plant_carrot",
                                             "Prefabs/Growgame/Plant_tomato"}));
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    Object* copy = rt().instantiate({path}, rt().find("SpawnPoint0"));
    ASSERT_NE(copy, nullptr);
    // The part after the last slash: "Prefabs/Growgame/Plant_carrot" must give "Plant_carrot". The
    // fixture's plants() finds plants by that prefix.
    EXPECT_EQ(copy->name(), path.substr(path.rfind('/') + 1));
    EXPECT_TRUE(copy->find_child("Seedling")->active_self());
    EXPECT_FALSE(copy->find_child("Grown")->active_self());
    EXPECT_FALSE(copy->find_child("Fruit")->active_self());
    copy->destroy();
  }
  // The destroyed copies must be gone before the scan below, where a leftover "Plant_carrot" or
  // "Seedling" would fail.
  frames(1);
  // The scene: six spots, and the reserved name parts only where the game expects them.
  std::vector<std::string> spots;
  for (Object* o : rt().find_all_with_tag("Respawn")) spots.push_back(o->name());
  EXPECT_EQ(spots.size(), 6u);
  for (Object* o : rt().scene_order(false)) {
    const std::string& n = o->name();
    // True only when the name begins with the prefix: "Seed_carrot" passes, while "Seedling" has
    // no underscore after "Seed" and does not.
    bool icon = n.rfind("Seed_", 0) == 0 || n.rfind("Want_", 0) == 0;
    // The playthrough looks these names up to tell whether seedlings or grown plants remain, so a
    // scene object sharing one would confuse it.
    for (const char* part : {"Plant_", "Seed_", "Want_", "Seedling", "Grown", "Fruit"})
      if (n.find(part) != std::string::npos) {
        EXPECT_TRUE(icon) << n;
      }
  }
  EXPECT_EQ(rt().find("GrowGame")->tag(), "Game");
  // The spray moves with the hose on a kinematic body; the hose's own box has no body, so it never
  // touches a plant (whose boxes have none either).
  Object* hose = game().Hose.get();
  ASSERT_NE(hose, nullptr);
  EXPECT_EQ(hose->get_component<Rigidbody2D>(), nullptr);
  Object* spray = hose->find_child("Watersprinkle");
  ASSERT_NE(spray, nullptr);
  // The tag is what makes it water to a plant: in the plant tests a body with this tag starts the
  // growth clock and an untagged one pauses it.
  EXPECT_EQ(spray->tag(), "Watersprinkle");
  ASSERT_NE(spray->get_component<Rigidbody2D>(), nullptr);
  EXPECT_EQ(spray->get_component<Rigidbody2D>()->body_type, BodyType::Kinematic);
}

}  // namespace
}  // namespace tf::test
