/*
 * Resolves a screen pixel to an object. world_object_under() asks physics first, so a pixel
 * without a collider needs no interface query.
 */
#include "engine/input/pointer_hit.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"

namespace tf {

Object* interface_under(Runtime& rt, Vec2 screen_pixel) {
  const InterfaceHitTest* ui = rt.service<InterfaceHitTest>();
  return ui ? ui->interface_element_at(rt, screen_pixel) : nullptr;
}

Object* world_object_under(Runtime& rt, Vec2 screen_pixel) {
  Camera* cam = main_camera(rt);
  PhysicsSystem* physics = rt.service<PhysicsSystem>();
  if (!cam || !physics) return nullptr;
  Vec3 world = cam->screen_to_world({screen_pixel.x, screen_pixel.y, 0});
  Object* hit = physics->hit_test(world.xy());
  if (!hit) return nullptr;
  Object* element = interface_under(rt, screen_pixel);
  // Climbs from the element to the root. A picture below a hit tile reaches the tile and lets it
  // through; an unrelated element ends at null and covers it.
  for (Object* o = element; o; o = o->parent())
    if (o == hit) return hit;  // the element is part of the object hit
  return element ? nullptr : hit;
}

}  // namespace tf
