// Touch targets a small finger hits: in every scene, on the phones and tablets children hold,
// everything a child taps, drags or picks has a touch area of at least the goal in millimetres,
// lies on the screen, and a press anywhere in a goal-sized disc around its centre reaches it
// (nothing covers it, no neighbour takes its presses). The areas and the hit test are the ones
// the driver's `find` (touch=) and `hit` answer with.
//
// TINYFARM_TOUCH_TABLE=FILE writes every area measured, in millimetres, one line per scene, shape
// and object, for a person to read.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/object_probe.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_handler.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/ui/button.h"
#include "game/behaviours/press_look.h"
#include "game/behaviours/soft_answer.h"
#include "game/games/grow/plant_decider.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

// The screens children hold, each as the device it stands for: its density and the goal there.
struct Device {
  const char* name;
  int width, height;
  float mm_per_px;
  float goal_mm;
};
const Device kDevices[] = {
    {"6.1in phone 1688x780", 1688, 780, 0.0833f, 12},
    // A 20:9 phone, at the same density as the one above (the brief's figure); the pictures scale
    // with the screen, so the goal here is also met at a 6.1in phone's real 0.059 mm a pixel.
    {"20:9 phone 2400x1080", 2400, 1080, 0.0833f, 12},
    // The widest landscape shape, 21:9, at the same density.
    {"21:9 phone 2520x1080", 2520, 1080, 0.0833f, 12},
    {"10in tablet 1024x768", 1024, 768, 0.2f, 15},
    // A 7in 16:9 screen (a small tablet, or a large phone): held like a phone, so the phone's goal.
    {"7in 1280x720", 1280, 720, 0.121f, 12},
};

class TouchTargetsTest;
// Plays a scene on to a moment a list of commands cannot reach (a hose slid over every spot).
using Play = void (*)(TouchTargetsTest&);

// A scene as the child finds it, after `then` (driver commands with "; " between, or nothing)
// and `play`. `within`: only the targets under that object count (a panel that holds the screen
// on purpose, as the farm's first-visit instructions do, covers everything else).
// `picked`: the names (see `named`) of what the game itself picks, drags or drops things on at that
// moment, through its own hit test or its colliders' contacts (Grocery's crates, the vegetable
// held and the animal it is offered to). `only_picked`: nothing else counts (while a finger holds
// a vegetable over the crates, nothing under it can be pressed).
struct Moment {
  const char* scene;
  const char* then = nullptr;
  const char* within = nullptr;
  std::vector<std::string> picked = {};
  Play play = nullptr;
  const char* name = nullptr;  // what `play` did, for the messages and the table
  bool only_picked = false;
  const char* save = nullptr;  // the save's values to start from (a returning child's), or a new device
};
// A farm with a building on every spot: each "+" stands beside its building.
constexpr const char* kBuiltFarm =
    R"("FirstTime": {"bool": false}, "savedBuSpawnPos": {"map": [["SP0", "BU_windmill"], ["SP1", "BU_silo"], )"
    R"(["SP2", "BU_house"]]})";
void grow_order_shown(TouchTargetsTest& t);
void grow_hose_out(TouchTargetsTest& t);
void grow_plants_ripe(TouchTargetsTest& t);
void grocery_vegetable_held(TouchTargetsTest& t);

const Moment kMoments[] = {
    {"Title"},
    {"MainScene"},
    {"MemorySceneD"},
    {"PollinateSceneD"},
    {"GrocerySceneD"},
    {"MemoryScene"},
    {"PollinateScene"},
    {"GroceryScene",
     "wait 2",
     nullptr,
     {"CarrotCrate", "TomatoCrate", "PotatoCrate", "BroccoliCrate", "EggplantCrate", "Animal"}},
    // A carrot held just off its crate, the cow standing at the bubble.
    {"GroceryScene", "wait 2", nullptr, {"Animal", "Carrot"}, grocery_vegetable_held, "a carrot held", true},
    {"GrowScene"},
    {"GrowScene", nullptr, nullptr, {}, grow_order_shown, "the order shown"},
    {"GrowScene", nullptr, nullptr, {}, grow_hose_out, "the hose out"},
    {"GrowScene", nullptr, nullptr, {}, grow_plants_ripe, "the plants ripe"},
    {"MyFarm", nullptr, "InstructionsCanvas"},
    {"MyFarm", "tap InstructionsCloseBtn"},
    // A bag chosen: the can invites a touch.
    {"MyFarm", "tap InstructionsCloseBtn; tap carrot_bag; wait 0.5"},
    // Each crop's fruits, ripe to pick.
    {"MyFarm", "tap InstructionsCloseBtn; tap carrot_bag; tap Watercan; wait 7"},
    {"MyFarm", "tap InstructionsCloseBtn; tap tomato_bag; tap Watercan; wait 7"},
    {"MyFarm", "tap InstructionsCloseBtn; tap pumpkin_bag; tap Watercan; wait 7"},
    {"MyFarm", nullptr, nullptr, {}, nullptr, "built on every spot", false, kBuiltFarm},
    {"MyFarm", "tap tomato_bag; tap Watercan; wait 7", nullptr, {}, nullptr, "built on every spot", false, kBuiltFarm},
    // Pollinate's fruits, once the bee has been at every bud.
    {"PollinateSceneD", "tap Diff1Btn; wait 40", nullptr, {"Bloom"}}};

// True when the object is `name`, or one of a numbered row of them ("Animal" names Animal1,
// "Bloom" Bloom2_d1d2d3) but not another object whose name begins alike (CarrotCrate is not Carrot).
bool named(const Object& o, const std::string& name) {
  const std::string& n = o.name();
  if (n.rfind(name, 0) != 0) return false;
  return n.size() == name.size() || std::isdigit(static_cast<unsigned char>(n[name.size()]));
}

bool under(const Object& o, const char* name) {
  for (const Object* p = &o; p; p = p->parent())
    if (p->name() == name) return true;
  return false;
}

// Touched through a relay (the farm's screen click script hit-tests the press and tells the garden
// or the shop what it found), so nothing on the object itself says it is a control.
const char* const kRelayed[] = {"addBUbtn", "carrot_bag",   "tomato_bag",   "pumpkin_bag",
                                "Watercan", "carrot_fruit", "tomato_fruit", "pumpkin_fruit"};

// What a child touches: a clickable button, an object with a collider whose pointer handlers do
// something, or one the relays above answer. A kind answer (SoftAnswer) or a pressed look
// (PressLook) alone makes scenery, not a control.
bool touchable(Object& o) {
  // The parents' corner is for grown-ups: small and quiet on purpose (assets/templates/Parents.json).
  if (o.name() == "ParentBtn") return false;
  if (Button* b = o.get_component<Button>(); b && b->clickable()) return true;
  auto* collider = o.get_component<BoxCollider2D>();
  if (!collider || !collider->taking_part()) return false;
  for (const char* name : kRelayed)
    if (named(o, name)) return true;

  for (const auto& c : o.components())
    if (dynamic_cast<PointerHandler*>(c.get()) && !dynamic_cast<SoftAnswer*>(c.get()) &&
        !dynamic_cast<PressLook*>(c.get()))
      return true;
  return false;
}

// The fruits of one plant of the farm's garden hang closer together than a finger is wide, and
// any of them picked is the same to the child (each flies to the basket; all of them end the
// round): the plant's fruits are one target, whose presses go to the nearer fruit.
const char* const kOnePlant[] = {"carrot_fruit", "tomato_fruit", "pumpkin_fruit"};

bool same_plant(const Object& a, const Object& b) {
  for (const char* plant : kOnePlant)
    if (a.name().rfind(plant, 0) == 0 && b.name().rfind(plant, 0) == 0) return true;
  return false;
}

// True when a press at `pixel` reaches `o`, or an object with the very same touch area: two
// colliders laid over each other are one target (the barn's two doors open together); or another
// fruit of the same plant.
bool reaches(Runtime& rt, Object& o, Vec2 pixel) {
  Object* got = object_a_press_reaches(rt, pixel);
  if (got == &o) return true;
  if (!got) return false;
  if (same_plant(o, *got)) return true;
  auto mine = object_touch_area(o), theirs = object_touch_area(*got);
  auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; };
  return mine && theirs && near(mine->min, theirs->min) && near(mine->max, theirs->max);
}

class TouchTargetsTest : public GameTest {
 protected:
  void open(const Moment& m, const Device& d) {
    stop_and_forget_saves();  // every moment as on a new device, the farm's first visit included,
    if (m.save) {             // unless it says what the child has already
      std::filesystem::create_directories(save_dir());
      std::ofstream(save_dir() + "/save.json") << R"({"format": 1, "values": {)" << m.save << "}}";
    }
    start(m.scene, d.width, d.height);
    host().headless()->set_pixels_per_mm(1 / d.mm_per_px);
    ok(std::string(m.scene) == "Title" ? "wait 4" : "frames 2");  // the title has unfolded
    if (m.then) {
      std::string commands = m.then;  // "; " between commands
      for (size_t at = 0; at != std::string::npos;) {
        size_t end = commands.find("; ", at);
        ok(commands.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? end : end + 2;
      }
      ok("wait 1");
    }
    if (m.play) m.play(*this);
  }

 public:
  // For the moments' `play`.
  using GameTest::ok;
  using GameTest::rt;
  using GameTest::screen_of;
  /// Runs frames until `done` holds, for at most `seconds`; false if it never did.
  bool until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
      if (done()) return true;
      ok("frames 1");
    }
    return done();
  }
  bool shown(const char* name) { return rt().find(name) != nullptr; }
  bool takes_touches(const char* name) {
    Object* o = rt().find(name);
    auto* collider = o ? o->get_component<BoxCollider2D>() : nullptr;
    return collider && collider->taking_part();
  }
  /// The screen centre of an active object's touch area; fails the test when it has none.
  Vec2 centre_of(const char* name) {
    Object* o = rt().find(name);
    auto area = o ? object_touch_area(*o) : std::nullopt;
    EXPECT_TRUE(area) << name;
    return area ? area->center() : Vec2{};
  }
};

void grow_order_shown(TouchTargetsTest& t) {
  EXPECT_TRUE(t.until([&] { return !PlantDecider::SeedName.empty() && t.takes_touches("seedbag"); }, 8))
      << "the bag asks for taps";
}

void grow_hose_out(TouchTargetsTest& t) {
  grow_order_shown(t);
  for (int i = 0; i < 6 && !t.shown("Hose"); ++i) t.ok("tap seedbag");
  EXPECT_TRUE(t.until([&] { return t.shown("Hose"); }, 1)) << "the hose comes out";
  t.ok("wait 0.5");
}

// The hose slid from one end of the bed to the other, a small step a frame, until every plant grew.
void grow_plants_ripe(TouchTargetsTest& t) {
  grow_hose_out(t);
  const Vec2 hose = t.centre_of("Hose");
  Camera* camera = main_camera(t.rt());
  ASSERT_TRUE(camera);
  const int width = camera->view().screen_width;
  auto at = [&](float x) { return std::to_string(x) + " " + std::to_string(hose.y); };
  t.ok("down " + at(hose.x));
  for (float x = hose.x; x > 0; x -= 12) t.ok("move " + at(x));
  for (float x = 0; x < width; x += 12) t.ok("move " + at(x));
  t.ok("up");
  EXPECT_TRUE(t.until([&] { return !t.shown("Seedling") && t.shown("HoseGround"); }, 3)) << "every plant grew";
  t.ok("wait 0.5");
}

// The carrot picked from its crate and held just off it, above its top edge: it may be delivered
// from there (its collider is on) but reaches no animal yet.
void grocery_vegetable_held(TouchTargetsTest& t) {
  Object* crate = t.rt().find("CarrotCrate");
  ASSERT_TRUE(crate);
  auto area = object_touch_area(*crate);
  ASSERT_TRUE(area);
  const Vec2 c = area->center();
  t.ok("down " + std::to_string(c.x) + " " + std::to_string(c.y));
  const float above = area->max.y + 2;
  for (float y = c.y; y < above; y += 10) t.ok("move " + std::to_string(c.x) + " " + std::to_string(y));
  t.ok("move " + std::to_string(c.x) + " " + std::to_string(above));
  EXPECT_TRUE(t.takes_touches("Carrot")) << "the carrot follows the finger, off its crate";
}

TEST_F(TouchTargetsTest, EveryTargetIsLargeOnScreenAndUncoveredOnEveryDevice) {
  std::ofstream table;
  if (const char* file = std::getenv("TINYFARM_TOUCH_TABLE")) table.open(file);
  for (const Device& d : kDevices) {
    const float goal_px = d.goal_mm / d.mm_per_px;
    for (const Moment& m : kMoments) {
      const std::string scene = std::string(m.scene) + (m.then ? std::string(", ") + m.then : "") +
                                (m.name ? std::string(", ") + m.name : "");
      SCOPED_TRACE(scene + " on a " + d.name);
      open(m, d);
      int targets = 0;
      for (Object* o : rt().scene_order(true)) {
        auto* collider = o->get_component<BoxCollider2D>();
        const bool picked = collider && collider->taking_part() &&
                            std::any_of(m.picked.begin(), m.picked.end(),
                                        [&](const std::string& name) { return named(*o, name); });
        if ((!picked && (m.only_picked || !touchable(*o))) || (m.within && !under(*o, m.within))) continue;
        auto area = object_touch_area(*o);
        ASSERT_TRUE(area) << o->name();
        ++targets;
        SCOPED_TRACE(o->name());
        Vec2 size = area->size(), c = area->center();
        if (table.is_open())
          table << d.name << '\t' << scene << '\t' << o->name() << '\t' << format_number(size.x * d.mm_per_px)
                << " x " << format_number(size.y * d.mm_per_px) << " mm\n";
        EXPECT_GE(std::min(size.x, size.y), goal_px);
        EXPECT_GE(area->min.x, 0);
        EXPECT_GE(area->min.y, 0);
        EXPECT_LE(area->max.x, d.width);
        EXPECT_LE(area->max.y, d.height);
        // A fingertip's round patch of the goal's size, centred on the target, belongs to it: its
        // centre and eight points of its rim, a pixel inside.
        const float r = std::min({goal_px, size.x, size.y}) / 2 - 1;
        for (int i = -1; i < 8; ++i) {
          const float angle = i * 3.14159265f / 4;
          Vec2 p = i < 0 ? c : Vec2{c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
          Object* got = object_a_press_reaches(rt(), p);
          EXPECT_TRUE(reaches(rt(), *o, p)) << "a press at " << format_number(p.x) << "," << format_number(p.y)
                                            << " reaches " << (got ? got->name() : "nothing");
        }
      }
      EXPECT_GT(targets, 0);
    }
  }
}

// A progress bar along the top never runs under the corner buttons, on any shape a window or a
// device takes, upright included, with the buttons at their size on a phone.
TEST_F(TouchTargetsTest, ProgressBarsStayClearOfTheCornerButtons) {
  struct Shape {
    int width, height;
  } const shapes[] = {{1688, 780}, {2400, 1080}, {2520, 1080}, {1024, 768}, {1280, 720}, {780, 1688}, {768, 1024}};
  for (const char* scene : {"MemoryScene", "PollinateScene", "GroceryScene"})
    for (const Shape& s : shapes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
      open({scene}, {"", s.width, s.height, 0.0833f, 12});
      auto bar = object_touch_area(*rt().find("ProgressBar"));
      ASSERT_TRUE(bar);
      for (const char* corner : {"HomeBtn", "SoundBtn"}) {
        auto button = object_touch_area(*rt().find(corner));
        ASSERT_TRUE(button) << corner;
        EXPECT_FALSE(bar->overlaps(*button)) << corner;
      }
      EXPECT_GE(bar->min.x, 0);
      EXPECT_LE(bar->max.x, s.width);
    }
}

}  // namespace
}  // namespace tf::test
