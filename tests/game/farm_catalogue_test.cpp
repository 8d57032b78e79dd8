// The shop's shipped catalogue against the farm's naming rules (the names are what the save store
// keeps, and the farm finds its sprites and buildings by "contains" tests on them), its prices,
// and how a catalogue record reads from scene data.
#include <cctype>
#include <string>
#include <vector>

#include "engine/render/sprite_library.h"
#include "engine/data/data_json.h"
#include "engine/ui/image.h"
#include "farm_fixture.h"
#include "game/farm/shop_entity.h"
#include "game/farm/shop_panel_handler.h"

namespace tf::test {
namespace {

// Checks the shop's catalogue from three sides: the shipped entries against the objects and
// sprites of the opened farm, the names of active objects for uniqueness, and the decoding of
// single records from JSON text. The helpers look components up in the running scene, so a test
// has to call open_farm before using them. The last test uses none of them: it starts MainScene
// and hands its records straight to the codec through a small load context.
class CatalogueTest : public FarmTest {
 protected:
  ShopPanelHandler& shop() { return *object("ShopCanvas").get_component<ShopPanelHandler>(); }
  ShopItems& items() { return *object("FarmLogistics").get_component<ShopItems>(); }
  // Only an uppercase letter fails, so digits and underscores pass. The loop variable is unsigned
  // char because std::isupper is undefined for negative values.
  bool is_lower(const std::string& s) {
    for (unsigned char c : s)
      if (std::isupper(c)) return false;
    return true;
  }
  // Matches the whole name and skips references that resolve to nothing, giving an answer
  // independent of FindBuilding to compare it with.
  Object* building(const std::string& name) {
    for (const ObjectRef& ref : items().BuildingItems)
      if (Object* b = ref.get(); b && b->name() == name) return b;
    return nullptr;
  }
  bool environment_sprite(const std::string& name) {
    for (const SpriteRef& s : items().EnvironmentItems)
      if (s && s->name == name) return true;
    return false;
  }
};

TEST_F(CatalogueTest, EveryShippedEntryResolvesFollowsTheNamingRulesAndHasAFairPrice) {
  seed("");
  open_farm();
  // The entries are held by reference into the shop component, so the farm must stay open while
  // the table is in use.
  struct List {
    const char* kind;
    const std::vector<ShopEntity>& entries;
    const char* prefix;
    size_t at_least;
  } const lists[] = {{"skies", shop().Backgrounds, "bg_", 3},
                     {"grounds", shop().Foregrounds, "ground_", 3},
                     {"buildings", shop().Buildings, "bu_", 4}};
  std::vector<std::string> names;
  for (const List& list : lists) {
    SCOPED_TRACE(list.kind);
    EXPECT_GE(list.entries.size(), list.at_least);
    // One above the highest allowed price, so an empty list stays at 11 and fails the check for a
    // cheap entry after the loop.
    int cheapest = 11;
    for (const ShopEntity& e : list.entries) {
      SCOPED_TRACE(e.Name);
      names.push_back(e.Name);
      // Searching backwards from position 0 can match only at the start, which makes this a
      // starts-with test.
      EXPECT_EQ(e.Name.rfind(list.prefix, 0), 0u);
      EXPECT_TRUE(is_lower(e.Name));
      EXPECT_GE(e.Price, 1);
      EXPECT_LE(e.Price, 10);
      cheapest = std::min(cheapest, e.Price);
      // Stops the test here, since the next line dereferences the picture.
      ASSERT_TRUE(e.ShopImage);
      EXPECT_EQ(e.ShopImage->name, e.Name) << "the entry shows the item's own picture";
      if (std::string(list.prefix) == "bu_") {
        // A name like bu_playground would fail, because it contains "ground".
        EXPECT_EQ(e.Name.find("bg"), std::string::npos);
        EXPECT_EQ(e.Name.find("ground"), std::string::npos);
        // Drops the three characters of "bu_" and puts the uppercase prefix on: bu_silo looks for
        // BU_silo.
        Object* b = building("BU_" + e.Name.substr(3));
        ASSERT_TRUE(b) << "a building object BU_" << e.Name.substr(3);
        EXPECT_EQ(items().FindBuilding(e.Name), b);
      } else {
        EXPECT_TRUE(environment_sprite(e.Name)) << "a sprite named exactly like the entry";
        EXPECT_EQ(items().FindEnvironmentSprite(e.Name)->name, e.Name);
      }
      EXPECT_TRUE(farm().CanApplyItem(e.Name));
    }
    EXPECT_LE(cheapest, 2) << "something for a first win";
  }
  // Compares each name with the others across all three lists, in both directions. Entries are
  // told apart by address, not text, so a name listed twice is still compared with its twin and
  // fails.
  for (const std::string& a : names)
    for (const std::string& b : names)
      if (&a != &b) {
        EXPECT_EQ(b.find(a), std::string::npos) << a << " lies inside " << b;
      }

  // Each panel's entries exist once among the active objects, named by their records.
  for (const char* opener : {"ShopBtn", "ShopGRTab"}) ok(std::string("tap ") + opener);
  // The grounds come first because the last tap above left their tab open.
  for (const ShopEntity& e : shop().Foregrounds) EXPECT_EQ(run("list " + e.Name), "ok " + e.Name);
  ok("tap ShopBGTab");
  for (const ShopEntity& e : shop().Backgrounds) EXPECT_EQ(run("list " + e.Name), "ok " + e.Name);
}

TEST_F(CatalogueTest, NamesThatTestersRelyOnAreUniqueAmongTheActiveObjects) {
  seed(R"("Stars": {"int": 3})", true);
  open_farm();
  ok("tap ShopBtn");  // the instructions and the shop open together: every name below is active
  ok("frames 1");
  for (const char* name : {"HomeBtn", "SoundBtn", "ShopBtn", "StarCount", "ShopWrapper", "ShopBGPanel", "ShopBGTab",
                           "ShopGRTab", "addBUbtn1", "addBUbtn2", "addBUbtn3", "SP0", "SP1", "SP2", "FarmSky", "FarmGround",
                           "InstructionsMenu", "InstructionsCloseBtn", "bg_day", "bg_sunset", "bg_night",
                           "bg_rainbow"}) {
    size_t n = 0;
    // Each match adds 1, so a missing name fails with 0 just as a duplicate fails with 2.
    for (Object* o : rt().scene_order(true)) n += o->name() == name;
    EXPECT_EQ(n, 1u) << name;
  }
  EXPECT_EQ(run("get bg_sunset ShopEntityPScript Price"), "ok 2");
  EXPECT_EQ(field(run("find FarmSky"), "tag"), "MyFarm_BGSprite");
  EXPECT_EQ(field(run("find FarmGround"), "tag"), "MyFarm_GRSprite");
}

// Reads a record as the scene loader does, in a game whose sprites are loaded.
class RecordContext : public LoadContext {
 public:
  explicit RecordContext(Runtime& rt) : rt_(rt) {}
  Runtime& runtime() override { return rt_; }
  // The records below refer to no scene objects, so there is nothing to look up.
  Object* object_at(std::string_view) override { return nullptr; }

 private:
  Runtime& rt_;
};

TEST_F(CatalogueTest, ARecordNeedsAPictureANameAndAPriceOfZeroOrMore) {
  start("MainScene");
  RecordContext ctx(rt());
  // A price of 0 reads without error here, although the shipped entries must cost 1 to 10.
  struct Case {
    const char* json;
    const char* error;  // "" when it reads
  } const cases[] = {
      {R"({"ShopImage": "GFX/Farm/bg_day", "Name": "bg_day", "Price": 0})", ""},
      {R"({"ShopImage": "GFX/Farm/bg_day", "Name": "bg_day", "Price": -1})", "Price: -1 is below 0"},
      {R"({"ShopImage": "GFX/Farm/bg_day", "Name": "bg_day", "Price": 2.5})", "Price: "},
      {R"({"ShopImage": "GFX/Farm/bg_day", "Name": "bg_day"})", "needs Price"},
      {R"({"ShopImage": "GFX/Farm/bg_day", "Name": "", "Price": 1})", "Name: must not be empty"},
      {R"({"ShopImage": "GFX/Farm/no_such", "Name": "bg_x", "Price": 1})", "ShopImage: "},
      {R"({"ShopImage": "GFX/Farm/bg_day", "Name": "bg_day", "Price": 1, "Cost": 1})", "unknown key \"Cost\""},
      {R"(["bg_day", 1])", "expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    ShopEntity e;
    std::string err = FieldCodec<ShopEntity>::read(data_value(nlohmann::json::parse(c.json)), e, ctx);
    // The good case needs its own exact comparison: searching for "" succeeds in any string, so
    // the other branch would pass whatever the error.
    if (!*c.error) EXPECT_EQ(err, "");
    else EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace tf::test
