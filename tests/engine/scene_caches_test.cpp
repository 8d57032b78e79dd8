// What the frame keeps between frames (the scene index, each object's world pose) must follow every
// change of the hierarchy: after one, the next frame's updates, physics, hit test and draw list see
// the scene as it is, and every kept pose equals the one its transforms give.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics_module.h"
#include "engine/render/render_module.h"
#include "temp_assets.h"

namespace tf {
namespace {

// Counts the frames in which its update ran.
class UpdateProbe : public Component {
 public:
  int updates = 0;

 protected:
  void update() override { ++updates; }
};

// The world matrix as the transforms give it, by the product of the local matrices up the chain.
Mat4 world_from_scratch(const Object& o) {
  Mat4 m = o.local_matrix();
  for (const Object* p = o.parent(); p; p = p->parent()) m = p->local_matrix() * m;
  return m;
}

// A camera, P at (0, 5) carrying C one unit to its right, and Q apart at (10, 5); each of the three
// with a small box and a sprite, and C with an UpdateProbe.
struct Scene {
  Scene() {
    register_physics_classes();
    register_render_classes();
    assets.write("sprites/B/dot.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100"/></svg>)");
    render = &install_render(rt, assets.files());
    render->screen().set_size(400, 400);
    physics = &install_physics(rt);
    physics->set_gravity({0, 0});
    Object* cam = rt.spawn("Camera");
    cam->set_local_position({0, 0, -10});
    cam->add_component<Camera>()->set_orthographic_size(20);
    // P at the origin carries C one unit to its right; Q stands apart at x = 10.
    p = make("P", nullptr, {0, 5, 0});
    c = make("C", p, {1, 0, 0});
    q = make("Q", nullptr, {10, 5, 0});
    probe = c->add_component<UpdateProbe>()->ref<UpdateProbe>();
  }

  Object* make(const std::string& name, Object* parent, Vec3 local) {
    Object* o = rt.spawn(name, parent);
    o->set_local_position(local);
    o->add_component<BoxCollider2D>()->size = {0.5f, 0.5f};
    o->add_component<SpriteRenderer>()->set_sprite(render->sprites().find("B/dot"));
    return o;
  }

  std::string hit_at(Vec2 world) {
    Object* o = physics->hit_test(world);
    return o ? o->name() : "-";
  }

  test::TempAssets assets;
  Runtime rt{1};
  RenderSystem* render = nullptr;
  PhysicsSystem* physics = nullptr;
  Object *p = nullptr, *c = nullptr, *q = nullptr;
  Ref<UpdateProbe> probe;
};

TEST(SceneCachesTest, TheNextFrameSeesEveryChangeOfTheHierarchy) {
  using Change = std::function<void(Scene&)>;
  struct Case {
    const char* change;
    Change apply;
    Vec2 look_at;     // where the hit test looks
    const char* hit;  // what it finds there ("-": nothing)
    size_t bodies;    // physics bodies after the step
    size_t drawn;     // draw list items
    bool c_updates;   // whether C's probe updated in that frame
  };
  const std::vector<Case> cases = {
      {"nothing", [](Scene&) {}, {1, 5}, "C", 3, 3, true},
      {"move the parent", [](Scene& t) { t.p->set_position({4, 5, 0}); }, {5, 5}, "C", 3, 3, true},
      {"turn the parent", [](Scene& t) { t.p->set_local_euler({0, 0, 90}); }, {0, 6}, "C", 3, 3, true},
      {"scale the parent", [](Scene& t) { t.p->set_local_scale({3, 3, 1}); }, {3, 5}, "C", 3, 3, true},
      {"move the child", [](Scene& t) { t.c->set_local_position({-2, 0, 0}); }, {-2, 5}, "C", 3, 3, true},
      {"re-parent, keeping the local place", [](Scene& t) { t.c->set_parent(t.q, false); }, {11, 5}, "C", 3, 3,
       true},
      {"re-parent to the root, keeping the world place",
       [](Scene& t) {
         t.p->set_position({4, 5, 0});
         t.c->set_parent(nullptr, true);
         t.p->set_position({-4, 5, 0});  // no longer carries C
       },
       {5, 5}, "C", 3, 3, true},
      // Destroyed objects go at the end of the frame (physics leaves them out at once).
      {"destroy the child", [](Scene& t) { t.c->destroy(); }, {1, 5}, "-", 2, 3, false},
      {"destroy the parent", [](Scene& t) { t.p->destroy(); }, {1, 5}, "-", 1, 3, false},
      {"destroy the child, a frame later",
       [](Scene& t) {
         t.c->destroy();
         t.rt.run_frame(1 / 60.f);
       },
       {1, 5}, "-", 2, 2, false},
      {"destroy the parent, a frame later",
       [](Scene& t) {
         t.p->destroy();
         t.rt.run_frame(1 / 60.f);
       },
       {1, 5}, "-", 1, 1, false},
      {"hide the parent", [](Scene& t) { t.p->set_active(false); }, {1, 5}, "-", 1, 1, false},
      {"hide the child", [](Scene& t) { t.c->set_active(false); }, {1, 5}, "-", 2, 2, false},
      {"disable the collider", [](Scene& t) { t.c->get_component<BoxCollider2D>()->set_enabled(false); }, {1, 5},
       "-", 2, 3, true},
      {"disable the sprite", [](Scene& t) { t.c->get_component<SpriteRenderer>()->set_enabled(false); }, {1, 5},
       "C", 3, 2, true},
      {"disable the updating component", [](Scene& t) { t.probe.get()->set_enabled(false); }, {1, 5}, "C", 3, 3,
       false},
      {"add a collider and a sprite to a bare object",
       [](Scene& t) {
         Object* d = t.rt.spawn("D", t.p);
         d->set_local_position({0, -3, 0});
         t.rt.run_frame(1 / 60.f);  // known, its pose kept, before it has anything
         d->add_component<BoxCollider2D>();
         d->add_component<SpriteRenderer>()->set_sprite(t.render->sprites().find("B/dot"));
         t.p->set_position({1, 5, 0});
       },
       {1, 2}, "D", 4, 4, true},
      {"attach a detached tree whose pose was read",
       [](Scene& t) {
         Object* x = t.rt.create_object("X");
         Object* y = t.rt.create_object("Y");
         t.rt.attach(*y, x);
         x->set_local_position({0, -2, 0});
         y->add_component<BoxCollider2D>();
         EXPECT_NEAR(y->position().y, -2, 1e-6f);  // kept while X is nobody's child
         t.rt.attach(*x, t.p);
         t.rt.awaken(*x);
       },
       {0, 3}, "Y", 4, 3, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    Scene t;
    // Two frames first: every cache made and in use.
    t.rt.run_frame(1 / 60.f);
    t.rt.run_frame(1 / 60.f);
    const int updates_before = t.probe.get()->updates;
    k.apply(t);
    t.rt.run_frame(1 / 60.f);
    EXPECT_EQ(t.hit_at(k.look_at), k.hit);
    EXPECT_EQ(t.physics->body_count(), k.bodies);
    EXPECT_EQ(t.render->last_draw_list().items.size(), k.drawn);
    // A destroyed probe is gone with its object at the end of the frame: its handle finds nothing.
    const UpdateProbe* probe = t.probe.get();
    if (probe || k.c_updates) {
      EXPECT_EQ(probe && probe->updates > updates_before, k.c_updates);
    }
    for (Object* o : t.rt.scene_order(false)) {
      SCOPED_TRACE(o->name());
      const Mat4 kept = o->world_matrix();
      const Mat4 fresh = world_from_scratch(*o);
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(kept.m[i], fresh.m[i], 1e-5f) << "entry " << i;
    }
  }
}

// A change made in the middle of a frame, after the frame's lists were taken, is seen by what
// asks later in the same frame: the hit test and the world pose a script reads.
class MoverOnUpdate : public Component {
 public:
  Object* target = nullptr;
  std::string seen;

 protected:
  void update() override {
    target->set_position({7, 7, 0});
    Object* child = target->child(0);
    const Vec3 at = child->position();
    Object* hit = runtime().service<PhysicsSystem>()->hit_test({at.x, at.y});
    seen = hit ? hit->name() + " at " + std::to_string(int(std::lround(at.x))) : "-";
  }
};

TEST(SceneCachesTest, AScriptSeesItsOwnMoveAtOnce) {
  Scene t;
  t.rt.run_frame(1 / 60.f);
  auto* mover = t.q->add_component<MoverOnUpdate>();
  mover->target = t.p;
  t.rt.run_frame(1 / 60.f);
  EXPECT_EQ(mover->seen, "C at 8");
}

// An update that hides an object later in scene order: that object's update does not run in the
// same frame, also when the hiding script then looks something up (which makes a new index).
class HiderOnUpdate : public Component {
 public:
  Object* target = nullptr;
  bool look_up = false;

 protected:
  void update() override {
    if (!target) return;
    target->set_active(false);
    if (look_up) runtime().find("Q");
    target = nullptr;
  }
};

TEST(SceneCachesTest, AnObjectHiddenByAnEarlierUpdateIsNotUpdated) {
  for (bool look_up : {false, true}) {
    SCOPED_TRACE(look_up ? "then a lookup" : "alone");
    Scene t;
    t.rt.run_frame(1 / 60.f);
    const int before = t.probe.get()->updates;
    auto* hider = t.p->add_component<HiderOnUpdate>();  // P comes before C, its child
    hider->target = t.c;
    hider->look_up = look_up;
    t.rt.run_frame(1 / 60.f);
    EXPECT_EQ(t.probe.get()->updates, before);
  }
}

}  // namespace
}  // namespace tf
