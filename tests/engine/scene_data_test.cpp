// Scene and template files: what loads, and the one message that a bad file gives.
#include <gtest/gtest.h>

#include "engine/data/class_builder.h"
#include "engine/data/scene_library.h"
#include "temp_assets.h"

namespace tf {
namespace {

// Loads JSON scenes and templates from a temporary asset folder into a runtime, then checks the
// objects, component fields and references that result, or the message a bad file gives. The two
// component classes are targets for data: their described fields cover the value and reference
// kinds the loader has to parse, and one sets a minimum list size. A fixture registers them,
// writes the shared templates and connects the library to the runtime; each test then writes its
// own scene, loads it by name and inspects the tree. A load returns an empty optional on success
// and the message on failure. Classes and scene source must be in place before the first load.
class Holder : public Component {
 public:
  // The defaults show where a value came from: 3 means the data gave no count, while the shared
  // templates write 7 or 1 and the overrides write other numbers.
  int count = 3;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "x";
  Vec3 where{};
  Color tint;
  // A plain object reference, written in data as a path such as "B/C" or as null.
  ObjectRef target;
  std::vector<ObjectRef> items;
  // Written as an object path too, but it binds to the Holder on that object. Loading fails if the
  // object exists and has no such component.
  Ref<Holder> peer;
  // Keeps the template's path and not an object. The name is still checked at load, so a path with
  // no template behind it is an error.
  TemplateRef prefab;
  // Left out of describe(), so data cannot set it. Tests read it to see that awake() ran exactly
  // once per loaded or instantiated component.
  int awakes = 0;
  void awake() override { ++awakes; }
  // Ties each key in the data to a member. The member's type decides what JSON is accepted, so
  // "three" or 2.5 for count is refused. A key that is not listed here gives "unknown field".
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

// Exists for the list-size rule: with "sources": ["A"] the load fails with "needs at least 2
// entries, has 1". Having a second class also lets tests check component order and overrides that
// name a class the object lacks.
class NeedsTwo : public Component {
 public:
  std::vector<ObjectRef> sources;
  static void describe(ClassBuilder<NeedsTwo>& c) {
    c.field("sources", &NeedsTwo::sources).min_items("sources", &NeedsTwo::sources, 2);
  }
};

// Gives each test a fresh asset folder, library and runtime, so files and loaded scenes do not
// carry over from one test to the next.
class SceneDataTest : public ::testing::Test {
 protected:
  // Runs before each test body. The files name component types by the strings registered here, so
  // a load that came earlier would report an unknown component.
  void SetUp() override {
    register_class<Holder>("Holder");
    register_class<NeedsTwo>("NeedsTwo");
    rt.set_scene_source(&library);
    assets.write("templates/Prefabs/Star.json", R"({"name": "Star", "position": [1, 2, 0],
        "components": [{"type": "Holder", "count": 7}]})");
    // Templates that contain themselves, directly or through another.
    assets.write("templates/Loops/Self.json", R"({"name": "Self", "children": [{"template": "Loops/Self"}]})");
    // Ping holds Pong as a child, and Pong is itself an instance of Ping under another name. The
    // loop therefore closes after two steps, and the message lists the chain Ping -> Pong -> Ping.
    assets.write("templates/Loops/Ping.json", R"({"name": "Ping", "children": [{"template": "Loops/Pong"}]})");
    assets.write("templates/Loops/Pong.json", R"({"template": "Loops/Ping", "name": "Pong"})");
    // 40 levels plus the leaf make 41 objects in depth. That is within the limit of 64 alone, but
    // below 30 other levels it reaches 71 and is refused.
    assets.write("templates/Tall/Forty.json", nested_objects(40, ""));
    // A tile: references inside it are from its root; "scene:" names an object of the scene.
    assets.write("templates/Kit/Tile.json", R"({"name": "Tile", "components": [
        {"type": "Holder", "count": 7, "target": "Tile/Cover", "peer": "scene:Game"}],
        "children": [{"name": "Cover", "components": [{"type": "Holder", "count": 1}]}, {"name": "Face"}]})");
    // The faults in this template and the next show up only when a scene uses them. The message
    // then gives the object's path in the scene, followed by the template file the bad value came
    // from.
    assets.write("templates/Kit/Broken.json", R"({"name": "Broken", "components": [{"type": "Holder", "count": "x"}]})");
    assets.write("templates/Kit/BadKey.json", R"({"name": "BadKey", "children": [{"name": "In", "colour": 1}]})");
    // Has an "objects" list with two roots instead of one root object. Sound points at "Cam", the
    // other root, so paths in such a template start from its list of roots.
    assets.write("templates/Kit/Shell.json", R"({"objects": [{"name": "Cam", "components": [{"type": "Holder"}]},
        {"name": "Canvas", "children": [{"name": "Home"}, {"name": "Sound", "components": [{"type": "Holder", "target": "Cam"}]}]}]})");
  }
  // `levels` objects each the only child of the one before, the innermost being `innermost`
  // (another object's keys) or a plain leaf.
  static std::string nested_objects(int levels, const std::string& innermost) {
    // Built as text so that any depth can be asked for. With levels = 1 and no innermost it gives
    // {"name": "L0", "children": [{"name": "Leaf"}]}.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    s += innermost.empty() ? R"({"name": "Leaf"})" : innermost;
    // One closing pair for each level opened above; a different count would make the text
    // malformed JSON and test the parser instead of the depth limit.
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
  }
  // `objects` is the inside of the list, one or more objects separated by commas and without
  // brackets. It is pasted in unchanged, so a test can pass bad content. Writing the same name
  // again replaces the file.
  void scene(const std::string& name, const std::string& objects) {
    assets.write("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
  }
  // The order of these members matters. The library is built from the assets' files, and the
  // runtime is given a pointer to the library; members are destroyed in reverse, so the runtime
  // goes first and does not outlive what it points to.
  test::TempAssets assets;
  SceneLibrary library{assets.files()};
  Runtime rt{1};
};

// A refers to B and B/C, which stand later in the file, so references have to be bound after the
// objects they name exist. C is inactive and must still be found by path.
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
  // "where" gives two numbers for a three-part vector, which is allowed; the accepted length is 2
  // to 3.
  EXPECT_FLOAT_EQ(h->where.y, 2);
  // The last two hex digits of the colour are its alpha: 0x80 is 128, and 128 / 255 is about
  // 0.502.
  EXPECT_NEAR(h->tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(h->target.get()->name(), "C");
  ASSERT_EQ(h->items.size(), 2u);
  EXPECT_EQ(h->peer.get(), rt.find("B")->get_component<Holder>());
  EXPECT_EQ(h->prefab.path, "Prefabs/Star");
  EXPECT_EQ(a->tag(), "Game");
  EXPECT_FLOAT_EQ(a->local_scale().x, 2);
  EXPECT_EQ(h->awakes, 1);
  // Fields read back in the data's form.
  const FieldInfo* f = h->component_class()->field("target");
  // Saving turns the bound object back into a path from the scene's roots, the same text the file
  // had.
  EXPECT_EQ(f->save(*h), "B/C");
}

// The number rows go past int, past 64-bit integers and past float, and differ in how JSON writes
// them: 3e9 is read as a floating number and is reported as 3000000000.0, while 3000000000 keeps
// its integer form. In the depth rows L0 is level 1, so L64 is level 65 and the first one refused.
// 100000 levels hit the separate limit of 256 on JSON nesting, while 70 object levels, at two JSON
// levels each, stay below it.
TEST_F(SceneDataTest, EveryBadFileGivesOneMessageAndLoadsNothing) {
  // `objects` is the inside of the scene's list, and `message` needs to be only a part of the
  // error, so a row may leave out the start or the end of a long one.
  struct Case {
    std::string objects;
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
      // Instances and their overrides.
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "overrides": {"Star/Nope": {"active": false}}}]})",
       "scenes/Bad.json: A/Star: overrides: template Prefabs/Star has no object at path Star/Nope"},
      {R"({"name": "A", "children": [{"template": "Kit/Tile", "overrides": {"Cover": {"active": false}}}]})",
       "scenes/Bad.json: A/Tile: overrides: template Kit/Tile has no object at path Cover (its paths start with its root, \"Tile\")"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "name": "Big", "overrides": {"Star": {"Holder": {"nope": 1}}}}]})",
       "scenes/Bad.json: A/Big: Holder.nope: unknown field"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "overrides": {"Star": {"Holder": {"count": "x"}}}}]})",
       "scenes/Bad.json: A/Star: Holder.count: expected an integer"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "overrides": {"Star": {"NeedsTwo": {"sources": []}}}}]})",
       "scenes/Bad.json: A/Star: overrides: no component NeedsTwo"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "overrides": {"Star": {"Holder#1": {"count": 2}}}}]})",
       "scenes/Bad.json: A/Star: overrides: no component Holder#1"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "overrides": {"Star": {"Holder": {"type": "NeedsTwo"}}}}]})",
       "scenes/Bad.json: A/Star: Holder.type: a component's class cannot be overridden"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "overrides": {"Star": {"omit": 1}}}]})",
       "scenes/Bad.json: A/Star: omit: expected true or false"},
      {R"({"name": "A", "children": [{"template": "Prefabs/Star", "overrides": ["Star"]}]})",
       "scenes/Bad.json: A/Star: overrides: expected {"},
      {R"({"name": "A", "overrides": {}})", "scenes/Bad.json: A: overrides: only a template instance has overrides"},
      {R"({"name": "A", "children": [{"template": "Kit/Broken"}]})",
       "scenes/Bad.json: A/Broken: Holder.count: expected an integer (from templates/Kit/Broken.json)"},
      {R"({"name": "A", "children": [{"template": "Kit/BadKey", "name": "Big"}]})",
       "scenes/Bad.json: A/Big/In: unknown key \"colour\" (from templates/Kit/BadKey.json)"},
      // A template's references: to a scene object that is not there, to a child left out, and
      // to an object of the scene named without "scene:".
      {R"({"name": "A", "children": [{"template": "Kit/Tile"}]})",
       "scenes/Bad.json: A/Tile: Holder.peer: no object at path scene:Game (from templates/Kit/Tile.json)"},
      {R"({"name": "Game", "components": [{"type": "Holder"}]}, {"name": "A", "children": [{"template": "Kit/Tile",
           "overrides": {"Tile/Cover": {"omit": true}}}]})",
       "scenes/Bad.json: A/Tile: Holder.target: no object at path Tile/Cover (from templates/Kit/Tile.json)"},
      {R"({"name": "Game", "components": [{"type": "Holder"}]}, {"name": "A", "children": [{"template": "Kit/Tile",
           "overrides": {"Tile": {"Holder": {"peer": "scene:Nobody"}}}}]})",
       "scenes/Bad.json: A/Tile: Holder.peer: no object at path scene:Nobody"},
      {R"({"name": "A", "components": [{"type": "Holder"}]}, {"template": "Kit/Shell",
           "overrides": {"Canvas/Sound": {"Holder": {"target": "Cam"}}, "Cam": {"Holder": {"target": "Tile"}}}})",
       "scenes/Bad.json: Cam: Holder.target: no object at path Tile"},
      {R"({"template": "Kit/Shell", "name": "Shell"})",
       "scenes/Bad.json: Kit/Shell: a template of several objects takes only \"overrides\", not \"name\""},
  };
  // A good scene is loaded first, so that each failed load has something it could damage. The
  // checks at the end of the loop look for exactly this scene.
  scene("Good", R"({"name": "Keep"})");
  ASSERT_EQ(rt.load_scene_now("Good"), std::nullopt);
  for (const auto& c : cases) {
    // Cut short because the deepest case is over three megabytes of text, which would flood the
    // output of a failure.
    SCOPED_TRACE(c.objects.substr(0, 200));
    // Each case rewrites the same Bad.json, so whatever the library kept from the case before has
    // to be dropped before the next load.
    library.clear_cache();
    scene("Bad", c.objects);
    auto err = rt.load_scene_now("Bad");
    // An assertion and not an expectation, because the lines below dereference the error.
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_EQ(err->find('\n'), std::string::npos) << "one line";
    // A failed load must leave the previous scene in place: its name, its object and nothing else.
    // The count of 1 also catches stray objects with names other than A, such as Cam from the
    // shell or L0 from the nested rows.
    EXPECT_EQ(rt.scene_name(), "Good");
    EXPECT_NE(rt.find("Keep"), nullptr);
    EXPECT_EQ(rt.find("A"), nullptr);
    EXPECT_EQ(rt.scene_order(false).size(), 1u);
  }
}

TEST_F(SceneDataTest, ObjectsNestToTheDepthLimitAndTemplatesCountFromWhereTheyAreNested) {
  // kMaxDepth - 1 levels plus the leaf make exactly kMaxDepth objects, the deepest chain that
  // still loads.
  scene("Deep", nested_objects(SceneLibrary::kMaxDepth - 1, ""));
  ASSERT_EQ(rt.load_scene_now("Deep"), std::nullopt);
  EXPECT_NE(rt.find("Leaf"), nullptr);
  // This succeeds although the loaded scene already reaches the limit: a template made without a
  // parent counts from its own root, 41 levels here.
  EXPECT_NE(rt.instantiate({"Tall/Forty"}), nullptr);
  // Instantiating returns null on failure and has no message to return, so the reason is looked
  // for in the runtime's log.
  EXPECT_EQ(rt.instantiate({"Loops/Ping"}), nullptr);
  EXPECT_TRUE(rt.log().contains("contains itself")) << "a template that cannot be built says why";
}

TEST_F(SceneDataTest, MalformedJsonNamesTheFile) {
  // Written directly, since scene() would add the closing brackets that this text must lack.
  assets.write("scenes/Broken.json", "{\"objects\": [ {\"name\": \"A\" ");
  auto err = rt.load_scene_now("Broken");
  ASSERT_TRUE(err.has_value());
  EXPECT_NE(err->find("scenes/Broken.json: malformed JSON"), std::string::npos) << *err;
}

TEST_F(SceneDataTest, UnknownSceneAndUnsafeNamesAreRefused) {
  EXPECT_EQ(*rt.load_scene_now("Missing"), "unknown scene Missing");
  EXPECT_FALSE(library.has_scene("../scenes/Main"));
  EXPECT_FALSE(library.has_scene("/etc/passwd"));
  // The path goes down one folder and up two, so it ends above its starting point even though it
  // begins with an ordinary name.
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
  // Parent x 10 plus the template's own x 1 gives 11.
  EXPECT_FLOAT_EQ(a->position().x, 11);  // the template's own placement, relative to the parent
  EXPECT_EQ(a->get_component<Holder>()->count, 7);
  EXPECT_EQ(a->get_component<Holder>()->awakes, 1);
  // A given position replaces the template's own and is in world space: below a parent at x = 10
  // the object still ends at x = 0, where a local position would have given 10.
  Object* b = rt.instantiate({"Prefabs/Star"}, parent, Vec3{0, 5, 0});
  EXPECT_FLOAT_EQ(b->position().x, 0);
  EXPECT_FLOAT_EQ(b->position().y, 5);
  // Names come back in the form instantiate() takes, without the "templates/" folder and the
  // ".json" ending.
  EXPECT_EQ(rt.templates_under("Prefabs"), (std::vector<std::string>{"Prefabs/Star"}));
  EXPECT_EQ(rt.instantiate({"Prefabs/None"}), nullptr);
}

TEST_F(SceneDataTest, ComponentsKeepTheirDataOrderAndTemplateFoldersListBytewise) {
  // NeedsTwo is written first although Holder was registered first, so an order taken from
  // registration would show up here. The counts 1 and 2 tell the two Holders apart.
  scene("Main", R"({"name": "O", "components": [{"type": "NeedsTwo", "sources": ["O", "O"]},
                                               {"type": "Holder", "count": 1}, {"type": "Holder", "count": 2}]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  const auto& cs = rt.find("O")->components();
  ASSERT_EQ(cs.size(), 3u);
  EXPECT_NE(dynamic_cast<NeedsTwo*>(cs[0].get()), nullptr);
  EXPECT_EQ(dynamic_cast<Holder*>(cs[1].get())->count, 1);
  EXPECT_EQ(dynamic_cast<Holder*>(cs[2].get())->count, 2);

  // Written in an order that is not the sorted one. By bytes a capital comes before small letters,
  // so Zucchini leads, and "califlower" comes before "carrot" because l is before r.
  for (const char* name : {"Plant_tomato", "Plant_califlower", "Plant_Zucchini", "Plant_carrot"})
    assets.write(std::string("templates/Prefabs/Growgame/") + name + ".json",
                 std::string(R"({"name": ")") + name + R"("})");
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
  // Keys written beside "template" replace those of the template's root: y becomes 9 instead of 2.
  // The component is not mentioned, so it keeps the template's count of 7.
  scene("Main", R"({"template": "Prefabs/Star", "name": "Big", "position": [0, 9, 0]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  Object* big = rt.find("Big");
  ASSERT_NE(big, nullptr);
  EXPECT_FLOAT_EQ(big->position().y, 9);
  EXPECT_EQ(big->get_component<Holder>()->count, 7);
}

// Two tiles of one template on a board, each with its own overrides; the tiles point into their
// own copy and at the scene's Game.
TEST_F(SceneDataTest, InstancesOverrideFieldsRenameLeaveOutAndAddToTheirTree) {
  // Override keys are paths by the template's own names, so they start with "Tile" although the
  // instances are called Tile1 and Tile2. An entry can change fields, name and active state, add
  // components and children, or leave the object out. Paths written inside an entry belong to the
  // scene instead, as "Board/Tile2" does.
  scene("Main", R"({"name": "Game", "components": [{"type": "Holder", "label": "game"}]},
    {"name": "Board", "children": [
      {"template": "Kit/Tile", "name": "Tile1", "position": [1, 0, 0], "overrides": {
         "Tile/Cover": {"Holder": {"count": 9, "target": "Board/Tile2"}, "children": [{"name": "Sticker"}]},
         "Tile/Face": {"name": "Smile", "active": false, "components": [{"type": "NeedsTwo", "sources": ["Game", "Game"]}]}}},
      {"template": "Kit/Tile", "name": "Tile2", "overrides": {"Tile/Face": {"omit": true}, "Tile": {"Holder": {"label": "two"}}}}]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  Object* t1 = rt.find("Tile1");
  Object* t2 = rt.find("Tile2");
  ASSERT_NE(t1, nullptr);
  ASSERT_NE(t2, nullptr);
  EXPECT_FLOAT_EQ(t1->position().x, 1);
  auto* h1 = t1->get_component<Holder>();
  auto* h2 = t2->get_component<Holder>();
  EXPECT_EQ(h1->target.get(), t1->find_child("Cover")) << "a template's path is from its own root, renamed or not";
  EXPECT_EQ(h2->target.get(), t2->find_child("Cover"));
  EXPECT_EQ(h1->peer.get(), rt.find("Game")->get_component<Holder>());
  // Tile2's label override must not reach Tile1, which keeps the code default because the template
  // sets no label.
  EXPECT_EQ(h1->label, "x");
  EXPECT_EQ(h2->label, "two");
  EXPECT_EQ(h1->count, 7);
  auto* cover1 = t1->find_child("Cover")->get_component<Holder>();
  EXPECT_EQ(cover1->count, 9);
  EXPECT_EQ(cover1->target.get(), t2) << "an override's path is from the roots of the file that writes it";
  EXPECT_EQ(t2->find_child("Cover")->get_component<Holder>()->count, 1) << "one instance's overrides stay its own";
  EXPECT_NE(t1->find_child("Cover/Sticker"), nullptr);
  Object* smile = t1->find_child("Smile");
  ASSERT_NE(smile, nullptr);
  EXPECT_FALSE(smile->active_self());
  EXPECT_NE(smile->get_component<NeedsTwo>(), nullptr);
  // Once renamed to Smile the child is no longer found as Face. In Tile2 the child is missing for
  // another reason: it was omitted, which leaves Cover as the only child.
  EXPECT_EQ(t1->find_child("Face"), nullptr);
  EXPECT_EQ(t2->find_child("Face"), nullptr);
  EXPECT_EQ(t2->children().size(), 1u);
}

// A template inside a template: the outer one renames the inner one's objects and points at them
// by its own names; a scene renames them again and the outer template's references still hold.
TEST_F(SceneDataTest, NestedInstancesKeepEachFilesNamesForItsReferences) {
  // Row's own names: Right's cover is "Lid" once Row has renamed it.
  assets.write("templates/Kit/Row.json", R"({"name": "Row", "components": [{"type": "Holder", "target": "Row/Right/Lid"}],
      "children": [{"template": "Kit/Tile", "name": "Left"}, {"template": "Kit/Tile", "name": "Right",
                    "overrides": {"Tile/Cover": {"name": "Lid"}}}]})");
  // The keys use Row's names, "Right" and "Lid", even though the same overrides rename both. The
  // renames of one file do not change the paths by which that file addresses the template.
  scene("Main", R"({"name": "Game", "components": [{"type": "Holder"}]},
    {"template": "Kit/Row", "name": "Top", "overrides": {"Row/Right": {"name": "East"},
       "Row/Right/Lid": {"name": "Hat", "Holder": {"count": 5}}}})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  Object* top = rt.find("Top");
  ASSERT_NE(top, nullptr);
  Object* hat = top->find_child("East/Hat");
  ASSERT_NE(hat, nullptr);
  // Row wrote this reference as "Row/Right/Lid". It stays with the object through the scene's
  // renames, which make the path Top/East/Hat.
  EXPECT_EQ(top->get_component<Holder>()->target.get(), hat);
  // Three layers meet in this value: the class default is 3, the tile's file says 1 and the
  // scene's override says 5. The outermost one wins.
  EXPECT_EQ(hat->get_component<Holder>()->count, 5);
  EXPECT_EQ(top->find_child("East")->get_component<Holder>()->target.get(), hat) << "the tile's own reference";
  EXPECT_EQ(top->find_child("Left")->get_component<Holder>()->target.get(), top->find_child("Left/Cover"));
  EXPECT_EQ(Runtime::path_of(*hat), "Top/East/Hat");
}

// A template of several objects (a shell) puts its objects where the instance stands, in order.
TEST_F(SceneDataTest, TemplateOfSeveralObjectsIsPlacedInTheListInOrder) {
  // The shell's two roots take the instance's place in the list, between Before and After. Its
  // overrides are addressed from either root, here to drop Home and to give Canvas a new child.
  scene("Main", R"({"name": "Before"}, {"template": "Kit/Shell", "overrides": {"Canvas/Home": {"omit": true},
        "Canvas": {"children": [{"name": "Board"}]}}}, {"name": "After"})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  std::vector<std::string> roots;
  for (Object* r : rt.scene_roots()) roots.push_back(r->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Before", "Cam", "Canvas", "After"}));
  Object* canvas = rt.find("Canvas");
  std::vector<std::string> children;
  for (const auto& c : canvas->children()) children.push_back(c.get()->name());
  // Home is gone, and the added Board comes after the children that the template already had.
  EXPECT_EQ(children, (std::vector<std::string>{"Sound", "Board"}));
  EXPECT_EQ(rt.find("Sound")->get_component<Holder>()->target.get(), rt.find("Cam"));
  EXPECT_EQ(rt.instantiate({"Kit/Shell"}), nullptr) << "only a file can hold a template of several objects";
}

TEST_F(SceneDataTest, OverridesPickTheNthComponentOfAClass) {
  assets.write("templates/Kit/Two.json", R"({"name": "Two", "components": [{"type": "Holder", "count": 1},
      {"type": "Holder", "count": 2, "enabled": false}]})");
  // The number after # counts from zero among the components of that class, so Holder#1 is the
  // second Holder. On an object with a single Holder the same key is an error.
  scene("Main", R"({"template": "Kit/Two", "overrides": {"Two": {"Holder#1": {"count": 20, "enabled": true}}}})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  const auto& cs = rt.find("Two")->components();
  ASSERT_EQ(cs.size(), 2u);
  EXPECT_EQ(dynamic_cast<Holder*>(cs[0].get())->count, 1);
  EXPECT_EQ(dynamic_cast<Holder*>(cs[1].get())->count, 20);
  // "enabled" can be overridden like a field: the template switches this component off and the
  // scene switches it on again.
  EXPECT_TRUE(cs[1]->enabled());
}

TEST_F(SceneDataTest, TemplateMadeAtRunTimeNamesObjectsOfTheLoadedScene) {
  scene("Main", R"({"name": "Game", "components": [{"type": "Holder"}]})");
  ASSERT_EQ(rt.load_scene_now("Main"), std::nullopt);
  // Made by a call and not by a scene file, so "scene:Game" has to be looked up in the scene that
  // is loaded at that moment, while "Tile/Cover" still means the child of this new copy.
  Object* tile = rt.instantiate({"Kit/Tile"});
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->get_component<Holder>()->peer.get(), rt.find("Game")->get_component<Holder>());
  EXPECT_EQ(tile->get_component<Holder>()->target.get(), tile->find_child("Cover"));
}

}  // namespace
}  // namespace tf
