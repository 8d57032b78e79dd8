#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"

namespace tf {
namespace {

// Same tolerance as routines: ten frames of 0.1 s add up to a hair under 1.0 s in floating point.
constexpr double kTimeSlack = 1e-6;
// Instant transitions that keep firing without time passing (A -> B -> A) stop after this many.
constexpr int kMaxTransitionsPerAdvance = 16;
// A looping clip fires its events for at most this many passes in one advance.
constexpr long kMaxPassesPerAdvance = 64;

bool doomed(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (p->destroy_pending()) return true;
  return false;
}

const char* kind_name(ParamKind k) {
  return k == ParamKind::Trigger ? "trigger" : k == ParamKind::Bool ? "bool" : "int";
}

void text_op(ClassBuilder<Animator>& c, const char* name, void (*fn)(Animator&, const std::string&)) {
  c.op_with(name, [fn](Animator& a, const OpArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) fn(a, *s);
  });
}

}  // namespace

void Animator::describe(ClassBuilder<Animator>& c) {
  c.field("controller", &Animator::controller_);
  c.field("enabledOnStart", &Animator::enabled_on_start_);
  text_op(c, "SetTrigger", [](Animator& a, const std::string& s) { a.set_trigger(s); });
  text_op(c, "ResetTrigger", [](Animator& a, const std::string& s) { a.reset_trigger(s); });
  text_op(c, "Play", [](Animator& a, const std::string& s) { a.play(s); });
  c.check([](const Animator& a) { return a.check_targets(); });
}

// ---- lifecycle ----

void Animator::awake() {
  if (object().get_component<Animator>() != this) {
    runtime().log().error(who() + ": an object carries one Animator; this one stays disabled");
    set_enabled(false);
    return;
  }
  if (!enabled_on_start_) set_enabled(false);
}

void Animator::on_enable() {
  live_ = true;
  bool changed = bound_ != controller_.controller;
  bound_ = controller_.controller;
  bool keep_played = !changed && !was_disabled_ && state_ >= 0;  // play() before the first start
  if (changed || was_disabled_) reset_parameters();
  was_disabled_ = false;
  if (!bound_) {
    state_ = -1;
    pose_.clear();
    return;
  }
  if (keep_played) {
    fresh_ = true;
    apply_pose();
    return;
  }
  start_over();
}

void Animator::on_disable() {
  live_ = false;
  was_disabled_ = true;
}

bool Animator::running() const {
  return live_ && bound_ && state_ >= 0 && enabled() && object().active_in_hierarchy() && !doomed(object());
}

// ---- controller ----

std::string Animator::set_controller(std::string_view path) {
  auto* library = runtime().service<ControllerLibrary>();
  ControllerLoad load = library ? library->get(path) : ControllerLoad{nullptr, "animation is not installed (install_anim)"};
  if (!load.controller) {
    runtime().log().error(who() + ": " + load.error);
    return load.error;
  }
  controller_ = {std::string(path), load.controller};
  sync_controller();
  return "";
}

void Animator::set_controller(std::shared_ptr<const AnimController> controller) {
  controller_ = {controller ? controller->file : std::string(), std::move(controller)};
  sync_controller();
}

// Picks up a controller set through the field (scene data, automation) after the start.
bool Animator::sync_controller() {
  if (bound_ != controller_.controller) {
    bound_ = controller_.controller;
    reset_parameters();
    state_ = -1;
    pose_.clear();
    if (bound_ && live_) start_over();
  }
  return bound_ != nullptr;
}

void Animator::reset_parameters() {
  values_.clear();
  if (bound_)
    for (const auto& p : bound_->parameters) values_.push_back(p.default_value);
}

void Animator::start_over() {
  enter(bound_->entry, /*fresh=*/true);
  apply_pose();
}

void Animator::enter(int state, bool fresh) {
  state_ = state;
  time_ = 0;
  fresh_ = fresh;
  entry_events_pending_ = true;
  ++entries_;
  const AnimClip* clip = bound_->clip_of(state);
  if (!clip) {
    pose_.clear();
    return;
  }
  std::vector<std::string> missing;
  pose_.bind(*clip, object(), &missing);
  for (const auto& m : missing) warn_once(who() + ": " + m + " (curve skipped)");
}

// ---- parameters ----

int Animator::parameter(std::string_view name, ParamKind kind) const {
  int i = bound_ ? bound_->parameter_index(name) : -1;
  if (i < 0) {
    warn_once(who() + ": no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  if (bound_->parameters[static_cast<size_t>(i)].kind != kind) {
    warn_once(who() + ": parameter \"" + std::string(name) + "\" is not a " + kind_name(kind));
    return -1;
  }
  return i;
}

void Animator::set_trigger(std::string_view name) {
  sync_controller();
  if (int i = parameter(name, ParamKind::Trigger); i >= 0) {
    note_value(static_cast<size_t>(i), 1);
    values_[static_cast<size_t>(i)] = 1;
    ++parameter_changes_;
  }
}

void Animator::reset_trigger(std::string_view name) {
  sync_controller();
  if (int i = parameter(name, ParamKind::Trigger); i >= 0) {
    note_value(static_cast<size_t>(i), 0);
    values_[static_cast<size_t>(i)] = 0;
    ++parameter_changes_;
  }
}

void Animator::note_value(size_t i, int value) {
  // Scripts read parameters too, and a parameter is no field: a new value is a change they may act
  // on, unless the frame sets it back (one script sets what another clears).
  if (values_[i] == value) return;
  Runtime& rt = runtime();
  if (values_seen_in_ == rt.frame_count()) return;  // the frame's check is asked for already
  values_seen_in_ = rt.frame_count();
  rt.check_unseen_change([self = ref<Animator>(), before = values_] {
    const Animator* a = self.get();
    return a && a->values_ != before;
  });
}

bool Animator::get_trigger(std::string_view name) const {
  int i = parameter(name, ParamKind::Trigger);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::set_bool(std::string_view name, bool value) {
  sync_controller();
  if (int i = parameter(name, ParamKind::Bool); i >= 0) {
    note_value(static_cast<size_t>(i), value ? 1 : 0);
    values_[static_cast<size_t>(i)] = value ? 1 : 0;
    ++parameter_changes_;
  }
}

bool Animator::get_bool(std::string_view name) const {
  int i = parameter(name, ParamKind::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

void Animator::set_int(std::string_view name, int value) {
  sync_controller();
  if (int i = parameter(name, ParamKind::Int); i >= 0) {
    note_value(static_cast<size_t>(i), value);
    values_[static_cast<size_t>(i)] = value;
    ++parameter_changes_;
  }
}

int Animator::get_int(std::string_view name) const {
  int i = parameter(name, ParamKind::Int);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

// ---- states ----

bool Animator::play(std::string_view name) { return play(name, 0.0); }

bool Animator::play(std::string_view name, double normalized_time) {
  if (!sync_controller()) {
    warn_once(who() + ": play \"" + std::string(name) + "\": no controller");
    return false;
  }
  int s = bound_->state_index(name);
  if (s < 0) {
    warn_once(who() + ": play: no state \"" + std::string(name) + "\"");
    return false;
  }
  enter(s, /*fresh=*/true);
  if (normalized_time > 0 && std::isfinite(normalized_time)) {
    time_ = normalized_time * clip_length();
    entry_events_pending_ = false;  // the events behind it were the skipped part's
    bound_time();
  }
  if (live_) apply_pose();
  return true;
}

const std::string& Animator::current_state() const {
  static const std::string kNone;
  return bound_ && state_ >= 0 ? bound_->states[static_cast<size_t>(state_)].name : kNone;
}

const AnimState& Animator::state() const { return bound_->states[static_cast<size_t>(state_)]; }

double Animator::clip_length() const {
  const AnimClip* clip = bound_->clip_of(state_);
  return clip ? clip->length : 0;
}

float Animator::normalized_time() const {
  if (!bound_ || state_ < 0) return 0;
  double length = clip_length();
  return length > 0 ? static_cast<float>(time_ / length) : 0.0f;
}

// ---- transitions ----

bool Animator::conditions_hold(const AnimTransition& t) const {
  for (const AnimCondition& c : t.conditions) {
    int v = values_[static_cast<size_t>(c.parameter)];
    bool ok = c.op == CompareOp::TriggerSet ? v != 0
              : c.op == CompareOp::Is || c.op == CompareOp::Equals ? v == c.value
              : c.op == CompareOp::NotEqual ? v != c.value
              : c.op == CompareOp::Greater ? v > c.value
                                           : v < c.value;
    if (!ok) return false;
  }
  return true;
}

bool Animator::exit_reached(const AnimTransition& t) const {
  return !t.exit_time || time_ + kTimeSlack >= *t.exit_time * clip_length();
}

const AnimTransition* Animator::ready_transition() const {
  for (const AnimTransition& t : bound_->transitions)
    if (t.from == AnimTransition::kAny && (t.to != state_ || t.restart) && conditions_hold(t)) return &t;
  for (const AnimTransition& t : bound_->transitions)
    if (t.from == state_ && exit_reached(t) && conditions_hold(t)) return &t;
  return nullptr;
}

void Animator::take(const AnimTransition& t) {
  for (const AnimCondition& c : t.conditions)
    if (c.op == CompareOp::TriggerSet) values_[static_cast<size_t>(c.parameter)] = 0;
  enter(t.to, /*fresh=*/false);
}

// The earliest exit time of the current state's transitions inside (from, to), else `to`.
double Animator::next_exit_point(double from, double to) const {
  double stop = to;
  for (const AnimTransition& t : bound_->transitions) {
    if (t.from != state_ || !t.exit_time) continue;
    double at = *t.exit_time * clip_length();
    if (at > from + kTimeSlack && at < stop) stop = at;
  }
  return stop;
}

// ---- advance ----

void Animator::advance(float dt) {
  if (!running()) return;
  std::shared_ptr<const AnimController> keep = bound_;  // a callback may swap the controller
  double remaining = fresh_ ? 0.0 : std::max(0.0, static_cast<double>(dt));
  fresh_ = false;
  int hops = 0;  // state changes in this advance
  while (hops <= kMaxTransitionsPerAdvance) {
    EventRun r = EventRun::Done;
    const AnimTransition* t = entry_events_pending_ ? nullptr : ready_transition();
    if (entry_events_pending_) {
      entry_events_pending_ = false;
      r = fire_events(-1.0, 0.0);
    } else if (t && hops < kMaxTransitionsPerAdvance) {
      take(*t);
      ++hops;
      continue;
    } else {
      if (t) warn_once(who() + ": transitions keep firing without time passing; stopped at \"" + state().name + "\"");
      if (remaining <= 0 || state().speed <= 0) break;
      r = play_time(remaining);
    }
    if (r == EventRun::Stopped) return;  // the object may be gone: touch nothing
    if (r == EventRun::StateChanged) {  // play() from a callback: the new state shows time 0 now
      keep = bound_;
      fresh_ = false;  // ... in this advance; its time runs from the next
      remaining = 0;
      ++hops;
    }
  }
  apply_pose();
}

// ---- when it next changes ----

double Animator::next_change() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (!running() || state_ < 0) return kNever;
  if (fresh_ || entry_events_pending_ || ready_transition()) return 0;
  const AnimState& s = state();
  if (s.speed <= 0) return kNever;
  double next = kNever;  // seconds of state time from now
  for (const AnimTransition& t : bound_->transitions)
    if (t.from == state_ && t.exit_time && conditions_hold(t)) next = std::min(next, *t.exit_time * clip_length() - time_);
  if (const AnimClip* clip = bound_->clip_of(state_); clip && clip->length > 0) {
    double local = s.loop ? std::fmod(time_, clip->length) : time_;
    next = std::min(next, next_clip_change(*clip, local, s.loop));
  }
  return next <= kTimeSlack ? 0 : next / s.speed;
}

// Clip time from `local` until an event fires or a curve's value starts to change (0: it is
// changing now). A looping clip counts its wrap as a change.
double Animator::next_clip_change(const AnimClip& clip, double local, bool loop) const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  double next = loop ? clip.length - local : kNever;
  for (const AnimEvent& e : clip.events) {
    if (e.time > local + kTimeSlack) next = std::min(next, e.time - local);
    else if (loop) next = std::min(next, clip.length - local + e.time);
  }
  for (const AnimCurve& c : clip.curves) {
    const std::vector<AnimKey>& keys = c.keys;
    if (keys.empty()) continue;
    if (local + kTimeSlack < keys.front().time) {  // the first key's value holds until it
      next = std::min(next, keys.front().time - local);
      continue;
    }
    auto after = std::upper_bound(keys.begin(), keys.end(), local + kTimeSlack,
                                  [](double t, const AnimKey& k) { return t < k.time; });
    if (after == keys.end()) continue;  // past the last key: held (until the wrap, counted above)
    const AnimKey& from = *(after - 1);
    bool flat = c.stepped || from.numbers == after->numbers;
    if (!flat) return 0;
    next = std::min(next, after->time - local);
  }
  return next;
}

// Moves the current state's time by `remaining` seconds of frame time, up to the first exit time
// inside the step or the first callback that changes a parameter; `remaining` keeps the rest.
Animator::EventRun Animator::play_time(double& remaining) {
  const double speed = state().speed;
  const double from = time_;
  const double end = time_ + remaining * speed;
  const double stop = next_exit_point(from, end);
  EventRun r = fire_events(from, stop);
  if (r == EventRun::Stopped || r == EventRun::StateChanged) return r;
  if (r == EventRun::Done) time_ = stop;  // ParamsChanged: time_ is the callback's time
  remaining = time_ >= end ? 0.0 : std::max(0.0, remaining - (time_ - from) / speed);
  bound_time();
  return r;
}

// Keeps the state's time within a pass or two of what its exit times and its clip can tell
// apart: a looping clip drops whole passes (its pose and its events' phase are unchanged), a
// held one stops counting. Without this a game left running for days would read its clips at a
// time that has lost the resolution its keys and events need.
void Animator::bound_time() {
  const double length = clip_length();
  if (!(length > 0)) return;
  double keep = length;  // normalized time stays at 1 or more once the first pass is over
  for (const AnimTransition& t : bound_->transitions)
    if (t.from == state_ && t.exit_time) keep = std::max(keep, *t.exit_time * length);
  if (time_ < keep + length) return;
  if (state().loop) time_ -= std::floor((time_ - keep) / length) * length;
  else time_ = keep;
}

// Fires the current state's events whose time lies in (from, to] of the state's time line, in
// order. When a callback changes a parameter, the events at that same time still fire and then
// the run stops there (ParamsChanged, time_ = that time) so that transitions are tried at once.
Animator::EventRun Animator::fire_events(double from, double to) {
  const AnimClip* clip = bound_->clip_of(state_);
  if (!clip || clip->events.empty()) return EventRun::Done;
  const uint32_t entry = entries_;
  const bool loop = state().loop;
  const double length = clip->length;
  int64_t first = 0, last = 0;
  if (loop) {
    first = from < 0 ? 0 : static_cast<int64_t>(std::floor(from / length));
    last = static_cast<int64_t>(std::floor((to + kTimeSlack) / length));
    first = std::max<int64_t>(first, last - kMaxPassesPerAdvance);
  }
  std::optional<double> changed_at;
  for (int64_t pass = first; pass <= last; ++pass)
    for (const AnimEvent& e : clip->events) {
      double at = static_cast<double>(pass) * length + e.time;
      if (at <= from + kTimeSlack || at > to + kTimeSlack) continue;
      if (changed_at && at > *changed_at + kTimeSlack) break;
      time_ = at;  // what normalized_time() reads inside the callback
      const uint32_t changes = parameter_changes_;
      if (EventRun r = fire(e, entry); r != EventRun::Done) return r;
      if (parameter_changes_ != changes && !changed_at) changed_at = at;
    }
  if (!changed_at) return EventRun::Done;
  time_ = *changed_at;
  return EventRun::ParamsChanged;
}

Animator::EventRun Animator::fire(const AnimEvent& e, uint32_t entry) {
  Runtime& rt = runtime();
  const ObjectRef self = object().ref();
  const std::shared_ptr<const AnimController> controller = bound_;
  bool received = false;
  // Components added by a callback do not receive this event.
  size_t n = object().components().size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = object().components()[i].get();
    const ComponentClass* cls = c->component_class();
    if (!cls || !cls->operation(e.call)) continue;
    received = true;
    rt.call(*c, e.call, e.arg);
    // The object (and this animator with it) may be gone: look it up before touching a member.
    Object* o = rt.resolve(self);
    if (!o || doomed(*o) || !o->active_in_hierarchy() || !live_ || !enabled()) return EventRun::Stopped;
    if (entries_ != entry || bound_ != controller) return EventRun::StateChanged;
  }
  if (!received) warn_once(who() + ": no component has the operation " + e.call + " called by an event");
  return EventRun::Done;
}

void Animator::apply_pose() {
  const AnimClip* clip = pose_.clip();
  if (!clip || state_ < 0) return;
  double t = state().loop ? std::fmod(time_, clip->length) : std::min(time_, clip->length);
  std::vector<std::string> failures;
  pose_.apply(t, runtime(), failures);
  for (const auto& f : failures) runtime().log().warning(who() + ": " + f);
}

// ---- checks and messages ----

std::string Animator::check_targets() const {
  if (!controller_.controller) return "field controller: is required";
  if (object().get_components<Animator>().size() > 1) return "an object carries one Animator, this one has several";
  const AnimController& c = *controller_.controller;
  for (size_t s = 0; s < c.states.size(); ++s) {
    const AnimClip* clip = c.clip_of(static_cast<int>(s));
    if (!clip) continue;
    for (size_t i = 0; i < clip->curves.size(); ++i)
      if (auto p = curve_target_problem(clip->curves[i], object()); !p.empty())
        return c.file + ": clip \"" + clip->name + "\": curve " + std::to_string(i) + " (" + clip->curves[i].label + "): " + p;
    for (const AnimEvent& e : clip->events) {
      bool offered = false;
      for (const auto& comp : object().components())
        offered = offered || (comp->component_class() && comp->component_class()->operation(e.call));
      if (!offered)
        return c.file + ": clip \"" + clip->name + "\": event " + e.call + ": no component of the object has this operation";
    }
  }
  return "";
}

void Animator::warn_once(const std::string& line) const {
  if (warned_.insert(line).second) runtime().log().warning(line);
}

std::string Animator::who() const {
  return "Animator on " + Runtime::path_of(object()) + (bound_ ? " (" + bound_->file + ")" : std::string());
}

}  // namespace tf
