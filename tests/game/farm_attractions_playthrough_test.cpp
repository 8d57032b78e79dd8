// A visit to the farm's attractions through the automation driver, as a child plays: from the main
// menu into the farm, a tomato planted, watered, grown and harvested; a chicken's egg; the disco;
// the barn opened; and home again with the music as loud as before.
#include <string>

#include "game_fixture.h"

namespace tf::test {
namespace {

class FarmVisitTest : public GameTest {
 protected:
  std::string heard() { return run("heard"); }
};

TEST_F(FarmVisitTest, AChildPlantsHarvestsHearsTheChickensDancesAndOpensTheBarn) {
  start("MainScene");
  ok("frames 2");
  const std::string music = run("get SoundManager AudioSource#1 volume");
  ok("tap MyFarmBtn");
  ok("frames 2");
  ASSERT_EQ(run("scene"), "ok MyFarm");
  EXPECT_EQ(run("get SoundManager AudioSource#1 volume"), "ok 0.30000001192092896") << "the farm's music";
  ok("tap InstructionsCloseBtn");
  ok("frames 2");
  heard();

  // The garden.
  ok("tap tomato_bag");
  EXPECT_EQ(run("find tomato_bag_lit").rfind("ok", 0), 0u);
  EXPECT_EQ(run("find tomato_sprout").rfind("ok", 0), 0u);
  ok("tap Watercan");
  ASSERT_TRUE(until([&] { return run("list tomato_fruit") == "ok tomato_fruit1 tomato_fruit2 tomato_fruit3"; }, 8));
  EXPECT_EQ(run("find tomato_final").rfind("ok", 0), 0u);
  for (const char* fruit : {"tomato_fruit2", "tomato_fruit1", "tomato_fruit3"}) {
    ok(std::string("tap ") + fruit);
    ok("wait 2.5");
    EXPECT_EQ(run(std::string("find ") + fruit), "error not found") << fruit << " is in the basket";
  }
  ok("frames 2");
  EXPECT_EQ(run("find tomato_bag_lit"), "error not found") << "the garden is ready again";
  EXPECT_EQ(run("list tomato_"), "ok tomato_bag tomato_bag_seed");
  std::string sounds = heard();
  EXPECT_NE(sounds.find("sounds/grow"), std::string::npos) << sounds;
  EXPECT_NE(sounds.find("sounds/fruit"), std::string::npos) << sounds;
  EXPECT_NE(sounds.find("sounds/harvest sounds/harvest sounds/harvest"), std::string::npos) << sounds;

  // A chicken.
  ok("tap ChickenStand3");
  EXPECT_EQ(run("find Egg").rfind("ok", 0), 0u);
  ok("wait 2");
  EXPECT_EQ(run("find Egg"), "error not found") << "broken and gone";
  sounds = heard();
  EXPECT_NE(sounds.find("sounds/cluck"), std::string::npos) << sounds;
  EXPECT_NE(sounds.find("sounds/egg_crack"), std::string::npos) << sounds;

  // The disco, and the barn while it plays.
  ok("tap ChickenRadio");
  ok("wait 3.2");
  EXPECT_EQ(run("get SoundManager AudioSource#1 volume"), "ok 0.0");
  EXPECT_EQ(run("list Spotlight"), "ok Spotlight1 Spotlight2 Spotlight3 Spotlight4");
  EXPECT_EQ(run("find ChickenRegulars").rfind("ok", 0), 0u);
  ok("tap BarnDoorLeft");
  ok("wait 1");
  EXPECT_NE(run("list BarnSurprise"), "ok") << "an animal in the doorway";
  sounds = heard();
  EXPECT_NE(sounds.find("sounds/music_disco"), std::string::npos) << sounds;
  EXPECT_NE(sounds.find("sounds/door_creak sounds/door_bang"), std::string::npos) << sounds;
  ok("wait 3");
  EXPECT_EQ(run("list BarnSurprise"), "ok") << "the doors have closed on it";

  // Home, mid-disco: the music is as loud as it was before the farm.
  ok("tap HomeBtn");
  ok("frames 2");
  ASSERT_EQ(run("scene"), "ok MainScene");
  EXPECT_EQ(run("get SoundManager AudioSource#1 volume"), music);
}

}  // namespace
}  // namespace tf::test
