// The layout pass lays out only what changed since a canvas was last laid out. Each change of a
// table is made by a script in two worlds built alike: one laid out by the pass alone, one laid out
// whole at the end of every frame (as every frame did before the pass kept track of changes). Both
// must leave every object and every rect bit for bit alike, in the frame of the change and after.
// A frame in which nothing changed places no rect, and a change places only the rects on its path.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"
#include "temp_assets.h"

namespace tf {
namespace {

// Runs `change` once, in the update of the frame after it was set (as a game's script would).
class Changer : public Component {
 public:
  std::function<void()> change;

 protected:
  void update() override {
    if (!change) return;
    auto fn = std::move(change);
    change = nullptr;
    fn();
  }
};

// Lays every canvas out whole in its late update: last in scene order, just before the pass.
class WholeLayout : public Component {
 protected:
  void late_update() override {
    for (Object* o : runtime().scene_order(true))
      for (Canvas* c : o->get_components<Canvas>())
        if (c->active_and_enabled()) c->layout();
  }
};

class NoLoadContext : public LoadContext {
 public:
  explicit NoLoadContext(Runtime& rt) : rt_(rt) {}
  Runtime& runtime() override { return rt_; }
  Object* object_at(std::string_view) override { return nullptr; }

 private:
  Runtime& rt_;
};

// A camera, and under a keeper object a canvas with a bit of everything the layout reads: rects
// anchored to an edge and stretched, a row with a hidden child, a plain object (moved, scaled)
// between two rects; and a second canvas, under the camera, that only the camera's changes touch.
struct World {
  explicit World(bool whole_every_frame, bool ui_installed_first = false) {
    register_render_classes();
    register_ui_classes();
    if (ui_installed_first) install_ui(rt);
    render = &install_render(rt, assets.files());
    install_ui(rt);
    pass = rt.service<LayoutPass>();
    render->screen().set_size(1280, 720);
    camera = rt.spawn("Camera");
    camera->set_local_position({0, 0, -10});
    camera->add_component<Camera>()->set_orthographic_size(5);

    keeper = rt.spawn("Keeper");
    canvas = add_canvas("Canvas", keeper);
    Object* co = &canvas->object();
    panel = rect("Panel", co, {0, 0}, {1, 1}, {0, 0}, {-200, -100});
    plain = rt.spawn("Plain", panel);
    plain->set_local_position({30, -20, 0});
    plain->set_local_scale({1.5f, 1.5f, 1});
    deep = rect("Deep", plain, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 5}, {80, 40});
    corner = rect("Corner", co, {1, 1}, {1, 1}, {-60, -40}, {200, 100});
    label = rect("Label", corner, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    row = rect("Row", co, {0.5f, 0}, {0.5f, 0}, {0, 120}, {700, 160});
    group = row->add_component<HorizontalLayoutGroup>();
    group->set_spacing(10);
    group->set_child_alignment(ChildAlignment::MiddleCenter);
    for (const char* name : {"A", "B", "C"}) cells.push_back(rect(name, row, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120, 120}));
    cells[1]->set_active(false);
    star = rect("Star", co, {0, 1}, {0, 1}, {80, -80}, {60, 60});

    // A canvas that rides on the camera: when the camera moves, the canvas keeps its own
    // placement, but what lies under it moves in the world.
    Canvas* hud = add_canvas("Hud", camera);
    Object* box = rect("Box", &hud->object(), {0, 0}, {1, 1}, {}, {-40, -40});
    Object* loose = rt.spawn("Loose", box);
    loose->set_local_position({7.3f, -2.1f, 0});
    loose->set_local_scale({1.3f, 0.7f, 1});
    rect("Badge", loose, {1, 1}, {1, 1}, {-50.3f, -50.7f}, {100, 100});

    // Not under a canvas (its rect does not move it) until it becomes one.
    late = rt.spawn("Late");
    rect("Tag", late, {1, 0}, {1, 0}, {-70, 30}, {120, 40});

    Object* scripts = rt.spawn("Scripts");
    changer = scripts->add_component<Changer>();
    if (whole_every_frame) scripts->add_component<WholeLayout>();
  }

  Canvas* add_canvas(const std::string& name, Object* parent) {
    return rt.spawn(name, parent)->add_component<Canvas>();
  }
  Object* rect(const std::string& name, Object* parent, Vec2 anchor_min, Vec2 anchor_max, Vec2 at, Vec2 size) {
    Object* o = rt.spawn(name, parent);
    auto* r = o->add_component<RectTransform>();
    r->set_anchor_min(anchor_min);
    r->set_anchor_max(anchor_max);
    r->set_anchored_position(at);
    r->set_size_delta(size);
    return o;
  }
  RectTransform& rt_of(Object* o) { return *o->get_component<RectTransform>(); }
  void frame() { rt.run_frame(1 / 60.f); }

  // Every object's placement and rect fields, exactly (floats in hexadecimal).
  std::string state() const {
    std::string out;
    char buf[256];
    for (Object* o : rt.scene_order(false)) {
      Vec3 p = o->local_position(), e = o->local_euler(), s = o->local_scale();
      std::snprintf(buf, sizeof buf, "%s pos %a %a %a rot %a %a %a scale %a %a %a", Runtime::path_of(*o).c_str(), p.x,
                    p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z);
      out += buf;
      if (auto* r = o->get_component<RectTransform>()) {
        std::snprintf(buf, sizeof buf, " anchors %a %a %a %a pivot %a %a at %a %a size %a %a", r->anchor_min().x,
                      r->anchor_min().y, r->anchor_max().x, r->anchor_max().y, r->pivot().x, r->pivot().y,
                      r->anchored_position().x, r->anchored_position().y, r->size_delta().x, r->size_delta().y);
        out += buf;
      }
      out += "\n";
    }
    return out;
  }

  test::TempAssets assets;
  Runtime rt{1};
  RenderSystem* render = nullptr;
  LayoutPass* pass = nullptr;
  Object *camera = nullptr, *keeper = nullptr, *panel = nullptr, *plain = nullptr, *deep = nullptr;
  Object *corner = nullptr, *label = nullptr, *row = nullptr, *star = nullptr, *late = nullptr;
  std::vector<Object*> cells;
  Canvas* canvas = nullptr;
  HorizontalLayoutGroup* group = nullptr;
  Changer* changer = nullptr;
};

TEST(LayoutPassTest, EveryChangeIsLaidOutInItsFrameExactlyAsAWholeLayoutWould) {
  struct Case {
    const char* what;
    std::function<void(World&)> change;
  };
  const Case cases[] = {
      {"a rect's size", [](World& w) { w.rt_of(w.corner).set_size_delta({260, 90}); }},
      {"a rect's anchors written as an animation writes them",
       [](World& w) {
         NoLoadContext ctx(w.rt);
         const FieldInfo* f = w.rt_of(w.corner).component_class()->field("anchorMin");
         ASSERT_EQ(f->load(w.rt_of(w.corner), data_value(nlohmann::json::array({0.8, 0.6})), ctx), "");
       }},
      {"the screen's size", [](World& w) { w.render->screen().set_size(1024, 768); }},
      {"the camera moved", [](World& w) { w.camera->set_local_position({1.5f, -0.5f, -10}); }},
      {"the camera moved again", [](World& w) { w.camera->set_local_position({-3.37f, 2.21f, -10}); }},
      {"the camera's size", [](World& w) { w.camera->get_component<Camera>()->set_orthographic_size(4); }},
      {"the canvas's reference size", [](World& w) { w.canvas->set_reference_resolution({1280, 720}); }},
      {"the canvas's parent moved and turned",
       [](World& w) {
         w.keeper->set_local_position({2, 1, 0});
         w.keeper->set_local_euler({0, 0, 20});
       }},
      {"a hidden child of a row shown", [](World& w) { w.cells[1]->set_active(true); }},
      {"a row's spacing", [](World& w) { w.group->set_spacing(24); }},
      {"a row's child resized", [](World& w) { w.rt_of(w.cells[0]).set_size_delta({150, 100}); }},
      {"a child added to a row", [](World& w) { w.rect("D", w.row, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {90, 90}); }},
      {"a row's child destroyed", [](World& w) { w.cells[2]->destroy(); }},
      {"a row's child moved by a script", [](World& w) { w.cells[0]->set_local_position({-5, 7, 0}); }},
      {"a rect re-parented", [](World& w) { w.star->set_parent(w.corner); }},
      {"a plain object between two rects moved and scaled",
       [](World& w) {
         w.plain->set_local_position({-40, 10, 0});
         w.plain->set_local_scale({0.5f, 2, 1});
       }},
      {"a plain object given a rect",
       [](World& w) { w.plain->add_component<RectTransform>()->set_size_delta({300, 200}); }},
      {"a rect moved by a script in the frame its parent resizes",
       [](World& w) {
         w.label->set_local_position(w.label->local_position() + Vec3{25, -15, 0});
         w.rt_of(w.corner).set_size_delta({320, 140});
       }},
      {"the screen's size and a script's move together",
       [](World& w) {
         w.render->screen().set_size(768, 1024);
         w.deep->set_local_position(w.deep->local_position() + Vec3{-12, 9, 0});
       }},
      {"a rect's pivot and its parent's group disabled",
       [](World& w) {
         w.group->set_enabled(false);
         w.rt_of(w.cells[0]).set_pivot({0, 1});
       }},
      {"the row's group enabled again", [](World& w) { w.group->set_enabled(true); }},
      {"a row's child re-parented out of the row", [](World& w) { w.cells[0]->set_parent(w.corner); }},
      {"a rect moved, then re-parented under a plain object, in one frame",
       [](World& w) {
         w.star->set_local_position(w.star->local_position() + Vec3{3, 4, 0});
         w.star->set_parent(w.plain);
       }},
      {"an object given a canvas", [](World& w) { w.late->add_component<Canvas>()->set_match(0); }},
      {"the camera moved a third time", [](World& w) { w.camera->set_local_position({0.7f, 0.3f, -10}); }},
  };

  World pass(false), whole(true);
  pass.frame();
  whole.frame();
  ASSERT_EQ(pass.state(), whole.state()) << "after the first frame";
  for (const Case& c : cases) {
    for (World* w : {&pass, &whole}) w->changer->change = [w, &c] { c.change(*w); };
    for (int f = 0; f < 3; ++f) {
      pass.frame();
      whole.frame();
      ASSERT_EQ(pass.state(), whole.state()) << c.what << ", frame " << f;
    }
    EXPECT_EQ(pass.pass->rects_placed_last(), 0u) << c.what << ": nothing changed in the last frame";
  }
}

TEST(LayoutPassTest, AScriptsMoveInTheFrameItsParentResizesIsKeptAgainstTheNewRect) {
  World w(false);
  w.frame();
  RectTransform& label = w.rt_of(w.label);
  const Vec3 placed = w.label->local_position();
  w.changer->change = [&] {
    w.label->set_local_position(placed + Vec3{25, -15, 0});
    w.rt_of(w.corner).set_size_delta({320, 140});
  };
  w.frame();
  // Stretched over its parent: the move is added to its anchored position, and its centre follows
  // the parent's grown rect (the parent's pivot is its centre, so the label's point stays there).
  EXPECT_EQ(label.anchored_position(), (Vec2{25, -15}));
  EXPECT_EQ(w.label->local_position(), (Vec3{25, -15, 0}));
  EXPECT_EQ(label.rect().size(), (Vec2{310, 130}));
}

TEST(LayoutPassTest, APassPlacesOnlyTheRectsOnTheWayToAChangeAndNoneWhenNothingChanged) {
  World w(false);
  w.frame();
  w.frame();
  EXPECT_EQ(w.pass->rects_placed_last(), 0u) << "nothing changed";

  // The label under the corner: the corner, then the label.
  w.changer->change = [&] { w.rt_of(w.label).set_size_delta({-20, -20}); };
  w.frame();
  EXPECT_EQ(w.pass->rects_placed_last(), 2u);
  // The row's hidden child: the row, then each of its children (their slots move).
  w.changer->change = [&] { w.cells[1]->set_active(true); };
  w.frame();
  EXPECT_EQ(w.pass->rects_placed_last(), 4u);
  // Writing what is already there is no change.
  w.changer->change = [&] {
    w.group->set_spacing(w.group->spacing());
    w.star->set_local_position(w.star->local_position());
    w.rt_of(w.corner).set_size_delta(w.rt_of(w.corner).size_delta());
  };
  w.frame();
  EXPECT_EQ(w.pass->rects_placed_last(), 0u);

  // The camera moved: each canvas follows it and is laid out whole (9 rects and 2).
  w.changer->change = [&] { w.camera->set_local_position({1, 1, -10}); };
  w.frame();
  EXPECT_EQ(w.pass->rects_placed_last(), 11u);

  // A new screen size lays every canvas out at once, when it is heard; the frame's pass then has
  // nothing left to do: no canvas is laid out twice in a frame.
  w.changer->change = [&] { w.render->screen().set_size(1560, 720); };
  w.frame();
  EXPECT_EQ(w.pass->rects_placed_last(), 0u);
  EXPECT_NEAR(w.rt_of(w.star).screen_rect().center().x, 80 * w.canvas->scale_factor(), 1e-3f);

  // A canvas shown again lays itself out when enabled, not a second time in the pass.
  w.changer->change = [&] { w.canvas->object().set_active(false); };
  w.frame();
  w.changer->change = [&] { w.canvas->object().set_active(true); };
  w.frame();
  EXPECT_EQ(w.pass->rects_placed_last(), 0u);
  EXPECT_EQ(w.pass->runs(), 9u) << "one pass a frame";
}

// Layout is a step of the frame of its own: it does not hang on the render module being there
// first, and it runs once a frame, after the scripts, whichever module was installed first.
TEST(LayoutPassTest, TheFrameLaysOutWhicheverModuleWasInstalledFirst) {
  for (bool ui_first : {false, true}) {
    SCOPED_TRACE(ui_first ? "ui installed before render" : "render installed before ui");
    World w(false, ui_first);
    w.frame();
    w.changer->change = [&] { w.rt_of(w.corner).set_size_delta({320, 140}); };
    w.frame();
    EXPECT_EQ(w.rt_of(w.label).rect().size(), (Vec2{310, 130}));
    EXPECT_EQ(w.pass->runs(), 2u) << "one pass a frame";
  }
}

}  // namespace
}  // namespace tf
