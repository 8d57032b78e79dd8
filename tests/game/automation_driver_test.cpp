// The automation driver on a small scene of engine parts only: every command's reply, errors that
// change nothing, and the same replies for the same seed and commands.
#include <gtest/gtest.h>

#include <functional>

#include "app/automation_driver.h"
#include "app/game_host.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/pointer_handler.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/save/save_stores.h"
#include "engine/data/class_builder.h"
#include "temp_assets.h"

namespace tf {
namespace {

class Counter : public Component {
 public:
  int count = 0;
  AudioClipRef ding;
  void Add() {
    ++count;
    log("COUNT " + std::to_string(count));
    if (auto* source = object().get_component<AudioSource>()) source->play_one_shot(ding);
  }
  static void describe(ClassBuilder<Counter>& c) {
    c.field("count", &Counter::count).field("ding", &Counter::ding).op("Add", &Counter::Add);
  }
};

// Counts the taps that reach its object.
class TapCount : public Component, public PointerHandler {
 public:
  int taps = 0;
  void on_pointer_tap(const PointerEvent&) override { ++taps; }
  static void describe(ClassBuilder<TapCount>& c) { c.field("taps", &TapCount::taps); }
};

// Saves when the game is closing, as the profile does.
class SaveOnQuit : public Component {
 public:
  void late_update() override {
    if (runtime().quit_requested())
      runtime().service<SaveStores>()->game.set_int("ClosedAt", static_cast<int32_t>(runtime().frame_count()));
  }
};

// A short, valid WAVE file (mono, 16-bit, a tenth of a second).
std::string tiny_wav() {
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  const uint32_t rate = 44100, frames = 4410;
  std::string data(frames * 2, '\0');
  std::string fmt = le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2);
  std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(frames * 2, 4) + data;
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// Puts its object at a random place when it starts, so that the seed shows in the replies.
class Scatter : public Component {
 public:
  void start() override {
    object().set_position({runtime().random().range(-5.0f, 5.0f), runtime().random().range(-3.0f, 3.0f), 0});
  }
};

constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Ball", "tag": "Toy", "position": [0, 3, 0],
   "components": [{"type": "BoxCollider2D"}, {"type": "Rigidbody2D"}, {"type": "Scatter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceWidth": 1280, "referenceHeight": 720}],
   "children": [
    {"name": "Go", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200],
       "sizeDelta": [200, 200]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Counter", "component": "Counter", "op": "Add"},
                                     {"target": "Lamp", "component": "Animator", "op": "SetTrigger", "arg": "Go"}]}]}]},
  {"name": "Counter", "components": [{"type": "Counter", "ding": "sounds/ding"},
    {"type": "AudioSource", "clip": "sounds/hum", "playOnAwake": true}, {"type": "Counter", "count": 5}]},
  {"name": "Keeper", "components": [{"type": "SaveOnQuit"}]},
  {"name": "Lamp", "components": [{"type": "Animator", "controller": "animations/lamp"}]},
  {"name": "Toggle", "position": [-6, 4, 0], "components": [
    {"type": "BoxCollider2D", "offset": [4, 0], "enabled": false},
    {"type": "BoxCollider2D", "offset": [-1, 0]}, {"type": "TapCount"}]},
  {"name": "Sticker", "position": [6, 4, 0], "components": [
    {"type": "BoxCollider2D", "offset": [0, -3], "enabled": false},
    {"type": "SpriteRenderer", "sprite": "UI/star"}]}
]})";

constexpr const char* kLamp = R"({
  "parameters": [{"name": "Go", "kind": "trigger"}, {"name": "Lit", "kind": "bool"},
                 {"name": "Count", "kind": "int", "default": 2}],
  "entry": "Off",
  "states": [{"name": "Off"}, {"name": "On"}],
  "transitions": [{"from": "Off", "to": "On", "conditions": [{"param": "Go"}]}]})";

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_class<Counter>("Counter");
    register_class<Scatter>("Scatter");
    register_class<TapCount>("TapCount");
    register_class<SaveOnQuit>("SaveOnQuit");
    assets.write("scenes/Drive.json", kScene);
    assets.write("sounds/ding.wav", tiny_wav());
    assets.write("sounds/hum.wav", tiny_wav());
    assets.write("animations/lamp.json", kLamp);
    assets.write("sprites/UI/star.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="144" height="144"><rect width="9" height="9"/></svg>)");
    assets.write("scenes/Other.json", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    assets.write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  }
  std::unique_ptr<GameHost> start(uint64_t seed) {
    HostOptions o;
    o.headless = true;
    o.seed = seed;
    o.first_scene = "Drive";
    o.asset_dir = assets.root();
    o.save_dir = assets.root() + "/saves";
    std::string error;
    auto host = GameHost::create(o, error);
    EXPECT_TRUE(host) << error;
    return host;
  }
  test::TempAssets assets;
};

TEST_F(DriverTest, RepliesToEveryCommand) {
  auto host = start(7);
  AutomationDriver d(*host);
  struct Case {
    const char* command;
    const char* reply;  // the expected reply, or its beginning when it ends with '*'
  } cases[] = {
      {"scene", "ok Drive"},
      {"frames 2", "ok"},
      {"heard", "ok sounds/hum"},  // played when the scene loaded
      {"heard", "ok"},             // only what started since the last `heard`
      {"list", "ok Main Camera Ball Canvas Go Counter Keeper Lamp Toggle Sticker"},
      {"list o", "ok Go Counter Toggle"},
      // The n-th component of a class, from 0; live values beside the data fields.
      {"get Counter Counter#1 count", "ok 5"},
      {"get Counter Counter#0 count", "ok 0"},
      {"get Counter AudioSource playing", "ok true"},
      {"get Counter AudioSource volume", "ok 1.0"},
      {"get Lamp Animator state", "ok \"Off\""},
      {"get Lamp Animator parameters", "ok {\"Go\":false,\"Lit\":false,\"Count\":2}"},
      {"get Lamp Animator Count", "ok 2"},
      // A tap goes to the enabled collider, not the disabled one before it.
      {"tap Toggle", "ok"},
      {"get Toggle TapCount taps", "ok 1"},
      // Without an enabled collider, the sprite's bounds: the star is centred on its object.
      {"find Sticker", "ok name=Sticker tag=- world=6,4 screen=1072,648 sprite=star"},
      {"get Counter Counter#2 count", "error Counter has no component Counter#2"},
      {"get Counter Counter#x count", "error Counter#x: the n of Class#n is a whole number"},
      {"get Lamp Animator Nope", "error Animator has no field Nope"},
      {"find Go", "ok name=Go tag=- world=*"},
      {"tap Go", "ok"},
      {"get Counter Counter count", "ok 1"},
      {"frames 1", "ok"},
      {"get Lamp Animator state", "ok \"On\""},  // the button set the trigger
      {"heard", "ok sounds/ding"},
      {"get Ball Rigidbody2D bodyType", "ok \"Dynamic\""},
      {"down 200 200", "ok"},
      {"move 210 200", "ok"},
      {"up", "ok"},
      {"get Counter Counter count", "ok 2"},
      {"tap Go", "ok"},
      {"load Drive", "ok"},
      {"heard", "ok sounds/ding sounds/ding sounds/hum"},  // in order, repeats kept
      {"wait 0.5", "ok"},
      {"get Counter AudioSource playing", "ok false"},  // the hum lasted a tenth of a second
      {"background on", "ok"},
      {"background off", "ok"},
      {"save Stars", "error absent"},
      {"pref Stars", "error absent"},
      {"load Other", "ok"},
      {"scene", "ok Other"},
      {"size 1024 768", "ok"},
      // Errors change nothing.
      {"load Bad", "error scenes/Bad.json: X: unknown component Nope"},
      {"scene", "ok Other"},
      {"load Nowhere", "error unknown scene Nowhere"},
      {"tap Nope", "error no active object Nope"},
      {"find Nope", "error not found"},
      {"get Main Camera", "error wrong arguments for get"},
      {"get Counter Counter count", "error no active object Counter"},
      {"frames -1", "error frames needs a whole number"},
      {"frames 1.5", "error frames needs a whole number"},
      {"wait soon", "error wait needs seconds"},
      {"down 1", "error wrong arguments for down"},
      {"size 0 10", "error size needs W H in pixels"},
      {"background maybe", "error background needs on or off"},
      {"background", "error wrong arguments for background"},
      {"jump", "error unknown command jump"},
      {"", "error empty command"},
  };
  for (const auto& c : cases) {
    auto replies = d.execute(c.command);
    ASSERT_EQ(replies.size(), 1u) << c.command;
    std::string want = c.reply;
    if (!want.empty() && want.back() == '*') {
      want.pop_back();
      EXPECT_EQ(replies[0].rfind(want, 0), 0u) << c.command << " -> " << replies[0];
    } else {
      EXPECT_EQ(replies[0], want) << c.command;
    }
  }
  EXPECT_FALSE(d.finished());
  EXPECT_EQ(d.execute("quit").front(), "ok");
  EXPECT_TRUE(d.finished());
}

TEST_F(DriverTest, QuitRunsTheQuitFrameAndItsSaveReachesTheDisk) {
  auto host = start(7);
  AutomationDriver d(*host);
  d.execute("frames 3");
  const uint64_t before = host->runtime().frame_count();
  EXPECT_EQ(d.execute("quit").front(), "ok");
  EXPECT_TRUE(d.finished());
  EXPECT_EQ(host->runtime().frame_count(), before + 1) << "one quit frame, as after the window's close";
  // Written at the end of the quit frame, before the host shuts down.
  Log log;
  NativeFileSystem files;
  SaveStore on_disk(files, log, assets.root() + "/saves", "save.json");
  EXPECT_EQ(on_disk.get_int("ClosedAt"), static_cast<int32_t>(before + 1));
  EXPECT_EQ(d.execute("quit").front(), "ok");  // a second quit runs no further frame
  EXPECT_EQ(host->runtime().frame_count(), before + 1);
}

TEST_F(DriverTest, BackgroundOnAndOffAsAPhoneDoes) {
  auto host = start(7);
  AutomationDriver d(*host);
  const Input* input = host->runtime().service<Input>();
  d.execute("frames 1");
  d.execute("down 10 10");  // a press held while the app leaves is cancelled
  EXPECT_TRUE(input->pointer_held());
  EXPECT_EQ(d.execute("background on").front(), "ok");
  EXPECT_TRUE(input->in_background());
  EXPECT_TRUE(input->pointer_cancelled());
  EXPECT_TRUE(host->headless()->timed_audio().paused());
  EXPECT_EQ(d.execute("background off").front(), "ok");
  EXPECT_FALSE(input->in_background());
  EXPECT_FALSE(host->headless()->timed_audio().paused());
}

TEST_F(DriverTest, FindGivesScreenPositionFromTheBottomLeftAndLogComesInLines) {
  auto host = start(7);
  AutomationDriver d(*host);
  d.execute("frames 1");
  std::string go = d.execute("find Go").front();
  EXPECT_NE(go.find(" screen=200,200 "), std::string::npos) << go;  // its rect's centre, y up
  EXPECT_NE(go.find(" sprite=-"), std::string::npos) << go;
  d.execute("log");
  d.execute("tap Go");
  auto log = d.execute("log");
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "ok " + std::to_string(log.size() - 1));
  EXPECT_NE(std::find(log.begin(), log.end(), "log COUNT 1"), log.end());
  EXPECT_EQ(d.execute("log").front(), "ok 0");
}

TEST_F(DriverTest, SameSeedAndCommandsGiveTheSameRepliesAndState) {
  const std::vector<std::string> script = {"frames 3", "find Ball", "tap Go", "wait 1.25", "find Ball",
                                           "down 100 100", "move 400 300", "up",  "find Ball"};
  auto play = [&](uint64_t seed) {
    auto host = start(seed);
    AutomationDriver d(*host);
    std::string transcript;
    for (const auto& line : script)
      for (const auto& reply : d.execute(line)) transcript += reply + "\n";
    // The state the replies do not show: every object's placement and every field.
    for (Object* o : host->runtime().scene_order(false)) {
      Vec3 p = o->position();
      transcript += o->name() + " " + format_number(p.x) + "," + format_number(p.y) + "\n";
      for (const auto& c : o->components())
        if (const ComponentClass* cls = c->component_class())
          for (const auto& f : cls->fields) transcript += cls->name + "." + f.name + "=" + f.save(*c).dump() + "\n";
    }
    return transcript;
  };
  std::string first = play(11);
  EXPECT_EQ(first, play(11));
  EXPECT_NE(first, play(12));  // the seed does reach the game
}

TEST(FormatNumber, AtMostThreeDecimalsAndNoNegativeZero) {
  EXPECT_EQ(format_number(1.0), "1");
  EXPECT_EQ(format_number(-0.0001), "0");
  EXPECT_EQ(format_number(2.5), "2.5");
  EXPECT_EQ(format_number(1.23456), "1.235");
  EXPECT_EQ(format_number(-7.7777), "-7.778");
}

}  // namespace
}  // namespace tf
