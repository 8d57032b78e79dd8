// engine/render/sorting.h — the order in which things are drawn, which is also what "topmost"
// means for hit testing: the highest sorting layer, then the highest order, then the nearest to
// the camera, then the last in scene order.
#pragma once

#include <optional>

namespace tf {

class Object;
class Component;
class Drawable;

struct SortKey {
  int layer = 0;
  int order = 0;
  /// World units from the main camera's plane along its view (+z); larger is farther.
  float depth = 0;
};

/// True when `a` draws before (under) `b`: lower layer, else lower order, else farther. Depths are
/// compared to a ten-thousandth of a world unit, so float noise never reorders things at one
/// depth. Keys that compare equal either way keep scene order (the later one draws on top).
bool drawn_before(const SortKey& a, const SortKey& b);
/// The depth as drawn_before compares it, in whole steps of that ten-thousandth: who sorts many
/// keys works it out once for each.
double depth_steps(float depth);

/// The key of the object's first active, enabled Drawable (hidden ones included: a hidden sprite
/// keeps its place), or nothing when it has none. Depth is measured from the main camera (from
/// z = 0 without one).
std::optional<SortKey> sort_key_of(const Object& object);

/// The key of one drawable component, its depth measured from a camera plane at `camera_z`.
SortKey sort_key_of(const Drawable& drawable, const Component& component, float camera_z);

}  // namespace tf
