/*
 * Turns a live object into plain answers for a caller outside the scene: screen positions, the
 * receiver of a press, component state as JSON, a sprite name. The positions build on each other:
 * object_screen_centre takes the middle of object_touch_area, which projects world points through
 * world_to_screen. Nothing is kept here between calls, so an answer describes the moment it was
 * asked for.
 */
#include "app/object_probe.h"

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_hit.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace tf {

std::optional<Vec2> world_to_screen(Runtime& rt, Vec3 world) {
  Camera* cam = main_camera(rt);
  if (!cam) return std::nullopt;
  Vec3 s = cam->world_to_screen(world);
  // Depth is dropped and the screen's edges are not checked here, so a result does not prove that
  // the point is in view.
  return Vec2{s.x, s.y};
}

namespace {
// The screen rectangle around world points at the object's depth, or nothing without a camera.
std::optional<Rect> screen_rect_around(const Object& object, const Vec2* world, int n) {
  // Room for four points: n must be 1 to 4, as the callers' 4 box corners and 2 bounds corners
  // are.
  Vec2 screen[4];
  for (int i = 0; i < n; ++i) {
    auto s = world_to_screen(object.runtime(), {world[i].x, world[i].y, object.position().z});
    if (!s) return std::nullopt;
    screen[i] = *s;
  }
  return Rect::around(screen, n);
}
}  // namespace

std::optional<Rect> object_touch_area(const Object& object) {
  for (auto* box : object.get_components<BoxCollider2D>()) {
    if (!box->enabled()) continue;  // a disabled collider takes no touch
    auto c = box->world_corners();
    // The first enabled box decides: without a camera the answer is nothing, with no fall back to
    // the UI rect or sprite.
    return screen_rect_around(object, c.data(), 4);
  }
  if (auto* rect = object.get_component<RectTransform>()) return rect->screen_rect();
  if (auto* sr = object.get_component<SpriteRenderer>()) {
    Rect b = sr->world_bounds();
    Vec2 corners[2] = {b.min, b.max};
    return screen_rect_around(object, corners, 2);
  }
  return std::nullopt;
}

std::optional<Vec2> object_screen_centre(const Object& object) {
  auto area = object_touch_area(object);
  if (!area) return std::nullopt;
  return area->center();
}

Object* object_a_press_reaches(Runtime& rt, Vec2 screen_pixel) {
  // world_object_under already leaves out a collider that an interface element covers.
  if (Object* world = world_object_under(rt, screen_pixel)) return world;
  Object* element = interface_under(rt, screen_pixel);
  // Starts at the element itself and climbs, so the nearest button wins; a null element skips the
  // loop and is returned as null.
  for (Object* o = element; o; o = o->parent())
    if (o->get_component<Button>()) return o;  // the button takes the press of its pictures
  return element;
}

std::optional<nlohmann::ordered_json> live_value(const Component& component, const std::string& name) {
  using Json = nlohmann::ordered_json;
  if (const auto* source = dynamic_cast<const AudioSource*>(&component)) {
    if (name == "playing") return Json(source->is_playing());
    return std::nullopt;
  }
  const auto* animator = dynamic_cast<const Animator*>(&component);
  if (!animator) return std::nullopt;
  // The fixed names are tested before the parameters, so a parameter called "state" can be read
  // only through "parameters".
  if (name == "state") return Json(animator->current_state());
  if (name == "normalizedTime") return Json(animator->normalized_time());
  const AnimController* controller = animator->controller();
  if (!controller) return std::nullopt;
  auto value_of = [&](const AnimParameter& p) -> Json {
    switch (p.kind) {
      case ParamKind::Trigger: return Json(animator->get_trigger(p.name));
      case ParamKind::Bool: return Json(animator->get_bool(p.name));
      case ParamKind::Int: return Json(animator->get_int(p.name));
    }
    // A kind outside the three gives JSON null, which still counts as a value, unlike the nullopt
    // for an unknown name.
    return Json();
  };
  if (name == "parameters") {
    Json all = Json::object();
    for (const AnimParameter& p : controller->parameters) all[p.name] = value_of(p);
    return all;
  }
  for (const AnimParameter& p : controller->parameters)
    if (p.name == name) return value_of(p);
  return std::nullopt;
}

std::string object_sprite_name(const Object& object) {
  // An Image without a sprite answers "" at once; the sprite renderer is not asked.
  if (auto* img = object.get_component<Image>()) return img->sprite() ? img->sprite()->name : "";
  if (auto* sr = object.get_component<SpriteRenderer>()) return sr->sprite() ? sr->sprite()->name : "";
  return "";
}

}  // namespace tf
