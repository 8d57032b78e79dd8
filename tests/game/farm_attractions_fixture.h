// The farm with its instructions closed, for the tests of the garden, the watering can, the
// chicken coop and the barn: frame-by-frame stepping, what is shown, what was heard.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game_fixture.h"

namespace tf::test {

class AttractionTest : public GameTest {
 protected:
  /// Opens the farm (a fresh profile: the first visit's instructions are closed).
  void open_farm(uint64_t seed = 1) {
    start("MyFarm", 1280, 720, seed);
    ok("frames 2");
    if (rt().find("InstructionsCloseBtn")) ok("tap InstructionsCloseBtn");
    ok("frames 1");
  }
  /// Loads the farm again as the home button and the menu would, and runs its first frame.
  void reload_farm() { ok("load MyFarm"); }

  void frame() { host().frame(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// The object called `name` in the scene, shown or hidden (first in scene order), or nullptr.
  Object* any(const std::string& name) {
    for (Object* o : rt().scene_order(false))
      if (o->name() == name) return o;
    return nullptr;
  }
  /// Unlike GameTest::shown, looks at the first object of the name, shown or hidden.
  bool shown(const std::string& name) {
    Object* o = any(name);
    return o && o->active_in_hierarchy();
  }
  template <class T>
  T& script(const std::string& object) {
    Object* o = any(object);
    EXPECT_TRUE(o) << object;
    T* s = o ? o->get_component<T>() : nullptr;
    EXPECT_TRUE(s) << object;
    return *s;
  }
  /// The clips started in the frames after the one at game time `t`, as the data names them,
  /// oldest first.
  std::vector<std::string> heard_since(double t) {
    std::vector<std::string> out;
    for (const auto& p : rt().service<AudioSystem>()->recent_plays())
      if (p.time > t + 1e-6) out.push_back(p.clip);
    return out;
  }
  size_t count_heard(double t, const std::string& clip) {
    size_t n = 0;
    for (const auto& c : heard_since(t)) n += c == clip;
    return n;
  }
};

}  // namespace tf::test
