#include "engine/anim/clip_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/data_json.h"

namespace tf {
namespace {

// Matches the event and exit-time tolerance: a key at 0.3 is in force at an accumulated 0.2999999.
constexpr double kTimeSlack = 1e-6;

// Field codecs that resolve paths see the animated object's descendants.
class PoseContext : public LoadContext {
 public:
  PoseContext(Runtime& rt, Object& root) : rt_(rt), root_(root) {}
  Runtime& runtime() override { return rt_; }
  Object* object_at(std::string_view path) override { return root_.find_child(path); }

 private:
  Runtime& rt_;
  Object& root_;
};

// find_child also yields a mutable object from a const root; the cast gives the root itself the
// same treatment.
Object* target_of(const AnimCurve& c, const Object& root) {
  return c.target.empty() ? const_cast<Object*>(&root) : root.find_child(c.target);
}

// Takes the first component whose class pointer matches, so a second component of that class on
// the same object is out of a curve's reach.
Component* component_of(const AnimCurve& c, const Object& target) {
  for (const auto& comp : target.components())
    if (comp->component_class() == c.component_class) return comp.get();
  return nullptr;
}

Vec3 with_channels(Vec3 v, const AnimCurve& c, const float* numbers, size_t n) {
  float* xyz[3] = {&v.x, &v.y, &v.z};
  for (size_t i = 0; i < c.channels.size() && i < n; ++i) *xyz[c.channels[i]] = numbers[i];
  return v;
}

// The keys a numeric curve is between at clip time `t` and how far from the first: `b` is null
// when `a`'s numbers hold as they are.
struct Between {
  const AnimKey* a;
  const AnimKey* b = nullptr;
  float u = 0;
};

Between between(const AnimCurve& c, double t) {
  const auto& keys = c.keys;
  if (c.stepped || keys.size() == 1 || t <= keys.front().time) return {&keys[c.stepped ? stepped_key(c, t) : 0]};
  if (t >= keys.back().time) return {&keys.back()};
  // Within the slack below a key that key is already in force; below the last one there is no
  // next key to blend towards.
  size_t k = stepped_key(c, t);
  if (k + 1 >= keys.size()) return {&keys.back()};
  const AnimKey& a = keys[k];
  const AnimKey& b = keys[k + 1];
  double span = b.time - a.time;
  float u = span > 0 ? static_cast<float>(std::clamp((t - a.time) / span, 0.0, 1.0)) : 1.0f;
  return {&a, &b, u};
}

// Calls fn(numbers, count) with the curve's numbers at `t`, sampled into a buffer on the stack
// when they fit (a vector or a colour: every curve an animation plays in a frame).
template <class Fn>
void with_numbers(const AnimCurve& c, double t, Fn fn) {
  constexpr size_t kOnStack = 4;
  const Between s = between(c, t);
  const size_t n = s.a->numbers.size();
  if (!s.b) return fn(s.a->numbers.data(), n);
  if (n > kOnStack) {
    std::vector<float> numbers = sample_numbers(c, t);
    return fn(numbers.data(), numbers.size());
  }
  float numbers[kOnStack];
  for (size_t i = 0; i < n; ++i) numbers[i] = lerp(s.a->numbers[i], s.b->numbers[i], s.u);
  fn(numbers, n);
}

bool all_finite(const float* v, size_t n) {
  return std::all_of(v, v + n, [](float x) { return std::isfinite(x); });
}

// Writes a field of floats straight, exactly as its load would from the value field_value()
// makes of the curve; false, writing nothing, when that value is not one such a load takes
// without complaint (the load then runs and says what is wrong).
bool write_floats(const AnimCurve& c, Component& comp, const FieldInfo& f, double t) {
  if (f.float_count == 0 || f.float_count > 4 || c.keys.front().numbers.empty()) return false;
  bool written = false;
  with_numbers(c, t, [&](const float* numbers, size_t n) {
    const size_t count = f.float_count;
    float value[4];
    f.get_floats(comp, value);
    if (!c.channels.empty()) {
      // The field's own value with one channel set; a lone number has no channels to set.
      const auto channel = static_cast<size_t>(c.channels.front());
      if (n == 0 || !all_finite(value, count)) return;
      if (count > 1 && channel < count) value[channel] = numbers[0];
      if (!all_finite(value, count)) return;
    } else {
      // A number for a number, else a list: two numbers for a 2D vector, two or three for a 3D
      // one (z 0), three or four for a colour (alpha 1).
      if (!all_finite(numbers, n)) return;
      const bool fits = count == 1 ? n == 1 : count == 2 ? n == 2 : count == 3 ? n == 2 || n == 3 : n == 3 || n == 4;
      if (!fits) return;
      std::copy(numbers, numbers + n, value);
      if (count == 3 && n == 2) value[2] = 0;
      if (count == 4 && n == 3) value[3] = 1;
    }
    f.set_floats(comp, value);
    written = true;
  });
  return written;
}

DataValue field_value(const AnimCurve& c, const Component& comp, const FieldInfo& f, double t) {
  if (c.keys.front().numbers.empty()) return c.keys[stepped_key(c, t)].value;
  std::vector<float> numbers = sample_numbers(c, t);
  if (!c.channels.empty()) {
    nlohmann::json whole = json_of(f.save(comp));
    auto channel = static_cast<size_t>(c.channels.front());
    if (whole.is_array() && channel < whole.size()) whole[channel] = numbers.front();
    return data_value(std::move(whole));
  }
  if (numbers.size() == 1) return numbers.front();
  return data_value(nlohmann::json(numbers));
}

}  // namespace

std::string curve_target_problem(const AnimCurve& c, const Object& root) {
  Object* target = target_of(c, root);
  if (!target) return "no child " + c.target;
  if (c.property == CurveProperty::Field && !component_of(c, *target))
    return (c.target.empty() ? std::string("the object") : c.target) + " has no " + c.component_class->name;
  return "";
}

// With keys at 0 and 0.3, t = 0.2999999 plus the slack passes 0.3 and yields key 1. A time before
// the first key yields 0, and of several keys at one time the last wins. Needs at least one key.
size_t stepped_key(const AnimCurve& c, double t) {
  size_t k = 0;
  while (k + 1 < c.keys.size() && c.keys[k + 1].time <= t + kTimeSlack) ++k;
  return k;
}

std::vector<float> sample_numbers(const AnimCurve& c, double t) {
  const Between s = between(c, t);
  if (!s.b) return s.a->numbers;
  std::vector<float> out(s.a->numbers.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = lerp(s.a->numbers[i], s.b->numbers[i], s.u);
  return out;
}

void ClipPose::bind(const AnimClip& clip, Object& root, std::vector<std::string>* missing) {
  clip_ = &clip;
  // Fresh bindings also reset the reported flags, so a bad value is logged again after each bind.
  bindings_.assign(clip.curves.size(), Binding{});
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    const AnimCurve& c = clip.curves[i];
    std::string problem = curve_target_problem(c, root);
    if (!problem.empty()) {
      if (missing) missing->push_back("clip \"" + clip.name + "\": curve " + std::to_string(i) + " (" + c.label + "): " + problem);
      // The empty binding stays in the list to keep the indices in step with the clip's curves.
      continue;
    }
    Object* target = target_of(c, root);
    bindings_[i].object = target->ref();
    // component_of cannot return null here, since curve_target_problem has just found the
    // component.
    if (c.property == CurveProperty::Field) bindings_[i].component = component_of(c, *target)->serial();
  }
}

void ClipPose::clear() {
  clip_ = nullptr;
  bindings_.clear();
}

void ClipPose::apply(double t, Runtime& rt, std::vector<std::string>& failures) {
  if (!clip_) return;
  // Curves run in clip order: where two write the same channel, the later one wins.
  for (size_t i = 0; i < bindings_.size(); ++i) apply_curve(clip_->curves[i], bindings_[i], t, rt, failures);
}

void ClipPose::apply_curve(const AnimCurve& c, Binding& b, double t, Runtime& rt, std::vector<std::string>& failures) {
  Object* o = rt.resolve(b.object);
  if (!o) return;
  switch (c.property) {
    case CurveProperty::Position:
      with_numbers(c, t, [&](const float* v, size_t n) { o->set_local_position(with_channels(o->local_position(), c, v, n)); });
      return;
    case CurveProperty::Rotation:
      with_numbers(c, t, [&](const float* v, size_t n) { o->set_local_euler(with_channels(o->local_euler(), c, v, n)); });
      return;
    case CurveProperty::Scale:
      with_numbers(c, t, [&](const float* v, size_t n) { o->set_local_scale(with_channels(o->local_scale(), c, v, n)); });
      return;
    case CurveProperty::Active:
      o->set_active(c.keys[stepped_key(c, t)].value.as_bool());
      return;
    case CurveProperty::Field:
      break;
  }
  Component* comp = o->component_by_serial(b.component);
  // Looked up on every write: a class registered again replaces its field table.
  const FieldInfo* f = comp ? c.component_class->field(c.field) : nullptr;
  if (!f || write_floats(c, *comp, *f, t)) return;
  PoseContext ctx(rt, *o);
  std::string err = f->load(*comp, field_value(c, *comp, *f, t), ctx);
  if (!err.empty() && !b.reported) {
    b.reported = true;
    failures.push_back("clip \"" + clip_->name + "\": curve " + c.label + ": " + err);
  }
}

}  // namespace tf
