// Named spawning: the one template a name fragment picks, copies named exactly like it, placed on
// the parent or at the template's own placement, and nothing at all when the pick is not unique.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/scene_library.h"
#include "game/behaviours/instantiat_helper.h"
#include "temp_assets.h"

namespace tf {
namespace {

// Checks both forms of InstantiateExtender against small templates and a two-object scene that
// SetUp writes and loads. The single-copy form searches upper-cased template names and puts its
// copy at the parent's position, while the batch form searches names as written and leaves each
// copy at the template's local placement. Both must produce nothing when the fragment fits no
// template or several. The tests share the loaded parents, so copies made by one table row are
// still there for the next.
class SpawningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Position, rotation and scale all differ from the defaults, so a test can tell which of them
    // a copy kept; the child shows that the whole hierarchy is copied.
    auto plant = [](const std::string& name) {
      return R"({"name": ")" + name + R"(", "position": [5, 5, 0], "rotation": [0, 0, 30], "scale": [0.5, 0.5, 1],
                 "children": [{"name": "Seedling"}]})";
    };
    assets.write("templates/Prefabs/T/Plant_Carrot.json", plant("Plant_Carrot"));
    assets.write("templates/Prefabs/T/plant_carrot.json", plant("plant_carrot"));
    assets.write("templates/Prefabs/T/Plant_Tomato.json", plant("Plant_Tomato"));
    // The component type "Nope" makes this template one that can be picked by name but not built.
    assets.write("templates/Prefabs/T/Plant_Bad.json", R"({"name": "Plant_Bad", "components": [{"type": "Nope"}]})");
    assets.write("scenes/S.json", R"({"objects": [
        {"name": "Spot", "position": [2, 3, 1], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
        {"name": "Other", "position": [-4, 0, 0]}]})");
    rt.set_scene_source(&library);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with null
    // parents.
    ASSERT_EQ(rt.load_scene_now("S"), std::nullopt);
    spot = rt.find("Spot");
    other = rt.find("Other");
  }
  // References omit the "templates/" folder and the ".json" ending used when the files were
  // written.
  static std::vector<TemplateRef> templates(std::initializer_list<const char*> names) {
    std::vector<TemplateRef> out;
    for (const char* n : names) out.push_back({std::string("Prefabs/T/") + n});
    return out;
  }
  // Gives "copy@parent" for each object, so one comparison covers name, parent and order; every
  // object must be non-null and have a parent.
  static std::vector<std::string> names(const std::vector<Object*>& objects) {
    std::vector<std::string> out;
    for (Object* o : objects) out.push_back(o->name() + "@" + o->parent()->name());
    return out;
  }

  // Declaration order matters: the library is built from the assets and the runtime is given the
  // library's address, so destruction in reverse order ends the runtime first.
  test::TempAssets assets;
  SceneLibrary library{assets.files()};
  Runtime rt{1};
  Object* spot = nullptr;
  Object* other = nullptr;
};

TEST_F(SpawningTest, OneCopyOnTheParentOfTheOneTemplateWhoseUpperCasedNameHoldsTheFragment) {
  struct Case {
    const char* what;
    std::vector<TemplateRef> from;
    const char* name;
    const char* want;  // the copy's name, or "" for none
  };
  // Only the template name is upper-cased: "CARROT" is found in "PLANT_CARROT", but "carrot" is
  // not.
  const Case cases[] = {
      {"upper-case fragment, one match", templates({"Plant_Carrot", "Plant_Tomato"}), "CARROT", "Plant_Carrot"},
      {"names differing only in case both match: none", templates({"Plant_Carrot", "plant_carrot"}), "CARROT", ""},
      {"a lower-case fragment matches nothing", templates({"Plant_Carrot"}), "carrot", ""},
      {"a fragment without letters matches", templates({"Plant_Carrot"}), "_", "Plant_Carrot"},
      {"no match", templates({"Plant_Carrot", "Plant_Tomato"}), "POTATO", ""},
      {"a match that cannot be built", templates({"Plant_Bad", "Plant_Carrot"}), "BAD", ""},
      {"no templates", {}, "CARROT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read again for each row, because copies from earlier rows stay under Spot.
    size_t before = spot->child_count();
    Object* copy = InstantiatHelper::InstantiateExtender(c.from, spot, c.name);
    EXPECT_EQ(copy ? copy->name() : "", c.want);
    EXPECT_EQ(spot->child_count(), before + (copy ? 1 : 0)) << "nothing half made";
  }
  EXPECT_EQ(InstantiatHelper::InstantiateExtender(templates({"Plant_Carrot"}), nullptr, "CARROT"), nullptr);
}

TEST_F(SpawningTest, TheCopySitsOnItsParentAndKeepsTheTemplatesRotationAndScaleUnderIt) {
  Object* copy = InstantiatHelper::InstantiateExtender(templates({"Plant_Carrot"}), spot, "CARROT");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), spot);
  EXPECT_NEAR(copy->position().x, 2, 1e-5);
  EXPECT_NEAR(copy->position().y, 3, 1e-5);
  EXPECT_NEAR(copy->position().z, 1, 1e-5);
  // Spot is itself turned by 90 and scaled by 2, so a local 30 and 0.5 show that the template's
  // values are applied relative to the parent.
  EXPECT_NEAR(copy->local_euler().z, 30, 1e-4);
  EXPECT_FLOAT_EQ(copy->local_scale().x, 0.5f);
  EXPECT_NE(copy->find_child("Seedling"), nullptr);
}

TEST_F(SpawningTest, BatchesPickCaseSensitivelyAndKeepTheTemplatesPlacement) {
  struct Case {
    const char* what;
    const char* name;
    int amount;
    std::vector<std::string> want;
  };
  // "Tomato" fits exactly one template, so the empty results for 0 and -2 come from the amount;
  // "lant_" occurs in all the names, so there the pick fails.
  const Case cases[] = {
      {"three of one", "Carrot", 3, {"Plant_Carrot@Spot", "Plant_Carrot@Spot", "Plant_Carrot@Spot"}},
      {"the other case", "carrot", 1, {"plant_carrot@Spot"}},
      {"two matches: none", "lant_", 2, {}},
      {"zero", "Tomato", 0, {}},
      {"negative", "Tomato", -2, {}},
  };
  const auto from = templates({"Plant_Carrot", "plant_carrot", "Plant_Tomato"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto made = InstantiatHelper::InstantiateExtender(from, spot, c.name, c.amount);
    EXPECT_EQ(names(made), c.want);
    for (Object* o : made) EXPECT_FLOAT_EQ(o->local_position().x, 5) << "the template's own placement";
  }
  // The amount counts per parent: 2 copies for each of 2 parents give 4, with the first parent's
  // copies listed before the second's.
  auto two_each = InstantiatHelper::InstantiateExtender(from, std::vector<ObjectRef>{spot->ref(), other->ref()},
                                                        "Tomato", 2);
  EXPECT_EQ(names(two_each), (std::vector<std::string>{"Plant_Tomato@Spot", "Plant_Tomato@Spot",
                                                       "Plant_Tomato@Other", "Plant_Tomato@Other"}));
  EXPECT_TRUE(InstantiatHelper::InstantiateExtender(from, std::vector<ObjectRef>{spot->ref()}, "lant_", 2).empty());
}

}  // namespace
}  // namespace tf
