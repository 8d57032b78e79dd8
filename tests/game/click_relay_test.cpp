// The click relay on the farm: two receivers record what they are handed in each frame while a
// finger touches, slides over and leaves two colliders in the sky, empty space, and a collider
// under the home button (an interface element covers the world).
#include <map>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "farm_attractions_fixture.h"
#include "game/behaviours/click_controller.h"
#include "game/behaviours/i_clicked_object.h"
#include "game/behaviours/screen_click_script.h"

namespace tf::test {
namespace {

struct Heard {
  uint64_t frame;
  std::string call;  // "receiver:name"
};

class RecordingReceiver : public Component, public IClickedObject {
 public:
  std::string label;
  std::vector<Heard>* heard = nullptr;
  void ClickedObject(std::string name) override { heard->push_back({runtime().frame_count(), label + ":" + name}); }
};

class ClickRelayTest : public AttractionTest {
 protected:
  void SetUp() override {
    open_farm();
    const Camera* cam = main_camera(rt());
    ASSERT_TRUE(cam);
    const Vec3 centre = cam->object().position();
    // Two boxes in the sky, clear of the farm and the interface.
    box("SkyA", {centre.x - 4, centre.y + 1.5f, 0});
    box("SkyB", {centre.x + 4, centre.y + 1.5f, 0});
    sky_ = {centre.x, centre.y + 1.5f, 0};
    // One under the home button.
    Object* home = rt().find("HomeBtn");
    ASSERT_TRUE(home);
    const Vec2 px = screen_point("HomeBtn");
    box("UnderHome", cam->screen_to_world({px.x, px.y, 0}));

    Object* r1 = rt().spawn("Receiver1");
    Object* r2 = rt().spawn("Receiver2");
    for (auto [o, label] : {std::pair{r1, "r1"}, std::pair{r2, "r2"}}) {
      auto* r = o->add_component<RecordingReceiver>();
      r->label = label;
      r->heard = &heard_;
    }
    Object* relay = rt().spawn("TestRelay");
    relay->add_component<ClickController>()->_gos = {r1->ref(), r2->ref()};
    relay->add_component<ScreenClickScript>()->ClickController = relay->ref();
    frame();  // the relay collects its receivers
    heard_.clear();
  }
  void box(const std::string& name, Vec3 world) {
    Object* o = rt().spawn(name);
    o->set_position(world);
    o->add_component<BoxCollider2D>()->size = {1.5f, 1.5f};
    at_[name] = world;
  }
  std::string pixel(Vec3 world) {
    Vec3 s = main_camera(rt())->world_to_screen(world);
    return std::to_string(s.x) + " " + std::to_string(s.y);
  }
  /// Plays one step: "down X", "move X", "up" or "frame", X a box's name or "sky".
  void step(const std::string& s) {
    if (s == "up") return ok("up");
    if (s == "frame") return frame();
    const std::string verb = s.substr(0, s.find(' ')), where = s.substr(s.find(' ') + 1);
    ok(verb + " " + pixel(where == "sky" ? sky_ : at_[where]));
  }
  /// What the receivers were handed in the last frame, in order.
  std::vector<std::string> last_frame() {
    std::vector<std::string> out;
    for (const auto& h : heard_)
      if (h.frame == rt().frame_count()) out.push_back(h.call);
    return out;
  }

  std::vector<Heard> heard_;
  std::map<std::string, Vec3> at_;
  Vec3 sky_{};
};

TEST_F(ClickRelayTest, ReceiversHearTheLastTouchedNameEveryFrame) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    std::vector<std::string> last;  // handed over in the last frame
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"no touch yet", {"frame", "frame"}, none},
      {"a touch on empty space only", {"down sky", "up", "frame"}, none},
      {"a tap, then the finger gone: the name every frame", {"down SkyA", "up", "frame", "frame"}, {"r1:SkyA", "r2:SkyA"}},
      {"empty space after a tap keeps the name", {"down SkyA", "up", "down sky", "up", "frame"}, {"r1:SkyA", "r2:SkyA"}},
      {"a slide from one box to the other", {"down SkyA", "move SkyB", "frame"}, {"r1:SkyB", "r2:SkyB"}},
      {"a slide there and back", {"down SkyA", "move SkyB", "move SkyA", "frame"}, {"r1:SkyA", "r2:SkyA"}},
      {"a slide off onto empty space", {"down SkyB", "move sky", "frame"}, {"r1:SkyB", "r2:SkyB"}},
      {"a touch on the home button reaches no box under it", {"down UnderHome", "up", "frame"}, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const auto& s : c.steps) step(s);
    EXPECT_EQ(last_frame(), c.last);
    // Never more than one call per receiver in a frame.
    std::map<std::pair<uint64_t, char>, int> per_frame;
    for (const auto& h : heard_) {
      const int n = ++per_frame[std::make_pair(h.frame, h.call[1])];
      EXPECT_EQ(n, 1) << h.call;
    }
    if (c.last.empty()) {
      EXPECT_TRUE(heard_.empty());
    }
  }
}

TEST_F(ClickRelayTest, ANameReachesTheReceiversNoLaterThanTheNextFrame) {
  step("down SkyB");
  frame();
  EXPECT_EQ(last_frame(), (std::vector<std::string>{"r1:SkyB", "r2:SkyB"}));
}

}  // namespace
}  // namespace tf::test
