// engine/anim/clip_pose.h — the curves of one clip bound to one animated object, and the writing of
// their values at a clip time: local position, rotation (Euler degrees) and scale, a child's active
// flag, and component fields through the class registry (FieldInfo::load with a DataValue).
// Targets are held as handles: a target destroyed since binding is skipped, never touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/controller.h"
#include "engine/core/handle.h"

namespace tf {

class Object;
class Runtime;

/// "" when `root` (the animated object) has what the curve animates: the target object and, for a
/// field, a component of the field's class on it; else what is missing.
std::string curve_target_problem(const AnimCurve& curve, const Object& root);

/// The values of a curve at clip time `t` seconds: the numbers of a numeric curve (interpolated
/// linearly between keys unless stepped), held at the first and last keys outside them.
std::vector<float> sample_numbers(const AnimCurve& curve, double t);
/// The index of the key in force at clip time `t` for a stepped curve (the last key at or before t).
size_t stepped_key(const AnimCurve& curve, double t);

class ClipPose {
 public:
  /// Resolves every curve of `clip` on `root`. Curves whose target is missing stay unbound; their
  /// messages are appended to `missing` when given. `clip` must outlive the binding.
  void bind(const AnimClip& clip, Object& root, std::vector<std::string>* missing);
  /// Drops the binding (nothing is written until the next bind).
  void clear();
  const AnimClip* clip() const { return clip_; }
  /// Writes every bound curve's value at clip time `t` seconds. A value that a field refuses is
  /// skipped; its message is appended to `failures` the first time for each curve.
  void apply(double t, Runtime& rt, std::vector<std::string>& failures);

 private:
  struct Binding {
    ObjectRef object;         // empty: unbound
    uint32_t component = 0;   // field curves: the component's serial
    bool reported = false;    // a failed write has been logged
  };
  void apply_curve(const AnimCurve& c, Binding& b, double t, Runtime& rt, std::vector<std::string>& failures);

  const AnimClip* clip_ = nullptr;
  std::vector<Binding> bindings_;
};

}  // namespace tf
