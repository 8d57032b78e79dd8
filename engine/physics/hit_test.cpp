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

// The squared distance from `point` to the centre of the box when the box takes part and
// contains it; nothing otherwise.
std::optional<float> under(const BoxCollider2D& box, Vec2 point) {
  if (!box.taking_part() || !box.contains(point)) return std::nullopt;
  auto corners = box.world_corners();
  Vec2 d = (corners[0] + corners[2]) * 0.5f - point;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

std::vector<Object*> PhysicsSystem::hit_test_all(Vec2 world) const {
  std::vector<Hit> hits;
  const auto index = rt_.scene_index();
  // The boxes come object by object in scene order; an object counts once, at its nearest box.
  for (const auto& entry : index->all<BoxCollider2D>()) {
    auto distance = under(*entry.as, world);
    if (!distance) continue;
    if (!hits.empty() && hits.back().scene_index == entry.order) {
      hits.back().centre_distance = std::min(hits.back().centre_distance, *distance);
      continue;
    }
    Object* o = index->objects()[entry.order];
    hits.push_back({o, std::nullopt, *distance, entry.order});
  }
  for (Hit& h : hits) h.key = sort_key_of(*h.object);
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
