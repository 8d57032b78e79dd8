// The automation driver on a small scene of engine parts only: every command's reply, errors that
// change nothing, and the same replies for the same seed and commands.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "app/automation_driver.h"
#include "engine/core/utf8.h"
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

// Each click leaves a trace in three places the driver can read back: the field count through get,
// a line through log, and a one-shot sound through heard.
class Counter : public Component {
 public:
  // The first Counter in the scene gives no count and starts from this 0; the second sets 5, which
  // lets the replies tell Counter#0 from Counter#1.
  int count = 0;
  AudioClipRef ding;
  void Add() {
    // Counted before it is logged, so the first click writes "COUNT 1", the line the log test
    // looks for.
    ++count;
    log("COUNT " + std::to_string(count));
    // The sound needs an AudioSource on the same object; without one the click is still counted
    // and logged.
    if (auto* source = object().get_component<AudioSource>()) source->play_one_shot(ding);
  }
  static void describe(ClassBuilder<Counter>& c) {
    // These strings are the contract with the scene text and the driver: "count" and "ding" are
    // keys in the JSON, "count" is also what get asks for, and "Add" is the op the button's
    // onClick names.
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
    // The saved number is the frame count as seen inside the quit frame itself. The quit test
    // expects one more than the count before quit, so it also proves in which frame the save was
    // made.
    if (runtime().quit_requested())
      runtime().service<SaveStores>()->game.set_int("ClosedAt", static_cast<int32_t>(runtime().frame_count()));
  }
};

// A short, valid WAVE file (mono, 16-bit, a tenth of a second).
std::string tiny_wav() {
  // Little-endian bytes of v, lowest first, as WAVE wants them: le(44100, 4) is 0xAC44 and gives
  // 44 AC 00 00. At most 4 bytes may be asked for, since a shift by 32 or more is undefined for a
  // uint32_t.
  auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  // 4410 frames at 44100 a second last 0.1 s, well within the "wait 0.5" after which the hum must
  // have stopped.
  const uint32_t rate = 44100, frames = 4410;
  // One channel of 16 bits takes 2 bytes a frame, so this is 8820 zero bytes: silence.
  std::string data(frames * 2, '\0');
  // In order: format 1 (PCM), 1 channel, sample rate, bytes per second (88200), bytes per frame
  // (2), bits per sample (16). The sizes 2+2+4+4+2+2 make the 16 that the chunk header below
  // announces.
  std::string fmt = le(1, 2) + le(1, 2) + le(rate, 4) + le(rate * 2, 4) + le(2, 2) + le(16, 2);
  std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "data" + le(frames * 2, 4) + data;
  // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk and 8 + 8820 for
  // the data chunk make 8856, in a file of 8864 bytes.
  return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

// Puts its object at a random place when it starts, so that the seed shows in the replies.
class Scatter : public Component {
 public:
  void start() override {
    // Inside braces the arguments are evaluated from left to right, so x takes the first random
    // number and y the second. In a plain function call that order would be open, and the same
    // seed could give different places.
    object().set_position({runtime().random().range(-5.0f, 5.0f), runtime().random().range(-3.0f, 3.0f), 0});
  }
};

// The numbers here are tied to the expected replies. An orthographicSize of 5 shows 10 units over
// 720 pixels, 72 pixels a unit, so the Sticker at (6, 4) is at 640 + 432 = 1072 and 360 + 288 =
// 648. The Go button is 200 wide around (200, 200) and covers 100 to 300 both ways. The Toggle's
// enabled collider is centred at x = -7, its disabled one at x = -2.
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

// The trigger Go leads from Off to On and no transition leads back, so one click on the button is
// enough and later ones leave the lamp On. Lit has no default and reads as false.
constexpr const char* kLamp = R"({
  "parameters": [{"name": "Go", "kind": "trigger"}, {"name": "Lit", "kind": "bool"},
                 {"name": "Count", "kind": "int", "default": 2}],
  "entry": "Off",
  "states": [{"name": "Off"}, {"name": "On"}],
  "transitions": [{"from": "Off", "to": "On", "conditions": [{"param": "Go"}]}]})";

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names are the "type" strings of the scenes. They must be registered before a host loads
    // the scene, or the load fails as the one with Nope does.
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
    // Has no Counter object, so that asking for it after this load shows the old scene is gone.
    assets.write("scenes/Other.json", R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    // Nope is deliberately never registered: the load must fail and leave the current scene in
    // place.
    assets.write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  }
  std::unique_ptr<GameHost> start(uint64_t seed) {
    HostOptions o;
    o.headless = true;
    o.seed = seed;
    o.first_scene = "Drive";
    o.asset_dir = assets.root();
    // Saves go under the test's own folder, where the quit test opens save.json again.
    o.save_dir = assets.root() + "/saves";
    std::string error;
    auto host = GameHost::create(o, error);
    EXPECT_TRUE(host) << error;
    return host;
  }
  // Belongs to the fixture and so outlives the hosts, which are locals of the test bodies and read
  // and write in this folder.
  test::TempAssets assets;
};

// The rows run in order on one host and share its state, so a row added in the middle can change
// the replies after it. For example, the slide from 200 to 210 stays inside the button and counts
// as the second click, and the next tap as the third; with the reload, heard then gives ding,
// ding, hum.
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
      // A name with spaces, in quotes.
      {"get \"Main Camera\" Camera orthographicSize", "ok *"},
      {"find \"Main Camera\"", "ok name=Main Camera tag=*"},
      {"tap \"Main Camera\"", "error Main Camera has no rect, collider or sprite to tap"},
      {"get \"Main Camera Camera orthographicSize", "error a quoted name is not closed"},
      {"get \"Main\"Camera Camera orthographicSize", "error a quoted name must end its word"},
      {"find \"Main \\\"Camera\\\"\"", "error not found"},
      {"get Main Camera Camera orthographicSize", "error wrong arguments for get"},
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
      {"frames -1", "error frames needs a whole number*"},
      {"frames 1.5", "error frames needs a whole number*"},
      {"wait soon", "error wait needs seconds*"},
      {"down 1", "error wrong arguments for down"},
      {"size 0 10", "error size needs W H in pixels*"},
      {"background maybe", "error background needs on or off"},
      {"background", "error wrong arguments for background"},
      {"jump", "error unknown command jump"},
      {"", "error empty command"},
  };
  for (const auto& c : cases) {
    auto replies = d.execute(c.command);
    // An assertion that stops the test, because replies[0] is read below.
    ASSERT_EQ(replies.size(), 1u) << c.command;
    std::string want = c.reply;
    // A want that is empty has no last character, so emptiness is tested before back().
    if (!want.empty() && want.back() == '*') {
      want.pop_back();
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // test for a prefix.
      EXPECT_EQ(replies[0].rfind(want, 0), 0u) << c.command << " -> " << replies[0];
    } else {
      EXPECT_EQ(replies[0], want) << c.command;
    }
  }
  // None of the commands above, failed ones included, may end the session; only quit does.
  EXPECT_FALSE(d.finished());
  EXPECT_EQ(d.execute("quit").front(), "ok");
  EXPECT_TRUE(d.finished());
}

TEST_F(DriverTest, StepsArriveInOnePollAndFpsSetsTheFrameTime) {
  auto host = start(7);
  AutomationDriver d(*host);
  const Input* input = host->runtime().service<Input>();
  d.execute("frames 1");
  EXPECT_EQ(d.execute("fps 5").front(), "ok");
  // 1 / 5 of a second.
  EXPECT_FLOAT_EQ(host->headless()->frame_time(), 0.2f);
  // A whole slide in one poll: the press frame sees the press, the next frame the moves and the
  // release; the button still hears one click.
  const uint64_t frame = host->runtime().frame_count();
  EXPECT_EQ(d.execute("steps down 200 200 move 210 205 move 220 210 up").front(), "ok");
  // The steps command runs one frame by itself, the one that takes the press.
  EXPECT_EQ(host->runtime().frame_count(), frame + 1);
  EXPECT_TRUE(input->pointer_pressed());
  EXPECT_FLOAT_EQ(input->pointer_position().x, 200);
  // Of the four queued events the press is used up; two moves and the release wait for the next
  // frame.
  EXPECT_EQ(input->pending_events(), 3u);
  d.execute("frames 1");
  EXPECT_TRUE(input->pointer_released());
  // The moves taken in one frame are kept as separate points instead of shrinking to the last
  // position.
  EXPECT_EQ(input->pointer_path().size(), 3u);
  // The release at (220, 210) is still inside the button's 100 to 300, so the slide ends as a
  // click.
  EXPECT_EQ(d.execute("get Counter Counter count").front(), "ok 1");
  // Seconds of play at a slow frame rate: each frame advances the game by the runtime's clamp.
  const double before = host->runtime().time();
  d.execute("wait 1");
  EXPECT_NEAR(host->runtime().time() - before, 1.0f, 1e-3f);

  // A malformed list queues nothing and runs no frame.
  std::string too_many = "steps";
  // One step over the limit of 200. A single "up" is a valid step, so the length alone is what
  // gets refused.
  for (int i = 0; i < 201; ++i) too_many += " up";
  struct Case {
    // A bare pointer, so the text built in too_many has to live as long as the table.
    const char* command;
    const char* reply;  // the reply's beginning
  } cases[] = {
      {"steps down 1", "error steps needs down X Y, move X Y or up, at word 1"},
      {"steps up hop 1 2", "error steps needs down X Y, move X Y or up, at word 2"},
      {"steps down 1 2 move x 3", "error steps needs"},
      {"steps", "error wrong arguments for steps"},
      {too_many.c_str(), "error steps takes at most 200 steps"},
      {"fps 0", "error fps needs a whole number from 1 to 240"},
      {"fps 241", "error fps needs"},
      {"fps 2.5", "error fps needs"},
  };
  for (const auto& c : cases) {
    const uint64_t at = host->runtime().frame_count();
    const std::string reply = d.execute(c.command).front();
    EXPECT_EQ(reply.rfind(c.reply, 0), 0u) << c.command << " -> " << reply;
    EXPECT_EQ(host->runtime().frame_count(), at) << c.command;
    EXPECT_EQ(input->pending_events(), 0u) << c.command;
    // Still the 0.2 s of "fps 5": a refused fps keeps the rate set before.
    EXPECT_FLOAT_EQ(host->headless()->frame_time(), 0.2f) << c.command;
  }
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
  // A second store reads the file afresh while the host is still alive, so a value held only in
  // the host's memory would not pass.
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
  // (10, 10) lies outside the button, which starts at 100, so only the pointer's own state is at
  // play.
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
  // The canvas reference and the screen are both 1280 x 720, so canvas units equal pixels here.
  // The spaces around the needle keep 200,2000 from matching.
  EXPECT_NE(go.find(" screen=200,200 "), std::string::npos) << go;  // its rect's centre, y up
  EXPECT_NE(go.find(" sprite=-"), std::string::npos) << go;
  // Takes away the lines written so far, so that the next log holds only what came after it.
  d.execute("log");
  d.execute("tap Go");
  auto log = d.execute("log");
  ASSERT_GE(log.size(), 2u);
  // The first line gives the number of lines that follow it: with three replies in all it reads
  // "ok 2".
  EXPECT_EQ(log[0], "ok " + std::to_string(log.size() - 1));
  EXPECT_NE(std::find(log.begin(), log.end(), "log COUNT 1"), log.end());
  // Reading the log empties it.
  EXPECT_EQ(d.execute("log").front(), "ok 0");
}

TEST_F(DriverTest, SameSeedAndCommandsGiveTheSameRepliesAndState) {
  const std::vector<std::string> script = {"frames 3", "find Ball", "tap Go", "wait 1.25", "find Ball",
                                           "down 100 100", "move 400 300", "up",  "find Ball"};
  // Each run builds its own host and drops it on return, so two runs never share a runtime.
  auto play = [&](uint64_t seed) {
    auto host = start(seed);
    AutomationDriver d(*host);
    std::string transcript;
    for (const auto& line : script)
      for (const auto& reply : d.execute(line)) transcript += reply + "\n";
    // The state the replies do not show: every object's placement and every field.
    for (Object* o : host->runtime().scene_order(false)) {
      Vec3 p = o->position();
      // Places are rounded to three decimals, so a smaller drift would not show in this line; the
      // fields below are written out by their own save.
      transcript += o->name() + " " + format_number(p.x) + "," + format_number(p.y) + "\n";
      // A component without a class description has no fields to list and is passed over.
      for (const auto& c : o->components())
        if (const ComponentClass* cls = c->component_class())
          for (const auto& f : cls->fields) transcript += cls->name + "." + f.name + "=" + f.save(*c).dump() + "\n";
    }
    return transcript;
  };
  std::string first = play(11);
  EXPECT_EQ(first, play(11));
  // Scatter draws the Ball's place from the seed, so another seed must change at least its lines.
  EXPECT_NE(first, play(12));  // the seed does reach the game
}

// ---- bounds: a mistaken script is refused at once instead of running for hours ----

TEST_F(DriverTest, NumbersOutOfBoundsAreRefusedAndRunNoFrame) {
  auto host = start(7);
  AutomationDriver d(*host);
  d.execute("frames 1");
  // Besides values just past a bound, such as 36001 and 600.01, some rows are too long for an
  // integer type: twenty nines do not fit in 64 bits, nor 99999999999 in 32. They must be refused,
  // not wrapped round to a small number.
  struct Case {
    const char* command;
    const char* reply;  // the reply's beginning
  } cases[] = {
      {"frames 36001", "error frames needs a whole number from 0 to 36000"},
      {"frames 999999999", "error frames needs"},
      {"frames 99999999999999999999", "error frames needs"},
      {"frames -5", "error frames needs"},
      {"wait 600.01", "error wait needs seconds from 0 to 600"},
      {"wait 1e9", "error wait needs"},
      {"wait inf", "error wait needs"},
      {"wait nan", "error wait needs"},
      {"wait -0.5", "error wait needs"},
      {"size 4097 720", "error size needs W H in pixels, from 1 to 4096"},
      {"size 1280 100000", "error size needs"},
      {"size 99999999999 720", "error size needs"},
      {"size -1280 720", "error size needs"},
  };
  for (const auto& c : cases) {
    const uint64_t frame = host->runtime().frame_count();
    const std::string reply = d.execute(c.command).front();
    EXPECT_EQ(reply.rfind(c.reply, 0), 0u) << c.command << " -> " << reply;
    EXPECT_EQ(host->runtime().frame_count(), frame) << c.command << " ran frames";
    // 1280 x 720 is the size the host starts with, so a refused size must leave both numbers
    // alone, even when only one of them was wrong.
    EXPECT_EQ(host->platform().screen_width(), 1280) << c.command;
    EXPECT_EQ(host->platform().screen_height(), 720) << c.command;
  }
  // The bounds themselves are allowed.
  EXPECT_EQ(d.execute("size 4096 4096").front(), "ok");
  EXPECT_EQ(host->platform().screen_width(), 4096);
  // Zero is the lower bound and is accepted.
  EXPECT_EQ(d.execute("wait 0").front(), "ok");
}

TEST_F(DriverTest, RepliesQuoteAtMostAFewDozenCharactersOfTheCommand) {
  auto host = start(7);
  AutomationDriver d(*host);
  d.execute("frames 1");
  const std::string huge(100000, 'q');
  struct Case {
    // Owned strings rather than pointers, because many rows are joined from temporaries that are
    // gone once the table is built.
    std::string command;
    std::string reply;  // the reply's beginning
  } cases[] = {
      {huge, "error unknown command qqqq"},
      {"jump\x01\x1b[2J", "error unknown command jump??[2J"},
      {"load " + huge, "error unknown scene qqqq"},
      {"tap " + huge, "error no active object qqqq"},
      {"get " + huge + " Counter count", "error no active object qqqq"},
      {"get Counter " + huge + " count", "error Counter has no component qqqq"},
      {"get Counter Counter " + huge, "error Counter has no field qqqq"},
      // Bytes that are not UTF-8 come back as U+FFFD, and a cut never splits a character.
      {"jump\xff\xc3", "error unknown command jump\xef\xbf\xbd\xef\xbf\xbd"},
      {"tap \"caf\xe9 au lait\"", "error no active object caf\xef\xbf\xbd au lait"},
      {"load " + std::string(39, 'q') + "\xc3\xa9", "error unknown scene " + std::string(39, 'q') + "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    const std::string reply = d.execute(c.command).front();
    EXPECT_EQ(reply.rfind(c.reply, 0), 0u) << reply.substr(0, 80);
    // Holds for commands of 100000 characters too: the limit covers the fixed words and the quoted
    // part together.
    EXPECT_LE(reply.size(), 100u) << reply.substr(0, 80);
    // Where char is signed, the bytes of U+FFFD are negative. Without ch >= 0 they would be
    // counted as control characters.
    EXPECT_EQ(std::count_if(reply.begin(), reply.end(), [](char ch) { return ch >= 0 && ch < 0x20; }), 0)
        << "no control characters reach the reply";
    // valid_utf8 returns the text with bad bytes replaced, so an unchanged result means there was
    // nothing to replace.
    EXPECT_EQ(valid_utf8(reply), reply) << "the reply is UTF-8";
  }
  EXPECT_EQ(d.execute("jump").front(), "error unknown command jump") << "a short word is quoted whole";
}

// ---- screenshots that cannot be written ----

// Limits the size of any file this process writes, as a nearly full disk does, for its lifetime.
class FullDisk {
 public:
  // The limit holds for the whole process, not for one file, so an instance should live only as
  // long as the command under test.
  explicit FullDisk(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Set before the limit is lowered, so that there is no moment in which a long write could end
    // the process.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
    rlimit limit = saved_;
    // Only the soft limit goes down. A process without privileges cannot raise its hard limit
    // again, and the destructor could then not restore the old state.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // Undone in reverse: the old handler returns only once the limit is lifted.
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

// A file that cannot be opened gives an empty string, which fails the comparisons below rather
// than passing unnoticed.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> folder_names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory is listed in no fixed order; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DriverTest, AScreenshotThatCannotBeWrittenIsAnErrorAndTheOldPictureStays) {
  auto host = start(7);
  AutomationDriver d(*host);
  d.execute("frames 2");
  const std::string folder = assets.root() + "/pictures";
  std::filesystem::create_directories(folder);
  const std::string picture = folder + "/shot.png";
  const std::string old_bytes = "an older picture";
  // The permissions come first: after the read-only row the folder must be writable again before
  // the old picture can be put back.
  auto reset = [&] {
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    std::ofstream(picture, std::ios::binary) << old_bytes;
  };
  struct Case {
    const char* name;
    // A function, so that the fault begins when its row runs and not while the table is built. The
    // returned object holds the fault until it is destroyed; null means there is nothing to hold.
    std::function<std::unique_ptr<FullDisk>()> fault;
    // The path to write to. For the last two rows it is itself the fault: a folder cannot be
    // replaced by a file, and Linux answers each write to /dev/full with "no space left".
    std::string file;
  } cases[] = {
      {"a full disk", [] { return std::make_unique<FullDisk>(64); }, picture},
      {"a read-only folder",
       [&]() -> std::unique_ptr<FullDisk> {
         // Read and execute still let the folder be listed and entered, but no file can be created
         // or renamed in it.
         std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
         return nullptr;
       },
       picture},
      {"a folder in the way", [] { return nullptr; }, folder},
      {"a device that is full", [] { return nullptr; }, "/dev/full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    std::string reply;
    {
      // Lives only in this inner block, so the limit is lifted before the checks below look at the
      // files.
      auto fault = c.fault();
      // Root is not bound by permission bits, so the fault would not take hold. The reset of the
      // next row gives the folder its permissions back.
      if (std::string(c.name) == "a read-only folder" && ::access(folder.c_str(), W_OK) == 0) {
        std::cout << "[  NOTE    ] writes into a read-only folder succeed for this user (root); case left out\n";
        continue;
      }
      reply = d.execute("screenshot " + c.file).front();
    }
    EXPECT_EQ(reply.rfind("error cannot write", 0), 0u) << reply;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(file_bytes(picture), old_bytes) << "the old picture is kept whole";
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"shot.png"}) << "no temporary file is left";
  }
  // Written, the new picture replaces the old one whole and leaves nothing beside it.
  reset();
  EXPECT_EQ(d.execute("screenshot " + picture).front(), "ok");
  // A PNG file begins with the byte 0x89, and the three letters follow at positions 1 to 3.
  EXPECT_EQ(file_bytes(picture).substr(1, 3), "PNG");
  EXPECT_EQ(folder_names(folder), std::vector<std::string>{"shot.png"});
}

TEST(FormatNumber, AtMostThreeDecimalsAndNoNegativeZero) {
  EXPECT_EQ(format_number(1.0), "1");
  // Rounds to zero at three decimals, where plain formatting would keep the sign and give "-0".
  EXPECT_EQ(format_number(-0.0001), "0");
  EXPECT_EQ(format_number(2.5), "2.5");
  // Rounded, not cut: cutting would give 1.234.
  EXPECT_EQ(format_number(1.23456), "1.235");
  EXPECT_EQ(format_number(-7.7777), "-7.778");
}

}  // namespace
}  // namespace tf
