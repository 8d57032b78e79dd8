// The user interface: canvas scaling and anchored rects on several screen shapes, clicks and their
// listeners (order, the element just clicked, what blocks or gates a click, scene loads from a
// listener), data bindings and their load errors, image fill, text sizes, layout groups, and UI
// objects that carry colliders; interface elements that cover the world from presses and hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/press_in.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/scene_library.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"
#include "scripted_platform.h"
#include "temp_assets.h"

namespace tf {
namespace {

using test::QuietAudio;
using test::ScriptedPlatform;

std::vector<std::string>* g_calls = nullptr;
void record(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

// A script that click bindings in scene data call.
class MenuScript : public Component {
 public:
  void Note(std::string what) { record("note " + what); }
  void Load(std::string scene) {
    record("load " + scene);
    runtime().load_scene(scene);
  }
  void Count(int n) { record("count " + std::to_string(n)); }
  static void describe(ClassBuilder<MenuScript>& c) {
    c.op("Note", &MenuScript::Note).op("Load", &MenuScript::Load).op("Count", &MenuScript::Count);
  }
};

class TapRecorder : public Component, public PointerHandler {
 public:
  void on_pointer_down(const PointerEvent&) override { record(object().name() + ".down"); }
  void on_pointer_tap(const PointerEvent&) override { record(object().name() + ".tap"); }
};

struct RectSpec {
  Vec2 anchor_min{0.5f, 0.5f}, anchor_max{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{}, size{100, 100};
};

// A 1920x1080 screen and a camera at (0, 0, -10) of size 5 (108 pixels per world unit).
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    register_render_classes();
    register_physics_classes();
    register_ui_classes();
    register_class<MenuScript>("MenuScript");
    register_class<TapRecorder>("TapRecorder");
    rt.set_scene_source(&library);
    render = &install_render(rt, assets.files());
    install_physics(rt);
    input = &install_input(rt, platform).input();
    events = &install_ui(rt);
    camera = rt.spawn("Camera");
    camera->set_local_position({0, 0, -10});
    camera->add_component<Camera>()->set_orthographic_size(5);
    rt.keep_across_loads(*camera);
    g_calls = &calls;
  }
  ~UiTest() override { g_calls = nullptr; }

  void frame(std::vector<InputEvent> events_now = {}) {
    platform.batches.push_back(std::move(events_now));
    rt.run_frame(1 / 60.f);
  }
  int screen_h() const { return rt.service<Screen>()->height(); }
  // Window pixel (top-left origin) of a screen pixel (bottom-left origin).
  Vec2 window(Vec2 screen) const { return {screen.x, float(screen_h()) - screen.y}; }
  Vec2 centre_of(Object* o) { return o->get_component<RectTransform>()->screen_rect().center(); }
  void tap(Vec2 press_at, Vec2 release_at) {
    frame({PointerPressed{-1, window(press_at)}});
    frame({PointerReleased{-1, window(release_at)}});
  }

  Canvas* make_canvas(Object* parent = nullptr) {
    Object* o = rt.spawn("Canvas", parent);
    return o->add_component<Canvas>();
  }
  Object* make_rect(const std::string& name, Object* parent, const RectSpec& s) {
    Object* o = rt.spawn(name, parent);
    auto* r = o->add_component<RectTransform>();
    r->set_anchor_min(s.anchor_min);
    r->set_anchor_max(s.anchor_max);
    r->set_pivot(s.pivot);
    r->set_anchored_position(s.position);
    r->set_size_delta(s.size);
    return o;
  }
  Button* make_button(const std::string& name, Object* parent, Vec2 at) {
    Object* o = make_rect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 100}});
    o->add_component<Image>();
    auto* b = o->add_component<Button>();
    b->add_listener([this, name] {
      Object* clicked = events->just_clicked();
      record(name + " 1 (just clicked: " + (clicked ? clicked->name() : "none") + ")");
    });
    b->add_listener([name] { record(name + " 2"); });
    return b;
  }
  void scene(const std::string& name, const std::string& objects) {
    assets.write("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
    library.clear_cache();
  }

  test::TempAssets assets;
  SceneLibrary library{assets.files()};
  ScriptedPlatform platform{1920, 1080};
  Runtime rt{5};
  RenderSystem* render = nullptr;
  Input* input = nullptr;
  EventSystem* events = nullptr;
  Object* camera = nullptr;
  std::vector<std::string> calls;
};

void expect_rect(const Rect& got, const Rect& want, const std::string& what, float tol = 0.05f) {
  EXPECT_NEAR(got.min.x, want.min.x, tol) << what << " min.x";
  EXPECT_NEAR(got.min.y, want.min.y, tol) << what << " min.y";
  EXPECT_NEAR(got.max.x, want.max.x, tol) << what << " max.x";
  EXPECT_NEAR(got.max.y, want.max.y, tol) << what << " max.y";
}

// ---- canvas scaling and anchors ----

TEST_F(UiTest, CanvasCoversTheViewAndRectsAnchorToTheEdgesOnEveryScreenShape) {
  Canvas* canvas = make_canvas();
  Object* co = &canvas->object();
  Object* top_right = make_rect("TopRight", co, {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}});
  Object* bottom_left = make_rect("BottomLeft", co, {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {150, 80}});
  Object* centre = make_rect("Centre", co, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120}});
  Object* stretch = make_rect("Stretch", co, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Object* label = make_rect("Label", centre, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  label->add_component<Text>()->set_text("Hi");
  label->get_component<Text>()->set_font_size(40);

  struct Case {
    const char* what;
    int w, h;
    float match;
  };
  const Case cases[] = {
      {"16:9", 1920, 1080, 0.5f},  {"4:3", 1024, 768, 0.5f},   {"19.5:9 phone", 2340, 1080, 0.5f},
      {"3:4 portrait", 1080, 1440, 0.5f}, {"4:3 matching width", 1024, 768, 0},  {"3:4 matching height", 1080, 1440, 1},
  };
  for (const Case& c : cases) {
    canvas->set_match(c.match);
    frame({ScreenResized{c.w, c.h}});
    float s = std::pow(c.w / 1920.f, 1 - c.match) * std::pow(c.h / 1080.f, c.match);
    std::string what = c.what;
    EXPECT_NEAR(canvas->scale_factor(), s, 1e-4f) << what;
    EXPECT_NEAR(canvas->size().x, c.w / s, 0.01f) << what;

    // The canvas lies just in front of the camera and covers exactly what it shows.
    Rect visible = camera->get_component<Camera>()->visible_world_rect();
    expect_rect(stretch->get_component<RectTransform>()->world_rect(), visible, what + " stretch (world)", 1e-3f);
    expect_rect(stretch->get_component<RectTransform>()->screen_rect(), {{0, 0}, {float(c.w), float(c.h)}},
                what + " stretch");
    EXPECT_GT(co->position().z, -10.f) << what;

    // Corner rects keep their canvas-unit margins and sizes, scaled to pixels.
    expect_rect(top_right->get_component<RectTransform>()->screen_rect(),
                {{c.w - 220 * s, c.h - 130 * s}, {c.w - 20 * s, c.h - 30 * s}}, what + " top right");
    expect_rect(bottom_left->get_component<RectTransform>()->screen_rect(), {{10 * s, 10 * s}, {160 * s, 90 * s}},
                what + " bottom left");
    // A centred rect stays centred and keeps its size in canvas units.
    auto* cr = centre->get_component<RectTransform>();
    EXPECT_EQ(cr->rect().size(), (Vec2{300, 120})) << what;
    expect_rect(cr->screen_rect(), {{c.w / 2.f - 150 * s, c.h / 2.f - 60 * s}, {c.w / 2.f + 150 * s, c.h / 2.f + 60 * s}},
                what + " centre");

    // The label's letters scale with the canvas; its box is its rect in window pixels.
    const DrawList& list = render->build_draw_list(rt);
    const DrawText* text = nullptr;
    for (const auto& item : list.items)
      if (item.kind == DrawItem::Kind::Text) text = &item.text;
    ASSERT_NE(text, nullptr) << what;
    EXPECT_NEAR(text->font_px, 40 * s, 1e-3f) << what;
    EXPECT_NEAR(text->box_min.x, c.w / 2.f - 150 * s, 0.05f) << what;
    EXPECT_NEAR(text->box_min.y, c.h / 2.f - 60 * s, 0.05f) << what;  // top edge, from the top
    EXPECT_NEAR(text->box_size.y, 120 * s, 0.05f) << what;
  }
}

TEST_F(UiTest, ACanvasUnderAMovedScaledParentStillCoversTheViewAndFollowsTheCamera) {
  Object* keeper = rt.spawn("Keeper");
  keeper->set_local_position({3, 2, 0});
  keeper->set_local_scale({2, 2, 2});
  keeper->set_local_euler({0, 0, 30});
  Canvas* canvas = make_canvas(keeper);
  Object* stretch = make_rect("Stretch", &canvas->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  camera->set_local_position({10, -4, -10});
  frame();
  expect_rect(stretch->get_component<RectTransform>()->world_rect(),
              camera->get_component<Camera>()->visible_world_rect(), "after the camera moved", 1e-3f);
}

TEST_F(UiTest, MovesMadeByScriptsAreKeptExactlyAndFollowTheAnchorsOnResize) {
  Canvas* canvas = make_canvas();
  Object* o = make_rect("Star", &canvas->object(), {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {50, 50}});
  auto* r = o->get_component<RectTransform>();
  frame();
  Vec3 placed = o->local_position();
  o->set_local_position({placed.x - 40, placed.y, 0});
  frame();
  EXPECT_EQ(o->local_position(), (Vec3{placed.x - 40, placed.y, 0}));
  EXPECT_EQ(r->anchored_position(), (Vec2{-140, -100}));

  // The move is kept against the anchor: after a resize the star is still 140 canvas units left
  // of the right edge.
  frame({ScreenResized{1024, 768}});
  float s = canvas->scale_factor();
  EXPECT_NEAR(r->screen_rect().center().x, 1024 - 140 * s, 0.05f);
  EXPECT_NEAR(r->screen_rect().center().y, 768 - 100 * s, 0.05f);

  // Scripts test for exactly the parent's origin: the layout never rewrites a set position with
  // rounding.
  o->set_local_position({0, 0, 0});
  frame();
  frame();
  EXPECT_EQ(o->local_position(), (Vec3{0, 0, 0}));
}

// ---- clicks ----

TEST_F(UiTest, AClickRunsItsListenersInOrderWithTheElementJustClickedSet) {
  Canvas* canvas = make_canvas();
  Button* a = make_button("A", &canvas->object(), {-400, 0});
  make_button("B", &canvas->object(), {400, 0});
  frame();
  tap(centre_of(&a->object()), centre_of(&a->object()) + Vec2{30, 10});  // slid a little, still on A
  EXPECT_EQ(calls, (std::vector<std::string>{"A 1 (just clicked: A)", "A 2"}));
  frame();
  EXPECT_EQ(events->just_clicked(), &a->object());  // still readable after the click
  EXPECT_EQ(events->current_selected(), &a->object());
  frame({PointerPressed{-1, window({5, 5})}});
  EXPECT_EQ(events->just_clicked(), nullptr);  // until the next press
  EXPECT_EQ(events->current_selected(), nullptr);
  frame({PointerReleased{-1, window({5, 5})}});
}

TEST_F(UiTest, ListenersBoundToAHandleAreSkippedOnceTheirTargetIsGone) {
  Canvas* canvas = make_canvas();
  Button* a = make_button("A", &canvas->object(), {0, 0});  // its own two listeners first
  Object* menu = rt.spawn("Menu");
  auto* script = menu->add_component<MenuScript>();
  auto* other = rt.spawn("Other")->add_component<MenuScript>();
  struct Counting : public Component {
    void Bump() { record("bump"); }
  };
  auto* counting = menu->add_component<Counting>();
  a->add_listener(counting->ref<Counting>(), &Counting::Bump);
  a->add_listener(script->ref<Component>(), "Note", std::string("menu"));
  a->add_listener(other->ref<Component>(), "Count", 7);
  frame();
  Vec2 at = centre_of(&a->object());
  tap(at, at);
  EXPECT_EQ(calls, (std::vector<std::string>{"A 1 (just clicked: A)", "A 2", "bump", "note menu", "count 7"}));

  // The menu object is destroyed; after the end of that frame its two listeners are skipped and
  // the rest still run, in order.
  menu->destroy();
  frame();
  calls.clear();
  tap(at, at);
  EXPECT_EQ(calls, (std::vector<std::string>{"A 1 (just clicked: A)", "A 2", "count 7"}));
  // The same for a click from code; a new object in the freed slot is not the old target.
  other->object().destroy();
  frame();
  rt.spawn("Newcomer")->add_component<MenuScript>();
  frame();
  calls.clear();
  EXPECT_TRUE(events->click(*a));
  EXPECT_EQ(calls, (std::vector<std::string>{"A 1 (just clicked: A)", "A 2"}));
}

TEST_F(UiTest, NoClickWhenReleasedElsewhereBlockedNotInteractableOrDisabled) {
  Canvas* canvas = make_canvas();
  Button* a = make_button("A", &canvas->object(), {-400, 0});
  Button* b = make_button("B", &canvas->object(), {400, 0});
  frame();
  Vec2 at_a = centre_of(&a->object()), at_b = centre_of(&b->object());

  struct Case {
    const char* what;
    std::function<void()> before_press, before_release;
    Vec2 release_at;
    bool clicks;
  };
  Object* cover = nullptr;
  Object* label = nullptr;
  const Case cases[] = {
      {"released over another button", nullptr, nullptr, at_b, false},
      {"released on empty space", nullptr, nullptr, {5, 5}, false},
      {"not interactable", [&] { a->set_interactable(false); }, nullptr, at_a, false},
      {"made not interactable while held", nullptr, [&] { a->set_interactable(false); }, at_a, false},
      {"button component disabled", [&] { a->set_enabled(false); }, nullptr, at_a, false},
      {"button object hidden while held", nullptr, [&] { a->object().set_active(false); }, at_a, false},
      {"covered by a panel drawn over it",
       [&] {
         cover = make_rect("Cover", &canvas->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
         cover->add_component<Image>()->set_color({0, 0, 0, 0});  // invisible, still blocks
       },
       nullptr, at_a, false},
      {"a panel that is not a raycast target lets it through",
       [&] {
         cover = make_rect("Cover", &canvas->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
         cover->add_component<Image>()->set_raycast_target(false);
       },
       nullptr, at_a, true},
      {"a label over the button lets it through",
       [&] {
         label = make_rect("Label", &a->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
         label->add_component<Text>()->set_text("Play");
       },
       nullptr, at_a, true},
      {"an image child of the button clicks its button",
       [&] {
         label = make_rect("Icon", &a->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
         label->add_component<Image>();
       },
       nullptr, at_a, true},
  };
  for (const Case& c : cases) {
    calls.clear();
    if (c.before_press) c.before_press();
    frame();
    frame({PointerPressed{-1, window(at_a)}});
    if (c.before_release) c.before_release();
    frame({PointerReleased{-1, window(c.release_at)}});
    EXPECT_EQ(!calls.empty(), c.clicks) << c.what;
    if (c.clicks) {
      EXPECT_EQ(calls.front(), "A 1 (just clicked: A)") << c.what;
    }
    // Back to the start for the next case.
    a->set_interactable(true);
    a->set_enabled(true);
    a->object().set_active(true);
    for (Object** extra : {&cover, &label})
      if (*extra) {
        (*extra)->destroy();
        *extra = nullptr;
      }
  }
  // A second finger taking over cancels the press on the button.
  calls.clear();
  frame({PointerPressed{1, window(at_a)}});
  frame({PointerPressed{2, window({5, 5})}});
  frame({PointerReleased{1, window(at_a)}});
  frame({PointerReleased{2, window({5, 5})}});
  EXPECT_TRUE(calls.empty());
}

TEST_F(UiTest, DataBindingsRunFirstAndASceneLoadWaitsForEveryListener) {
  scene("Menu", R"({"name": "Scripts", "components": [{"type": "MenuScript"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "PlayBtn", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": "Scripts", "component": "MenuScript", "op": "Load", "arg": "Next"},
          {"target": "Scripts", "component": "MenuScript", "op": "Note", "arg": "after the load request"},
          {"target": "Scripts", "component": "MenuScript", "op": "Count", "arg": 3}]}]}]})");
  scene("Next", R"({"name": "Other"})");
  ASSERT_EQ(rt.load_scene_now("Menu"), std::nullopt);
  Object* btn = rt.find("PlayBtn");
  ASSERT_NE(btn, nullptr);
  btn->get_component<Button>()->add_listener([this] {
    record(std::string("code, scene still ") + rt.scene_name() + ", just clicked " + events->just_clicked()->name());
  });
  frame();
  Vec2 at = centre_of(btn);
  frame({PointerPressed{-1, window(at)}});
  frame({PointerReleased{-1, window(at)}});
  EXPECT_EQ(calls, (std::vector<std::string>{"load Next", "note after the load request", "count 3",
                                             "code, scene still Menu, just clicked PlayBtn"}));
  EXPECT_EQ(rt.scene_name(), "Next");
  EXPECT_EQ(rt.find("PlayBtn"), nullptr);
}

TEST_F(UiTest, ABadClickBindingStopsTheLoadWithItsMessage) {
  struct Case {
    const char* binding;
    const char* message;
  };
  const Case cases[] = {
      {R"({"target": "Nobody", "component": "MenuScript", "op": "Note"})", "Button.onClick: item 0: no object Nobody"},
      {R"({"target": "Scripts", "component": "Missing", "op": "Note"})", "unknown component Missing"},
      {R"({"target": "Canvas", "component": "MenuScript", "op": "Note"})", "object Canvas has no MenuScript"},
      {R"({"target": "Scripts", "component": "MenuScript", "op": "Fly"})", "MenuScript has no operation Fly"},
      {R"({"target": "Scripts", "component": "MenuScript"})", "op: expected a text"},
      {R"({"target": "Scripts", "component": "MenuScript", "op": "Note", "when": 1})", "unknown key \"when\""},
      {R"({"target": "Scripts", "component": "MenuScript", "op": "Note", "arg": [1]})", "arg: expected"},
      {R"({"target": "Scripts", "component": "MenuScript", "op": "Note", "arg": 3000000000})",
       "Button.onClick: item 0: arg: number 3000000000 out of range"},
      {R"({"target": "Scripts", "component": "MenuScript", "op": "Note", "arg": 1e39})",
       "Button.onClick: item 0: arg: number 1e+39 out of range"},
  };
  scene("Good", R"({"name": "Kept"})");
  ASSERT_EQ(rt.load_scene_now("Good"), std::nullopt);
  for (const Case& c : cases) {
    scene("Bad", std::string(R"({"name": "Scripts", "components": [{"type": "MenuScript"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [)") +
                     c.binding + "]}]}]}");
    auto err = rt.load_scene_now("Bad");
    ASSERT_TRUE(err.has_value()) << c.binding;
    EXPECT_NE(err->find("scenes/Bad.json: Canvas/Btn: "), std::string::npos) << *err;
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_NE(rt.find("Kept"), nullptr) << "the current scene stays";
  }
}

// ---- images ----

TEST_F(UiTest, FillAmountClampsReadsBackExactlyAndCutsOnlyWhenHorizontal) {
  Canvas* canvas = make_canvas();
  Object* bar = make_rect("Bar", &canvas->object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
  Image* img = bar->add_component<Image>();
  struct Case {
    float set, read;
  };
  const Case cases[] = {{0.25f, 0.25f}, {1 / 3.f, 1 / 3.f}, {1, 1}, {1.5f, 1}, {-0.2f, 0}, {NAN, 0}, {5 / 6.f, 5 / 6.f}};
  for (const Case& c : cases) {
    img->set_fill_amount(c.set);
    EXPECT_EQ(img->fill_amount(), c.read) << c.set;
  }

  auto quad_width = [&]() -> float {
    const DrawList& list = render->build_draw_list(rt);
    for (const auto& item : list.items)
      if (item.kind == DrawItem::Kind::Quad) return item.quad.corners[1].x - item.quad.corners[0].x;
    return 0;
  };
  frame();
  img->set_fill_amount(0.5f);
  EXPECT_NEAR(quad_width(), 400, 0.01f);  // no cut unless asked for
  img->set_fill_horizontal(true);
  EXPECT_NEAR(quad_width(), 200, 0.01f);
  img->set_fill_amount(0);
  EXPECT_EQ(quad_width(), 0);
  img->set_enabled(false);
  img->set_fill_amount(1);
  EXPECT_EQ(quad_width(), 0);  // a disabled image is not drawn

  scene("Bars", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Over", "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 2}]},
    {"name": "Part", "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 0.75}]}]})");
  ASSERT_EQ(rt.load_scene_now("Bars"), std::nullopt);
  EXPECT_EQ(rt.find("Over")->get_component<Image>()->fill_amount(), 1);
  EXPECT_EQ(rt.find("Part")->get_component<Image>()->fill_amount(), 0.75f);
  EXPECT_TRUE(rt.find("Part")->get_component<Image>()->raycast_target());
}

// ---- layout groups ----

TEST_F(UiTest, LayoutGroupsPlaceTheirActiveChildren) {
  Canvas* canvas = make_canvas();
  // Each group is 600 x 400 with its pivot in the middle: its rect spans [-300, 300] x [-200, 200].
  auto group = [&](const char* name) {
    return make_rect(name, &canvas->object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
  };
  auto child = [&](Object* parent, const std::string& name, Vec2 size) {
    return make_rect(name, parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
  };
  Object* row = group("Row");
  auto* h = row->add_component<HorizontalLayoutGroup>();
  h->set_spacing(10);
  h->set_padding({20, 0, 30, 0});
  Object* r1 = child(row, "R1", {100, 50});
  Object* hidden = child(row, "Hidden", {70, 70});
  Object* r2 = child(row, "R2", {50, 80});
  hidden->set_active(false);

  Object* column = group("Column");
  auto* v = column->add_component<VerticalLayoutGroup>();
  v->set_spacing(5);
  v->set_child_alignment(ChildAlignment::MiddleCenter);
  Object* c1 = child(column, "C1", {100, 50});
  Object* c2 = child(column, "C2", {60, 40});

  Object* grid = group("Grid");
  auto* g = grid->add_component<GridLayoutGroup>();
  g->set_cell_size({100, 100});
  g->set_spacing({10, 20});
  g->set_constraint_count(2);
  g->set_child_alignment(ChildAlignment::LowerRight);
  Object* g1 = child(grid, "G1", {1, 1});
  Object* g2 = child(grid, "G2", {1, 1});
  Object* caption = child(grid, "Caption", {200, 40});
  caption->get_component<RectTransform>()->set_anchored_position({0, 170});
  caption->add_component<IgnoreLayout>();
  Object* g3 = child(grid, "G3", {1, 1});

  frame();
  struct Want {
    Object* o;
    Vec2 centre;  // local position in the group's space (pivot = centre)
    Vec2 size;
  };
  const Want wants[] = {
      // Row, upper left: from x = -300 + 20, top at 200 - 30; the hidden child takes no slot.
      {r1, {-230, 145}, {100, 50}},
      {r2, {-145, 130}, {50, 80}},
      // Column, middle centre: a 95-high block centred; each child centred across.
      {c1, {0, 22.5f}, {100, 50}},
      {c2, {0, -27.5f}, {60, 40}},
      // Grid, lower right: 2 columns x 2 rows = 210 x 220 in the bottom-right corner, rows from the top.
      {g1, {140, -30}, {100, 100}},
      {g2, {250, -30}, {100, 100}},
      {g3, {140, -150}, {100, 100}},
      // A child marked IgnoreLayout takes no slot and stays where its rect puts it.
      {caption, {0, 170}, {200, 40}},
  };
  for (const Want& w : wants) {
    EXPECT_NEAR(w.o->local_position().x, w.centre.x, 1e-3f) << w.o->name();
    EXPECT_NEAR(w.o->local_position().y, w.centre.y, 1e-3f) << w.o->name();
    EXPECT_EQ(w.o->get_component<RectTransform>()->rect().size(), w.size) << w.o->name();
  }
  // Showing a child gives it its slot and moves the ones after it.
  hidden->set_active(true);
  frame();
  EXPECT_NEAR(hidden->local_position().x, -135, 1e-3f);
  EXPECT_NEAR(r2->local_position().x, -65, 1e-3f);
}

TEST_F(UiTest, ChildrenAddedPlacedOrDestroyedAfterTheCanvasesPassAreSpreadBeforeTheFrameIsDrawn) {
  // A script later in scene order than the canvas changes the row in its late update, after the
  // canvas laid itself out: the picture of that same frame already shows the row closed up.
  class RowChanger : public Component {
   public:
    ObjectRef row, gone;
    bool done = false;
    void late_update() override {
      if (done) return;
      done = true;
      if (Object* g = gone.get()) g->destroy();
      Object* added = runtime().spawn("Added", row.get());
      auto* r = added->add_component<RectTransform>();
      r->set_size_delta({100, 100});
      added->add_component<Image>();
      added->set_position(row.get()->position() + Vec3{0.3f, 0.2f, 0});  // placed by the script: the slot still wins
    }
  };
  Canvas* canvas = make_canvas();
  Object* row = make_rect("Row", &canvas->object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200}});
  row->add_component<HorizontalLayoutGroup>()->set_child_alignment(ChildAlignment::MiddleCenter);
  Object* first = make_rect("First", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  Object* second = make_rect("Second", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  frame();
  EXPECT_NEAR(first->local_position().x, -50, 1e-3f);
  EXPECT_NEAR(second->local_position().x, 50, 1e-3f);
  auto* changer = rt.spawn("Changer")->add_component<RowChanger>();
  changer->row = row->ref();
  changer->gone = first->ref();
  frame();
  ASSERT_EQ(render->last_built_frame(), rt.frame_count()) << "this frame was drawn";
  Object* added = row->find_child("Added");
  ASSERT_NE(added, nullptr);
  EXPECT_NEAR(second->local_position().x, -50, 1e-3f) << "the one left moved up";
  EXPECT_NEAR(added->local_position().x, 50, 1e-3f) << "the new one has its slot";
}

// ---- colliders on UI objects ----

TEST_F(UiTest, AColliderOnAUiObjectIsTappableInCanvasUnits) {
  Canvas* canvas = make_canvas();
  Object* tile = make_rect("Tile", &canvas->object(), {{1, 0}, {1, 0}, {1, 0}, {-50, 50}, {200, 200}});
  tile->add_component<BoxCollider2D>()->size = {200, 200};
  tile->get_component<BoxCollider2D>()->offset = {-100, 100};  // the pivot is the rect's bottom-right corner
  tile->add_component<TapRecorder>();
  frame({ScreenResized{1024, 768}});
  Rect r = tile->get_component<RectTransform>()->screen_rect();
  tap(r.center(), r.center());
  tap({r.min.x - 5, r.center().y}, {r.min.x - 5, r.center().y});  // just outside: nothing
  EXPECT_EQ(calls, (std::vector<std::string>{"Tile.down", "Tile.tap"}));
}

// ---- the interface covers the world ----

TEST_F(UiTest, AVeilThatTakesThePointerCoversTheWorldForHandlersAndScripts) {
  // A 2x2 world box at the origin (screen centre) and a full-screen veil over it.
  Object* box = rt.spawn("Box");
  box->add_component<BoxCollider2D>()->size = {2, 2};
  box->add_component<TapRecorder>();
  Canvas* canvas = make_canvas();
  Object* veil = make_rect("Veil", &canvas->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  Image* image = veil->add_component<Image>();
  const Vec2 centre{960, 540};
  struct Case {
    const char* what;
    std::function<void()> set;
    bool covered;
  };
  const Case cases[] = {
      {"a veil that takes the pointer", [] {}, true},
      {"a see-through veil", [&] { image->set_raycast_target(false); }, false},
      {"a hidden veil", [&] { veil->set_active(false); }, false},
      {"a disabled veil image", [&] { image->set_enabled(false); }, false},
  };
  for (const Case& c : cases) {
    image->set_raycast_target(true);
    image->set_enabled(true);
    veil->set_active(true);
    c.set();
    calls.clear();
    tap(centre, centre);
    frame();
    SCOPED_TRACE(c.what);
    const std::vector<std::string> heard = {"Box.down", "Box.tap"};
    EXPECT_EQ(calls, c.covered ? std::vector<std::string>() : heard);
    EXPECT_EQ(world_object_under(rt, centre), c.covered ? nullptr : box);
    EXPECT_EQ(interface_under(rt, centre), c.covered ? veil : nullptr);
  }
  // Off the veil's rect (a smaller veil), the world is reachable again.
  veil->get_component<RectTransform>()->set_anchor_max({0.25f, 0.25f});
  frame();
  EXPECT_EQ(world_object_under(rt, centre), box);
}

TEST_F(UiTest, AVeilShownDuringAPressStopsTheTapButNotTheRelease) {
  Object* box = rt.spawn("Box");
  box->add_component<BoxCollider2D>()->size = {2, 2};
  box->add_component<TapRecorder>();
  class UpRecorder : public Component, public PointerHandler {
    void on_pointer_up(const PointerEvent&) override { record(object().name() + ".up"); }
  };
  box->add_component<UpRecorder>();
  Canvas* canvas = make_canvas();
  Object* veil = make_rect("Veil", &canvas->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  veil->add_component<Image>();
  veil->set_active(false);
  frame({PointerPressed{-1, window({960, 540})}});
  veil->set_active(true);
  frame({PointerReleased{-1, window({960, 540})}});
  EXPECT_EQ(calls, (std::vector<std::string>{"Box.down", "Box.up"}));
}

TEST_F(UiTest, AnElementOnTheObjectItselfDoesNotCoverItButOneDrawnOverItDoes) {
  // A touchable tile with its own picture (as a game's draggable card is made), and a panel that
  // is drawn over it once it is moved after the tile in scene order.
  Canvas* canvas = make_canvas();
  Object* tile = make_rect("Tile", &canvas->object(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200}});
  tile->add_component<Image>();
  tile->add_component<BoxCollider2D>()->size = {200, 200};
  tile->add_component<TapRecorder>();
  Object* face = make_rect("Face", tile, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  face->add_component<Image>();  // a child's picture is part of the tile too
  frame();
  Vec2 at = centre_of(tile);
  EXPECT_EQ(world_object_under(rt, at), tile);
  tap(at, at);
  EXPECT_EQ(calls, (std::vector<std::string>{"Tile.down", "Tile.tap"}));

  Object* panel = make_rect("Panel", &canvas->object(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
  panel->add_component<Image>();
  frame();
  EXPECT_EQ(world_object_under(rt, at), nullptr);
  EXPECT_EQ(interface_under(rt, at), panel);
}

// A held look over a scale that something else drives: whatever writes the scale while the press
// is on (all of it, only the width, nothing), the object shows that scale pressed in, never a press
// of a press, and gets it back whole when let go.
TEST(PressInTest, PressesInWhatOthersWriteChannelByChannelAndGivesItBack) {
  struct Case {
    const char* what;
    Vec3 (*written)(int frame);  // what an animator writes before the press each frame; none: (0, 0, 0)
    Vec3 rest;                   // the scale to be pressed in and given back
  };
  const Case cases[] = {
      {"nothing else writes", [](int) { return Vec3{}; }, {2, 3, 1}},
      {"an animator writes the whole scale", [](int) { return Vec3{1.5f, 1.5f, 1}; }, {1.5f, 1.5f, 1}},
      {"an animator writes only the width", [](int frame) { return Vec3{1 + frame * 0.01f, 0, 0}; }, {1.2f, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Object* o = rt.spawn("Held");
    o->set_local_scale({2, 3, 1});
    PressIn press;
    for (int frame = 0; frame <= 20; ++frame) {
      Vec3 w = c.written(frame), now = o->local_scale();
      if (w.x != 0) now.x = w.x;
      if (w.y != 0) now = {now.x, w.y, w.z};
      o->set_local_scale(now);
      press.apply(*o, true, 0.9f);
    }
    EXPECT_NEAR(o->local_scale().x, c.rest.x * 0.9f, 1e-5f);
    EXPECT_NEAR(o->local_scale().y, c.rest.y * 0.9f, 1e-5f);
    press.apply(*o, false, 0.9f);
    EXPECT_NEAR(o->local_scale().x, c.rest.x, 1e-5f);
    EXPECT_NEAR(o->local_scale().y, c.rest.y, 1e-5f);
  }
}

}  // namespace
}  // namespace tf
