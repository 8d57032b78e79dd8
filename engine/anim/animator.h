// engine/anim/animator.h — the Animator component: plays one controller on its object.
//
// Scene data: {"type": "Animator", "controller": "animations/title_text", "enabledOnStart": true}.
// One Animator per object. It keeps named trigger, bool and int parameters, is in one state at a
// time and advances in the frame's Animation step (AnimationSystem), in scene order, by the frame
// time × the state's speed. Each advance:
//   1. a freshly entered state first fires its events at time 0;
//   2. transitions are tried, "Any" ones first, then those of the current state, each list in file
//      order; the first whose conditions all hold (and whose exit time is reached) is taken, the
//      triggers it tested are reset, and its target starts at time 0 — instantly, no blending;
//   3. the time moves on, firing every event in (previous time, new time] in time order, also
//      several per frame and once per pass of a looping clip; the step stops at an exit time that
//      falls inside it, so that the next state gets the rest of the frame;
//   4. the current clip's values at the new time are written to the object and its children.
// A non-looping clip holds its last frame; an event at its very end fires once per play.
//
// Starting over: when the animator starts (its object is first shown and the component enabled),
// and again every time it is shown or enabled after having been hidden or disabled, it enters the
// entry state at time 0 and writes that pose at once, so the object never shows its scene pose
// first. After a hide or disable every parameter is back at its default. The first advance after
// a start (or after play()) shows time 0 — events at 0, transitions — and time runs from the next.
// A disabled animator does not advance and writes nothing.
//
// Events call the named operation (the class's operation table, Runtime::call) on every component
// of the animated object whose class has it, in component order. A callback may change
// parameters, play a state, hide or destroy the object:
//   - parameters changed: the other events at the same time fire, then transitions are tried at
//     that time (a trigger set by an event at 0.2 s leaves the state at 0.2 s, not at frame end);
//   - another state played: the old state's remaining events are dropped and the new state shows
//     its time 0 (events at 0, transitions) in this same advance;
//   - the object hidden or destroyed, or the animator disabled: the advance stops at once.
//
// Scene data is checked at load: an object carrying two Animators, a missing controller, a curve
// whose child or component is not on the object, or an event whose operation no component of the
// object offers, stops the scene load with one message. An Animator set up in code logs such a
// problem once and skips that curve.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip_pose.h"
#include "engine/anim/controller_library.h"
#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class Animator : public Component {
 public:
  /// Fields "controller" and "enabledOnStart"; operations "SetTrigger", "ResetTrigger", "Play"
  /// (text argument) for bindings in scene data; the load checks described above.
  static void describe(ClassBuilder<Animator>& c);

  // ---- controller ----
  /// Uses the controller at an asset path ("animations/door") from the runtime's ControllerLibrary;
  /// parameters go to their defaults and, when running, the entry state starts. Returns "" or the
  /// message (also logged); on failure the current controller stays.
  std::string set_controller(std::string_view path);
  /// Uses an already loaded controller (nullptr: none).
  void set_controller(std::shared_ptr<const AnimController> controller);
  /// The controller in use, or nullptr; valid while this animator uses it.
  const AnimController* controller() const { return bound_.get(); }

  // ---- parameters (an unknown name or a name of another kind is logged once and ignored) ----
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  /// True while the trigger is set and not yet consumed by a transition.
  bool get_trigger(std::string_view name) const;
  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  void set_int(std::string_view name, int value);
  int get_int(std::string_view name) const;

  // ---- states ----
  /// Enters the named state at time 0 and writes its first pose; its events at 0 fire in the next
  /// advance. False (and a log line) when there is no such state.
  bool play(std::string_view state);
  /// Enters the named state at `normalized_time` (clip lengths, as normalized_time() reads) and
  /// writes that pose; events up to that time do not fire. For resuming a state and for tests.
  bool play(std::string_view state, double normalized_time);
  /// The current state's name, or "" before the animator has a controller.
  const std::string& current_state() const;
  bool is_in_state(std::string_view state) const { return !current_state().empty() && current_state() == state; }
  /// Seconds played in the current state (× its speed), counting the passes of a looping clip.
  /// Bounded: once the time is a whole pass past the clip's end and every exit time of the state,
  /// whole passes (looping) or the time held at the end (not looping) are dropped, so a state
  /// played for days keeps its first minutes' precision; exit times reached stay reached.
  double state_time() const { return time_; }
  /// state_time / clip length: 0 at entry, 1 at the end of the first pass; grows after it within
  /// the bound above (a held non-looping clip reads ≥ 1). 0 for a state without a clip.
  float normalized_time() const;

  /// Enabled, on an object that is active in the hierarchy and not being destroyed, with a controller.
  bool running() const;
  /// The Animation step's work for this animator: `dt` seconds of frame time (see above).
  void advance(float dt);
  /// Seconds of frame time until this animator may change something by itself: 0 while a curve
  /// moves, a transition is ready or the state's time 0 is still to show; else the time until the
  /// next key that changes a value, event, exit time or loop; infinity when it only waits for its
  /// parameters (a held last frame). A pose that the clip writes again with equal values is no
  /// change.
  double next_change() const;
  /// "" when the object carries everything the controller animates and calls; else the problem.
  std::string check_targets() const;

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  enum class EventRun { Done, ParamsChanged, StateChanged, Stopped };

  bool sync_controller();
  void reset_parameters();
  void start_over();
  void enter(int state, bool fresh);
  const AnimState& state() const;
  double clip_length() const;
  bool conditions_hold(const AnimTransition& t) const;
  bool exit_reached(const AnimTransition& t) const;
  const AnimTransition* ready_transition() const;
  void take(const AnimTransition& t);
  double next_exit_point(double from, double to) const;
  double next_clip_change(const AnimClip& clip, double local, bool loop) const;
  EventRun play_time(double& remaining);
  void bound_time();
  EventRun fire_events(double from, double to);
  EventRun fire(const AnimEvent& e, uint32_t entry);
  void apply_pose();
  int parameter(std::string_view name, ParamKind kind) const;
  void warn_once(const std::string& line) const;
  std::string who() const;

  void note_value(size_t i, int value);

  // Designer-set.
  ControllerRef controller_;
  bool enabled_on_start_ = true;

  std::shared_ptr<const AnimController> bound_;  // what the state below belongs to
  std::vector<int> values_;                      // one per parameter; bools and triggers 0/1
  int state_ = -1;
  double time_ = 0;
  bool fresh_ = false;                 // entered outside an advance: the next one shows time 0
  bool entry_events_pending_ = false;  // events at time 0 of the current state are still to fire
  uint32_t entries_ = 0;               // counts state entries, to see a callback change the state
  uint32_t parameter_changes_ = 0;     // counts parameter writes, to see a callback set one
  uint64_t values_seen_in_ = 0;        // the frame whose first parameter change is checked at its end
  bool live_ = false;                  // between on_enable and on_disable
  bool was_disabled_ = false;
  ClipPose pose_;
  mutable std::set<std::string> warned_;
};

}  // namespace tf
