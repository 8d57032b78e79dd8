// engine/physics/internal/slide_sweep.h — internal to engine_physics: what a body's boxes pass on a slide
// (Rigidbody2D::slide_to), found by casting each box along each stretch of the way.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/internal/contact_tracker.h"

namespace tf {

/// The pairs of `body`'s fixtures with the fixtures of other bodies that they touch on the way
/// along `path` (body positions in world units, at the body's angle now), each pair once, in the
/// order first touched; `slid` is set on each. Pairs of two colliders without bodies are left out
/// as everywhere. The other fixtures are taken where they are now.
std::vector<ContactEntry> sweep_slide(b2World& world, b2Body& body, const std::vector<Vec2>& path);

}  // namespace tf
