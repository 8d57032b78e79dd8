#include "app/object_probe.h"

#include "engine/core/runtime.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace tf {

std::optional<Vec2> world_to_screen(Runtime& rt, Vec3 world) {
  Camera* cam = main_camera(rt);
  if (!cam) return std::nullopt;
  Vec3 s = cam->world_to_screen(world);
  return Vec2{s.x, s.y};
}

std::optional<Vec2> object_screen_centre(const Object& object) {
  if (auto* rect = object.get_component<RectTransform>()) return rect->screen_rect().center();
  Runtime& rt = object.runtime();
  if (auto* box = object.get_component<BoxCollider2D>()) {
    auto c = box->world_corners();
    Vec2 mid = (c[0] + c[2]) * 0.5f;
    return world_to_screen(rt, {mid.x, mid.y, object.position().z});
  }
  if (auto* sr = object.get_component<SpriteRenderer>()) {
    Vec2 mid = sr->world_bounds().center();
    return world_to_screen(rt, {mid.x, mid.y, object.position().z});
  }
  return std::nullopt;
}

std::string object_sprite_name(const Object& object) {
  if (auto* img = object.get_component<Image>()) return img->sprite() ? img->sprite()->name : "";
  if (auto* sr = object.get_component<SpriteRenderer>()) return sr->sprite() ? sr->sprite()->name : "";
  return "";
}

}  // namespace tf
