// The hit test: colliders under a point, topmost first (the order is documented in
// physics_system.h).
#include <algorithm>
#include <optional>

#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/render/sorting.h"

namespace tf {
namespace {

struct Hit {
  Object* object;
  std::optional<SortKey> key;
  float centre_distance;  // squared, world units: from the point to the nearest centre of its boxes there
  size_t scene_index;
};

bool above(const Hit& a, const Hit& b) {
  if (a.key.has_value() != b.key.has_value()) return a.key.has_value();
  if (a.key) {
    if (a.key->layer != b.key->layer) return a.key->layer > b.key->layer;
    if (a.key->order != b.key->order) return a.key->order > b.key->order;
    if (a.key->depth != b.key->depth) return a.key->depth < b.key->depth;
  }
  // Touch areas drawn at the same height that overlap share the ground between them: the nearer
  // centre takes the press.
  if (a.centre_distance != b.centre_distance) return a.centre_distance < b.centre_distance;
  return a.scene_index > b.scene_index;
}

// The squared distance from `point` to the centre of the nearest of the object's boxes that
// contain it; nothing when none does.
std::optional<float> under(const Object& o, Vec2 point) {
  std::optional<float> nearest;
  for (const auto& c : o.components())
    if (auto* box = dynamic_cast<const BoxCollider2D*>(c.get()); box && box->taking_part() && box->contains(point)) {
      auto corners = box->world_corners();
      Vec2 d = (corners[0] + corners[2]) * 0.5f - point;
      float distance = d.x * d.x + d.y * d.y;
      if (!nearest || distance < *nearest) nearest = distance;
    }
  return nearest;
}

}  // namespace

std::vector<Object*> PhysicsSystem::hit_test_all(Vec2 world) const {
  std::vector<Hit> hits;
  std::vector<Object*> order = rt_.scene_order(true);
  for (size_t i = 0; i < order.size(); ++i)
    if (auto distance = under(*order[i], world)) hits.push_back({order[i], sort_key_of(*order[i]), *distance, i});
  std::sort(hits.begin(), hits.end(), above);
  std::vector<Object*> out;
  out.reserve(hits.size());
  for (const Hit& h : hits) out.push_back(h.object);
  return out;
}

Object* PhysicsSystem::hit_test(Vec2 world) const {
  std::vector<Object*> all = hit_test_all(world);
  return all.empty() ? nullptr : all.front();
}

}  // namespace tf
