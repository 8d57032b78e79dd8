// Scene and template files: what loads, and the one message that a bad file gives.
#include <gtest/gtest.h>

#include "engine/data/class_builder.h"
#include "engine/data/scene_library.h"
#include "temp_assets.h"

namespace tf {
namespace {

// Writes small JSON scenes and templates into a temporary asset tree, loads them through a
// SceneLibrary attached to a Runtime, and checks the resulting objects or the returned error text.
// The fixture registers both components, attaches the library and writes the shared templates
// before each test; a test then adds its own scenes and loads them. load_scene_now gives an empty
// optional on success and a message on failure, while instantiate gives a null pointer and leaves
// the reason in the log. Holder has fields of many kinds, so one component can exercise most value
// conversions.
class Holder : public Component {
 public:
  // The non-zero defaults let a test tell a field the data left alone from one that was set to
  // zero.
  int count = 3;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "x";
  Vec3 where{};
  Color tint;
  ObjectRef target;
  std::vector<ObjectRef> items;
  Ref<Holder> peer;
  TemplateRef prefab;
  // Not listed in describe, so scene data cannot set it; it changes only when awake() runs.
  int awakes = 0;
  void awake() override { ++awakes; }
  // The strings are the keys used in the JSON and also the names that appear in messages, as in
  // "Holder.count"; renaming one breaks both the scene texts and the expected errors below.
  static void describe(ClassBuilder<Holder>& c) {
    c.field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("flag", &Holder::flag)
        .field("label", &Holder::label)
        .field("where", &Holder::where)
        .field("tint", &Holder::tint)
        .field("target", &Holder::target)
        .field("items", &Holder::items)
        .field("peer", &Holder::peer)
        .field("prefab", &Holder::prefab);
  }
};

// Exists for the min_items rule: a list of one entry must be refused when the scene loads, with
// the field and both counts in the message.
class NeedsTwo : public Component {
 public:
  std::vector<ObjectRef> sources;
  static void describe(ClassBuilder<NeedsTwo>& c) {
    c.field("sources", &NeedsTwo::sources).min_items("sources", &NeedsTwo::sources, 2);
  }
};

class SceneDataTest : public ::testing::Test {
 protected:
  // Classes are registered before any load, because a scene names its component types by string
  // and an unregistered name is an error.
  void SetUp() override {
    register_class<Holder>("Holder");
    register_class<NeedsTwo>("NeedsTwo");
    rt.set_scene_source(&library);
    assets.write("templates/Prefabs/Star.json", R"({"name": "Star", "position": [1, 2, 0],
        "components": [{"type": "Holder", "count": 7}]})");
    // Templates that contain themselves, directly or through another.
    assets.write("templates/Loops/Self.json", R"({"name": "Self", "children": [{"template": "Loops/Self"}]})");
    // Ping and Pong include each other in two different ways, Ping through a child and Pong as its
    // own base, so the cycle check has to follow both kinds of link.
    assets.write("templates/Loops/Ping.json", R"({"name": "Ping", "children": [{"template": "Loops/Pong"}]})");
    assets.write("templates/Loops/Pong.json", R"({"template": "Loops/Ping", "name": "Pong"})");
    // Forty wrappers plus the leaf make this template 41 objects deep: fine alone, too deep when
    // placed under 30 more.
    assets.write("templates/Tall/Forty.json", nested_objects(40, ""));
  }
  // `levels` objects each the only child of the one before, the innermost being `innermost`
  // (another object's keys) or a plain leaf.
  static std::string nested_objects(int levels, const std::string& innermost) {
    // With levels = 2 and no innermost the result is L0 holding L1 holding Leaf. The first loop
    // opens an object and its child list per level, and the second closes them in the same number,
    // so the text stays balanced.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    s += innermost.empty() ? R"({"name": "Leaf"})" : innermost;
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
  }
  // `objects` is the inside of the top-level list, so a caller can pass several objects separated
  // by commas.
  void scene(const std::string& name, const std::string& objects) {
    assets.write("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
  }
  // Declaration order matters: the library is built from assets.files(), and members are destroyed
  // in reverse, so the runtime goes before the library it points to, and the library before the
  // files.
  test::TempAssets assets;
  SceneLibrary library{assets.files()};
  Runtime rt{1};
};

// A refers to B and B/C, which come later in the file, so references can only be resolved once the
// objects they name exist. C is inactive and must still be found by its path.
TEST_F(SceneDataTest, LoadsFieldsReferencesAndDefaults) {
  scene("Main", R"(
    // comments are allowed
    {"name": "A", "tag": "Game", "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1],
     "components": [{"type": "Holder", "speed": 4, "flag": true, "label": "hi", "where": [1, 2],
                     "tint": "#ff000080", "target": "B/C", "items": ["B", "B/C"], "peer": "B",
                     "prefab": "Prefabs/Star"}]},
    {"name": "B", "components": [{"type": "Holder"}],
     "children": [{"name": "C", "active": false}]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  Object* a = rt.find("A");
  ASSERT_NE(a, nullptr);
  auto* h = a->get_component<Holder>();
  EXPECT_EQ(h->count, 3);  // code default where the data gives none
  EXPECT_FLOAT_EQ(h->speed, 4);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "hi");
  EXPECT_FLOAT_EQ(h->where.y, 2);
  // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(h->tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(h->target.get()->name(), "C");
  ASSERT_EQ(h->items.size(), 2u);
  // The data names only the object B; a typed reference resolves to the Holder on it.
  EXPECT_EQ(h->peer.get(), rt.find("B")->get_component<Holder>());
  EXPECT_EQ(h->prefab.path, "Prefabs/Star");
  EXPECT_EQ(a->tag(), "Game");
  EXPECT_FLOAT_EQ(a->local_scale().x, 2);
  // awake() has already run, exactly once, by the time load_scene_now returns.
  EXPECT_EQ(h->awakes, 1);
  // Fields read back in the data's form.
  const FieldInfo* f = h->component_class()->field("target");
  // Saving gives the full path and not just the name C, so the text could be loaded again.
  EXPECT_EQ(f->save(*h), "B/C");
}

// 2.5 fails as not an integer, while 3e9 is whole but above the int maximum of 2147483647, so it
// fails on range. In the depth cases, 70 wrappers use roughly 140 levels of JSON, two per object,
// which is under 256, so the object limit answers instead and names L64, the 65th object. Thirty
// wrappers around the 41-deep template make 71, also over 64.
TEST_F(SceneDataTest, EveryBadFileGivesOneMessageAndLoadsNothing) {
  struct Case {
    std::string objects;
    // Matched as a substring, so an entry may give only the part of the message that matters.
    const char* message;
  } cases[] = {
      {R"({"name": "A", "components": [{"type": "Nope"}]})", "scenes/Bad.json: A: unknown component Nope"},
      {R"({"name": "A", "components": [{"type": "Holder", "nope": 1}]})", "scenes/Bad.json: A: Holder.nope: unknown field"},
      {R"({"name": "A", "components": [{"type": "Holder", "count": "three"}]})",
       "scenes/Bad.json: A: Holder.count: expected an integer"},
      {R"({"name": "A", "components": [{"type": "Holder", "count": 2.5}]})",
       "scenes/Bad.json: A: Holder.count: expected an integer"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "target": "A/Z"}]}]})",
       "scenes/Bad.json: A/B: Holder.target: no object at path A/Z"},
      {R"({"name": "A", "components": [{"type": "Holder", "peer": "A2"}]}, {"name": "A2"})",
       "scenes/Bad.json: A: Holder.peer: object A2 has no component of the referenced type"},
      {R"({"name": "A", "components": [{"type": "Holder", "prefab": "Prefabs/None"}]})",
       "scenes/Bad.json: A: Holder.prefab: no template Prefabs/None"},
      {R"({"name": "A", "components": [{"type": "NeedsTwo", "sources": ["A"]}]})",
       "scenes/Bad.json: A: NeedsTwo: field sources: needs at least 2 entries, has 1"},
      {R"({"name": "A", "colour": 1})", "scenes/Bad.json: A: unknown key \"colour\""},
      {R"({"tag": "x"})", "every object needs a name"},
      {R"({"name": "A", "position": [1]})", "scenes/Bad.json: A: position: expected a list of 2 to 3 numbers"},
      {R"({"name": "A", "components": [{"type": "Holder", "items": ["A", 3]}]})",
       "scenes/Bad.json: A: Holder.items: item 1: expected an object path or null"},
      {R"({"name": "A", "components": [{"type": "Holder", "flag": 1}]})",
       "scenes/Bad.json: A: Holder.flag: expected true or false"},
      // Numbers outside their field's range, in every form JSON writes them.
      {R"({"name": "A", "components": [{"type": "Holder", "count": 3e9}]})",
       "scenes/Bad.json: A: Holder.count: number 3000000000.0 out of range"},
      {R"({"name": "A", "components": [{"type": "Holder", "count": 1e10}]})",
       "scenes/Bad.json: A: Holder.count: number 10000000000.0 out of range"},
      {R"({"name": "A", "components": [{"type": "Holder", "count": 3000000000}]})",
       "scenes/Bad.json: A: Holder.count: number 3000000000 out of range"},
      {R"({"name": "A", "components": [{"type": "Holder", "count": 18446744073709551615}]})",
       "scenes/Bad.json: A: Holder.count: number 18446744073709551615 out of range"},
      {R"({"name": "A", "components": [{"type": "Holder", "count": -9223372036854775808}]})",
       "scenes/Bad.json: A: Holder.count: number -9223372036854775808 out of range"},
      {R"({"name": "A", "components": [{"type": "Holder", "speed": 1e300}]})",
       "scenes/Bad.json: A: Holder.speed: number 1e+300 out of range: beyond a 32-bit float"},
      {R"({"name": "A", "components": [{"type": "Holder", "where": [0, 1e39]}]})",
       "scenes/Bad.json: A: Holder.where: item 1: number 1e+39 out of range"},
      {R"({"name": "A", "scale": [1, 1e300, 1]})", "scenes/Bad.json: A: scale: item 1: number 1e+300 out of range"},
      {R"({"name": "A", "components": [{"type": "Holder", "speed": 1e999}]})",
       "scenes/Bad.json: malformed JSON: number overflow parsing '1e999'"},
      // Templates that never end, and objects nested beyond reason.
      {R"({"name": "A", "children": [{"template": "Loops/Self"}]})",
       "templates/Loops/Self.json: template Loops/Self contains itself (Loops/Self -> Loops/Self)"},
      {R"({"template": "Loops/Ping"})",
       "templates/Loops/Ping.json: template Loops/Ping contains itself (Loops/Ping -> Loops/Pong -> Loops/Ping)"},
      {nested_objects(100000, ""), "scenes/Bad.json: nested deeper than 256 levels"},
      {nested_objects(70, ""), "L62/L63/L64: objects nest deeper than 64 levels"},
      {nested_objects(30, R"({"template": "Tall/Forty"})"), "objects nest deeper than 64 levels"},
  };
  // A good scene is loaded first so that each failure has something to leave untouched.
  scene("Good", R"({"name": "Keep"})");
  ASSERT_EQ(rt.load_scene_now("Good"), std::nullopt);
  for (const auto& c : cases) {
    // Cut to 200 characters because the 100000-level case is millions of characters long.
    SCOPED_TRACE(c.objects.substr(0, 200));
    // Every pass rewrites Bad.json under the same name, so cached content from the pass before
    // must be dropped.
    library.clear_cache();
    scene("Bad", c.objects);
    auto err = rt.load_scene_now("Bad");
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_EQ(err->find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(rt.scene_name(), "Good");
    EXPECT_NE(rt.find("Keep"), nullptr);
    EXPECT_EQ(rt.find("A"), nullptr);
    // Counting objects also catches leftovers with other names, such as L0 or Leaf from the
    // nesting cases.
    EXPECT_EQ(rt.scene_order(false).size(), 1u);
  }
}

TEST_F(SceneDataTest, ObjectsNestToTheDepthLimitAndTemplatesCountFromWhereTheyAreNested) {
  // kMaxDepth - 1 wrappers plus the leaf reach exactly the limit, the deepest chain that still
  // loads.
  scene("Deep", nested_objects(SceneLibrary::kMaxDepth - 1, ""));
  ASSERT_EQ(rt.load_scene_now("Deep"), std::nullopt);
  EXPECT_NE(rt.find("Leaf"), nullptr);
  EXPECT_NE(rt.instantiate({"Tall/Forty"}), nullptr);
  EXPECT_EQ(rt.instantiate({"Loops/Ping"}), nullptr);
  EXPECT_TRUE(rt.log().contains("contains itself")) << "a template that cannot be built says why";
}

TEST_F(SceneDataTest, MalformedJsonNamesTheFile) {
  // The list and the outer object are left open, so the parser runs out of input.
  assets.write("scenes/Broken.json", "{\"objects\": [ {\"name\": \"A\" ");
  auto err = rt.load_scene_now("Broken");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("scenes/Broken.json: malformed JSON"), std::string::npos) << *err;
}

TEST_F(SceneDataTest, UnknownSceneAndUnsafeNamesAreRefused) {
  EXPECT_EQ(*rt.load_scene_now("Missing"), "unknown scene Missing");
  EXPECT_FALSE(library.has_scene("../scenes/Main"));
  EXPECT_FALSE(library.has_scene("/etc/passwd"));
  // One step down and two up ends above the root, although the path does not begin with dots.
  EXPECT_FALSE(AssetFiles::is_safe("a/../../b"));
  EXPECT_FALSE(assets.files().read("../outside").has_value());
}

TEST_F(SceneDataTest, TemplatesInstantiateNamedLikeTheTemplateAtItsOwnOrGivenPlacement) {
  scene("Main", R"({"name": "Parent", "position": [10, 0, 0]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  Object* parent = rt.find("Parent");
  Object* a = rt.instantiate({"Prefabs/Star"}, parent);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Star");
  EXPECT_FLOAT_EQ(a->position().x, 11);  // the template's own placement, relative to the parent
  EXPECT_EQ(a->get_component<Holder>()->count, 7);
  EXPECT_EQ(a->get_component<Holder>()->awakes, 1);
  // A given position is in world space: x is 0, where an offset from the parent would give 10.
  Object* b = rt.instantiate({"Prefabs/Star"}, parent, Vec3{0, 5, 0});
  EXPECT_FLOAT_EQ(b->position().x, 0);
  EXPECT_FLOAT_EQ(b->position().y, 5);
  EXPECT_EQ(rt.templates_under("Prefabs"), (std::vector<std::string>{"Prefabs/Star"}));
  EXPECT_EQ(rt.instantiate({"Prefabs/None"}), nullptr);
}

TEST_F(SceneDataTest, ComponentsKeepTheirDataOrderAndTemplateFoldersListBytewise) {
  // The path O appears twice and still counts as two entries, which satisfies min_items. The two
  // Holders differ only in count, so swapping them would show.
  scene("Main", R"({"name": "O", "components": [{"type": "NeedsTwo", "sources": ["O", "O"]},
                                               {"type": "Holder", "count": 1}, {"type": "Holder", "count": 2}]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  const auto& cs = rt.find("O")->components();
  ASSERT_EQ(cs.size(), 3u);
  EXPECT_NE(dynamic_cast<NeedsTwo*>(cs[0].get()), nullptr);
  EXPECT_EQ(dynamic_cast<Holder*>(cs[1].get())->count, 1);
  EXPECT_EQ(dynamic_cast<Holder*>(cs[2].get())->count, 2);

  // Written out of order on purpose. Bytewise, capital Z sorts before every lower-case letter, and
  // "califlower" comes before "carrot" because l is less than r.
  for (const char* name : {"Plant_tomato", "Plant_califlower", "Plant_Zucchini", "Plant_carrot"})
    assets.write(std::string("templates/Prefabs/Growgame/") + name + ".json",
                 std::string(R"({"name": ")") + name + R"("})");
  // Only .json files count as templates, so this one must not be listed.
  assets.write("templates/Prefabs/Growgame/notes.txt", "not a template");
  EXPECT_EQ(rt.templates_under("Prefabs/Growgame"),
            (std::vector<std::string>{"Prefabs/Growgame/Plant_Zucchini", "Prefabs/Growgame/Plant_califlower",
                                      "Prefabs/Growgame/Plant_carrot", "Prefabs/Growgame/Plant_tomato"}));
  EXPECT_EQ(rt.templates_under("Prefabs/Grow"), std::vector<std::string>{}) << "a folder, not a name prefix";
  Object* copy = rt.instantiate({"Prefabs/Growgame/Plant_carrot"});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Plant_carrot");
}

TEST_F(SceneDataTest, NestedTemplateInSceneTakesOverrides) {
  // Keys beside "template" replace the template's own: y becomes 9 instead of 2, while the
  // components, not mentioned here, keep count 7.
  scene("Main", R"({"template": "Prefabs/Star", "name": "Big", "position": [0, 9, 0]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  Object* big = rt.find("Big");
  ASSERT_NE(big, nullptr);
  EXPECT_FLOAT_EQ(big->position().y, 9);
  EXPECT_EQ(big->get_component<Holder>()->count, 7);
}

}  // namespace
}  // namespace tf
