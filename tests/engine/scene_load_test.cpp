// Deferred scene loads: requested during a frame, carried out at its end; the last request wins;
// survivors stay; a failed load keeps the current scene.
#include <gtest/gtest.h>

#include "engine/data/class_builder.h"
#include "engine/data/scene_library.h"
#include "temp_assets.h"

namespace tf {
namespace {

// Checks when a requested scene change takes effect, by recording lifecycle calls in order. Loader
// asks for a scene from its update() and notes each callback through note(), which appends to the
// log of the running fixture. A test loads a first scene directly, sets `next` on its Loader, runs
// a frame and compares the log or the scene name.
std::vector<std::string>* g_log = nullptr;
// Does nothing while g_log is null, so callbacks that come after TearDown, such as during the
// runtime's destruction, write nowhere.
void note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

class Loader : public Component {
 public:
  std::string next;
  // Read only when `next` is set too; it makes a second request within the same update.
  std::string also;
  void awake() override { note(object().name() + ".awake"); }
  void start() override { note(object().name() + ".start"); }
  void on_destroy() override { note(object().name() + ".destroy"); }
  void update() override {
    if (!next.empty()) {
      runtime().load_scene(next);
      if (!also.empty()) runtime().load_scene(also);
      note(object().name() + ".requested");
      // Cleared so that the request is made once and not again in every later frame.
      next.clear();
    }
  }
  static void describe(ClassBuilder<Loader>& c) { c.field("next", &Loader::next).field("also", &Loader::also); }
};

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log = &log;
    register_class<Loader>("Loader");
    rt.set_scene_source(&library);
    assets.write("scenes/One.json", R"({"objects": [{"name": "one", "components": [{"type": "Loader"}]}]})");
    assets.write("scenes/Two.json", R"({"objects": [{"name": "twoA", "components": [{"type": "Loader"}]},
                                                     {"name": "twoB", "components": [{"type": "Loader"}]}]})");
    assets.write("scenes/Three.json", R"({"objects": [{"name": "three", "components": [{"type": "Loader"}]}]})");
    // "Missing" is never registered, so this scene parses but cannot be built.
    assets.write("scenes/Bad.json", R"({"objects": [{"name": "bad", "components": [{"type": "Missing"}]}]})");
  }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  test::TempAssets assets;
  SceneLibrary library{assets.files()};
  Runtime rt{5};
};

TEST_F(SceneLoadTest, LoadHappensAtEndOfFrameAwakesAllBeforeAnyStart) {
  ASSERT_FALSE(rt.load_scene_now("One"));
  // This frame gets the start() of "one" out of the way, so that clearing the log leaves only what
  // the scene change causes.
  rt.run_frame(1 / 60.f);
  log.clear();
  rt.find("one")->get_component<Loader>()->next = "Two";
  rt.run_frame(1 / 60.f);
  // "one.requested" precedes "one.destroy": the requesting object outlives its own update(). No
  // start appears yet; those come in the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"one.requested", "one.destroy", "twoA.awake", "twoB.awake"}));
  EXPECT_EQ(rt.scene_name(), "Two");
  log.clear();
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(log, (std::vector<std::string>{"twoA.start", "twoB.start"}));
}

TEST_F(SceneLoadTest, LastRequestOfAFrameWins) {
  ASSERT_FALSE(rt.load_scene_now("One"));
  auto* l = rt.find("one")->get_component<Loader>();
  l->next = "Two";
  l->also = "Three";
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(rt.scene_name(), "Three");
  // The overridden request leaves no objects behind.
  EXPECT_EQ(rt.find("twoA"), nullptr);
}

TEST_F(SceneLoadTest, SurvivorsOutliveLoadsAndFailedLoadKeepsTheScene) {
  ASSERT_FALSE(rt.load_scene_now("One"));
  Object* keeper = rt.spawn("keeper");
  rt.keep_across_loads(*keeper);
  rt.find("one")->get_component<Loader>()->next = "Bad";
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(rt.scene_name(), "One");
  EXPECT_NE(rt.find("one"), nullptr);
  // A deferred load has no caller to return its message to, so the error is kept on the runtime.
  EXPECT_NE(rt.last_load_error().find("unknown component Missing"), std::string::npos);
  rt.find("one")->get_component<Loader>()->next = "Two";
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(rt.scene_name(), "Two");
  // Comparing pointers shows it is the same object, not a new one with the same name.
  EXPECT_EQ(rt.find("keeper"), keeper);
  // Requested from outside a frame this time; the next run_frame deals with it, and the current
  // scene stays.
  rt.load_scene("Nowhere");
  rt.run_frame(1 / 60.f);
  EXPECT_EQ(rt.scene_name(), "Two");
  EXPECT_EQ(rt.last_load_error(), "unknown scene Nowhere");
}

}  // namespace
}  // namespace tf
