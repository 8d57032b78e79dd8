// The scene index is carried over from the last one, patched where the scene changed: after any
// mix of spawns, destroys, shows, hides, enables, disables, re-parentings, components added,
// trees attached and roots kept across loads, its objects and every class's list equal what a
// walk of the scene gives, and the frame updates exactly the components a walk would, in order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace tf {
namespace {

std::vector<std::string>* g_calls = nullptr;

// Records its updates and late updates by its object's name.
class Recorder : public Component {
 protected:
  void update() override { g_calls->push_back("u " + object().name()); }
  void late_update() override { g_calls->push_back("l " + object().name()); }
};

// A second interface, so that components of several classes share an object.
class Marked {
 public:
  virtual ~Marked() = default;
};
class Marker : public Component, public Marked {};

// What a walk of the scene gives: the active objects in scene order and, class by class, the
// components on them.
std::vector<Object*> walked(const Runtime& rt) {
  std::vector<Object*> out;
  for (Object* o : rt.scene_order(false))
    if (o->active_in_hierarchy()) out.push_back(o);
  return out;
}

template <class T>
std::vector<SceneIndex::Entry<T>> walked_list(const std::vector<Object*>& objects) {
  std::vector<SceneIndex::Entry<T>> out;
  for (uint32_t i = 0; i < objects.size(); ++i)
    for (const auto& c : objects[i]->components())
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back({t, c.get(), i});
  return out;
}

// Who a frame updates, as a walk finds them: enabled Recorders on active objects, in scene order.
std::vector<std::string> walked_calls(const Runtime& rt) {
  std::vector<std::string> updates, lates;
  for (Object* o : walked(rt))
    for (const auto& c : o->components())
      if (dynamic_cast<Recorder*>(c.get()) && c->enabled()) {
        updates.push_back("u " + o->name());
        lates.push_back("l " + o->name());
      }
  updates.insert(updates.end(), lates.begin(), lates.end());
  return updates;
}

struct World {
  World() {
    g_calls = &calls;
    // a(a1, a2(a2x)), b(b1), c
    make("a", nullptr);
    make("a1", get("a"));
    make("a2", get("a"));
    make("a2x", get("a2"))->add_component<Marker>();
    make("b", nullptr);
    make("b1", get("b"));
    make("c", nullptr)->add_component<Marker>();
    rt.run_frame(1 / 60.f);
  }
  ~World() { g_calls = nullptr; }

  Object* make(const std::string& name, Object* parent) {
    Object* o = rt.create_object(name);
    o->add_component<Recorder>();
    rt.attach(*o, parent);
    rt.awaken(*o);
    named[name] = o->ref();
    return o;
  }
  Object* get(const std::string& name) { return named.at(name).get(); }
  // The index compared with a walk; its lists asked for, so that the next one carries them.
  void check(const std::string& step) {
    SCOPED_TRACE(step);
    const auto index = rt.scene_index();
    const std::vector<Object*> objects = walked(rt);
    ASSERT_EQ(index->objects(), objects);
    EXPECT_EQ(index->all<Component>(), walked_list<Component>(objects));
    EXPECT_EQ(index->all<Recorder>(), walked_list<Recorder>(objects));
    EXPECT_EQ(index->all<Marked>(), walked_list<Marked>(objects));
  }
  // The next frame updates what a walk finds, in its order; the index is checked before and after
  // (the frame's end destroys what was marked).
  void frame(const std::string& step) {
    check(step + ", before the frame");
    SCOPED_TRACE(step);
    const std::vector<std::string> expected = walked_calls(rt);
    calls.clear();
    rt.run_frame(1 / 60.f);
    EXPECT_EQ(calls, expected);
    check(step + ", after the frame");
  }

  Runtime rt{3};
  std::vector<std::string> calls;
  std::map<std::string, ObjectRef> named;
};

TEST(SceneIndexTest, CarriedOverItEqualsAWalkOfTheSceneAfterEveryKindOfChange) {
  struct Case {
    const char* change;
    std::function<void(World&)> apply;
  };
  // One world goes through them in turn, a frame after each.
  const std::vector<Case> cases = {
      {"nothing", [](World&) {}},
      {"spawn a root", [](World& w) { w.make("d", nullptr); }},
      {"spawn a child in the middle", [](World& w) { w.make("a1y", w.get("a1")); }},
      {"add a component to a listed object", [](World& w) { w.get("b1")->add_component<Marker>(); }},
      {"hide a subtree", [](World& w) { w.get("a2")->set_active(false); }},
      {"spawn under the hidden object", [](World& w) { w.make("a2z", w.get("a2")); }},
      {"show it again", [](World& w) { w.get("a2")->set_active(true); }},
      {"hide a child whose parent is hidden, then show the parent",
       [](World& w) {
         w.get("a2")->set_active(false);
         w.get("a2x")->set_active(false);
         w.get("a2")->set_active(true);
       }},
      {"disable a component", [](World& w) { w.get("c")->get_component<Recorder>()->set_enabled(false); }},
      {"enable it", [](World& w) { w.get("c")->get_component<Recorder>()->set_enabled(true); }},
      {"re-parent a root into the middle, keeping its world place",
       [](World& w) { w.get("c")->set_parent(w.get("a1"), true); }},
      {"re-parent a subtree to the root", [](World& w) { w.get("a2")->set_parent(nullptr, false); }},
      {"re-parent under a hidden object",
       [](World& w) {
         w.get("b")->set_active(false);
         w.get("a1")->set_parent(w.get("b1"));
       }},
      {"show it", [](World& w) { w.get("b")->set_active(true); }},
      {"destroy a subtree", [](World& w) { w.get("a1")->destroy(); }},
      {"spawn into a freed place", [](World& w) { w.make("e", w.get("a")); }},
      {"keep a root across loads", [](World& w) { w.rt.keep_across_loads(*w.get("b1")); }},
      {"spawn a root after the survivors", [](World& w) { w.make("f", nullptr); }},
      {"attach a tree built outside the scene",
       [](World& w) {
         Object* x = w.rt.create_object("x");
         x->add_component<Recorder>();
         Object* y = w.rt.create_object("y");
         y->add_component<Marker>();
         y->add_component<Recorder>();
         w.rt.attach(*y, x);
         w.rt.attach(*x, w.get("a"));
         w.rt.awaken(*x);
         w.named["x"] = x->ref();
       }},
      {"take a subtree out of the scene",
       [](World& w) {
         Object* holder = w.rt.create_object("holder");
         w.named["holder"] = holder->ref();
         w.get("x")->set_parent(holder);
       }},
      {"bring it back under a survivor", [](World& w) { w.rt.attach(*w.get("holder"), w.get("b")); }},
      {"several changes in one frame",
       [](World& w) {
         w.make("g", w.get("a2"));
         w.get("a2x")->set_active(true);
         w.get("e")->set_parent(w.get("g"));
         w.get("f")->destroy();
         w.get("g")->add_component<Marker>();
         w.get("d")->set_parent(w.get("e"), false);
       }},
      {"a change the index saw, then more in the same frame",
       [](World& w) {
         w.get("a")->set_active(false);
         w.rt.scene_index();
         w.make("h", w.get("a2"));
         w.get("a")->set_active(true);
       }},
      {"more changes at once than are placed one by one",
       [](World& w) {
         for (int i = 0; i < 40; ++i) w.make("many" + std::to_string(i), i % 2 ? w.get("a2") : nullptr);
       }},
      {"destroy most of the scene", [](World& w) {
         for (Object* root : w.rt.scene_roots())
           if (root->name() != "a2") root->destroy();
       }},
  };
  World w;
  for (const Case& k : cases) {
    k.apply(w);
    w.frame(k.change);
  }
}

// Changes drawn at random, one to four a frame, checked after every one and every frame.
TEST(SceneIndexTest, CarriedOverItEqualsAWalkAfterAnyMixOfChanges) {
  for (uint64_t seed : {1, 2, 3, 4}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    World w;
    Random pick(seed);
    std::vector<ObjectRef> pool;
    for (const auto& [name, ref] : w.named) pool.push_back(ref);
    const auto any = [&]() -> Object* {
      for (int tries = 0; tries < 8; ++tries)
        if (Object* o = pool[pick.range(0, int(pool.size()))].get()) return o;
      return nullptr;
    };
    int made = 0;
    for (int frame = 0; frame < 150; ++frame) {
      const int changes = pick.range(1, 5);
      for (int i = 0; i < changes; ++i) {
        Object* x = any();
        Object* y = any();
        if (!x) x = w.make("r" + std::to_string(made++), nullptr);
        std::string what;
        switch (pick.range(0, 9)) {
          case 0:
            what = "spawn under";
            pool.push_back(w.make("n" + std::to_string(made++), pick.range(0, 3) ? x : nullptr)->ref());
            break;
          case 1:
            what = "destroy";
            if (pick.range(0, 3) == 0) x->destroy();
            break;
          case 2:
            what = "show or hide";
            x->set_active(!x->active_self());
            break;
          case 3:
            what = "enable or disable";
            x->components().front()->set_enabled(!x->components().front()->enabled());
            break;
          case 4: {
            what = "re-parent";
            bool cycle = false;
            for (Object* a = y; a && !cycle; a = a->parent()) cycle = a == x;
            if (y && !cycle) x->set_parent(y, pick.range(0, 2) == 0);
            break;
          }
          case 5:
            what = "to the root";
            x->set_parent(nullptr);
            break;
          case 6:
            what = "add a component";
            x->add_component<Marker>();
            break;
          case 7:
            what = "keep across loads";
            w.rt.keep_across_loads(*x);
            break;
          default:
            what = "look";
            w.rt.scene_index();
            break;
        }
        w.check("frame " + std::to_string(frame) + ", " + what + " " + x->name());
        if (HasFatalFailure()) return;
      }
      w.frame("frame " + std::to_string(frame));
      if (HasFatalFailure()) return;
    }
  }
}

// A frame that only enables or disables components makes a new index (what was found by it may
// change) with the lists of the last one.
TEST(SceneIndexTest, EnablingOrDisablingSharesTheListsOfTheLastIndex) {
  World w;
  const auto before = w.rt.scene_index();
  const auto* recorders = &before->all<Recorder>();
  w.get("c")->get_component<Recorder>()->set_enabled(false);
  const auto after = w.rt.scene_index();
  EXPECT_NE(after, before);
  EXPECT_EQ(&after->all<Recorder>(), recorders);
  EXPECT_EQ(after->objects(), before->objects());
}

}  // namespace
}  // namespace tf
