// engine/anim/controller.h — an animation controller as loaded from `animations/<name>.json`:
// parameters, states, transitions and clips (curves and events). Immutable once loaded and shared
// by every Animator that uses it. The file format is in docs/animation.md; the loader is
// controller_loader.h. Times are seconds of clip time; names are compared exactly.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_class.h"
#include "engine/data/data_value.h"

namespace tf {

enum class ParamKind { Trigger, Bool, Int };

struct AnimParameter {
  std::string name;
  ParamKind kind = ParamKind::Trigger;
  int default_value = 0;  // bools and triggers: 0 or 1
};

enum class CompareOp { TriggerSet, Is, Equals, NotEqual, Greater, Less };

/// One test on a parameter; a transition needs all of its conditions.
struct AnimCondition {
  int parameter = 0;  // index into AnimController::parameters
  CompareOp op = CompareOp::TriggerSet;
  int value = 0;  // Is: 0 or 1; the int comparisons: the right-hand side
};

struct AnimTransition {
  static constexpr int kAny = -1;
  int from = kAny;  // state index, or kAny
  int to = 0;
  std::vector<AnimCondition> conditions;
  /// Fraction of the source state's clip that must have played (may exceed 1: several passes).
  std::optional<double> exit_time;
  /// An "Any" transition also fires while its target is the current state (starting it over).
  bool restart = false;
};

struct AnimState {
  std::string name;
  int clip = -1;  // index into AnimController::clips, -1: a state without a clip (time still runs)
  double speed = 1;
  bool loop = false;  // the state's own flag, or its clip's when the state gives none
};

enum class CurveProperty { Position, Rotation, Scale, Active, Field };

struct AnimKey {
  double time = 0;
  std::vector<float> numbers;  // interpolated curves
  /// Stepped curves: the value as the data wrote it, kept whole for the field's own reader (null
  /// for a key of an interpolated curve).
  DataValue value;
};

/// What one curve animates on the animated object or on one of its descendants.
struct AnimCurve {
  std::string target;  // "" = the animated object itself, else a child path ("Wing/Left")
  CurveProperty property = CurveProperty::Position;
  const ComponentClass* component_class = nullptr;  // Field: the class (registry entries are stable)
  std::string field;                                // Field: the field name
  /// Position/Rotation/Scale: which of x, y, z the key numbers write, one index per number.
  /// Field: empty = the whole value; one index = that channel of a vector or colour (x y z / r g b a).
  std::vector<int> channels;
  bool stepped = false;
  std::vector<AnimKey> keys;  // at least one, in time order
  std::string label;          // "Wing/Left SpriteRenderer.color", for messages
};

struct AnimEvent {
  double time = 0;
  std::string call;  // the operation name
  OpArg arg;
};

struct AnimClip {
  std::string name;
  double length = 0;
  bool loop = false;
  std::vector<AnimCurve> curves;
  std::vector<AnimEvent> events;  // in time order (ties keep file order)
};

struct AnimController {
  std::string file;  // "animations/title_text.json"
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  int entry = 0;
  std::vector<AnimTransition> transitions;  // file order; "Any" ones are tried first
  std::vector<AnimClip> clips;

  /// Index of the state with this name, or -1.
  int state_index(std::string_view name) const;
  /// Index of the parameter with this name, or -1.
  int parameter_index(std::string_view name) const;
  /// The state's clip, or nullptr for a state without a clip.
  const AnimClip* clip_of(int state) const;
};

}  // namespace tf
