/*
 * Turns the JSON of one clip into an AnimClip and refuses anything malformed on the way. The
 * header is read first because its length bounds the time of each key and event. For a curve, the
 * property text picks a ValueForm, and KeyReader then reads the keys by that form; events are
 * parsed after the curves and sorted at the end. Errors travel as strings, empty meaning success,
 * and each level puts its own place in front, so a message ends up naming the clip, the curve or
 * event, and the key. The first error stops the parse.
 */
#include "engine/anim/clip_loader.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/component.h"
#include "engine/data/data_json.h"
#include "engine/data/field_codec.h"
#include "engine/data/json_read.h"

namespace tf {

namespace {
using namespace json_read;

// Key and event times may sit a hair past the length (0.1 * 3 written as 0.30000000000000004).
constexpr double kTimeSlack = 1e-6;

// Field codecs read key values through this; no object of a file is there to point at.
class ScratchContext : public LoadContext {
 public:
  explicit ScratchContext(Runtime& rt) : rt_(rt) {}
  Runtime& runtime() override { return rt_; }
  Object* object_at(std::string_view) override { return nullptr; }

 private:
  Runtime& rt_;
};

// How the key values of one curve are read.
enum class ValueForm { TransformVector, Channel, Active, FieldNumbers, FieldStepped };

// %g keeps six significant digits, so 0.30000000000000004 shows as 0.3 in a message; its longest
// output fits well inside 32 bytes.
std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

int axis_index(std::string_view s) { return s == "x" ? 0 : s == "y" ? 1 : s == "z" ? 2 : -1; }

// The indices follow the r, g, b, a order in which read_field_numbers stores a colour. Both "a"
// and "alpha" give 3, and -1 marks an unknown name.
int colour_channel(std::string_view s) {
  if (s == "r") return 0;
  if (s == "g") return 1;
  if (s == "b") return 2;
  if (s == "a" || s == "alpha") return 3;
  return -1;
}

// Field types whose values interpolate, and how many numbers a value has.
int numbers_of(const std::string& field_type) {
  if (field_type == "number") return 1;
  if (field_type == "vector2") return 2;
  if (field_type == "vector3") return 3;
  if (field_type == "colour") return 4;
  // Zero makes parse_field_property treat the field as stepped. A type given a count here also
  // needs its own branch in read_field_numbers, whose last branch reads whatever is left as a
  // colour.
  return 0;
}

// Expects head to be one of the three transform names, as parse_property has checked; the last arm
// takes scale without testing. Without a channel, c.channels stays empty until the first key shows
// how many numbers it has.
std::string parse_transform_property(const std::string& head, const std::string& rest, AnimCurve& c,
                                     ValueForm& form) {
  c.property = head == "position" ? CurveProperty::Position
               : head == "rotation" ? CurveProperty::Rotation
                                    : CurveProperty::Scale;
  form = ValueForm::TransformVector;
  if (rest.empty()) return "";
  int axis = axis_index(rest);
  if (axis < 0) return "unknown channel " + in_quotes(rest) + " of " + head + " (use x, y or z)";
  // "position.y" stores channel 1, so each key holds a single number and playback leaves x and z
  // as they are.
  c.channels = {axis};
  form = ValueForm::Channel;
  return "";
}

std::string parse_field_property(const std::string& cls_name, const std::string& rest, AnimCurve& c,
                                 ValueForm& form) {
  c.property = CurveProperty::Field;
  const ComponentClass* cls = ClassRegistry::global().find(cls_name);
  if (!cls) return "unknown component class " + in_quotes(cls_name);
  // For "SpriteRenderer.color.a" the rest is "color.a", which splits into field "color" and
  // channel "a". With no dot, substr takes the whole text as the field.
  size_t dot = rest.find('.');
  std::string field = rest.substr(0, dot);
  std::string channel = dot == std::string::npos ? "" : rest.substr(dot + 1);
  const FieldInfo* f = cls->field(field);
  if (!f) return cls_name + " has no field " + in_quotes(field);
  // Set once both class and field are known to exist; KeyReader repeats the field lookup from
  // these two and relies on it succeeding.
  c.component_class = cls;
  c.field = field;
  if (channel.empty()) {
    form = numbers_of(f->type) > 0 ? ValueForm::FieldNumbers : ValueForm::FieldStepped;
    return "";
  }
  int index = -1;
  if (f->type == "colour") index = colour_channel(channel);
  else if (f->type == "vector2" || f->type == "vector3") index = axis_index(channel);
  else return cls_name + "." + field + " is a " + f->type + " and has no channels";
  // axis_index accepts z as 2, which a vector2 does not have, hence the extra test.
  if (index < 0 || (f->type == "vector2" && index > 1))
    return cls_name + "." + field + " has no channel " + in_quotes(channel);
  c.channels = {index};
  form = ValueForm::Channel;
  return "";
}

std::string parse_property(const std::string& property, AnimCurve& c, ValueForm& form) {
  size_t dot = property.find('.');
  std::string head = property.substr(0, dot);
  std::string rest = dot == std::string::npos ? "" : property.substr(dot + 1);
  if (head == "position" || head == "rotation" || head == "scale") return parse_transform_property(head, rest, c, form);
  if (head == "active" && rest.empty()) {
    if (c.target.empty()) return "active can only be animated on a child (give the curve a \"target\" path)";
    c.property = CurveProperty::Active;
    form = ValueForm::Active;
    return "";
  }
  if (rest.empty())
    return "unknown property " + in_quotes(property) + " (use position, rotation, scale, active or Component.field)";
  return parse_field_property(head, rest, c, form);
}

// [x, y] or [x, y, z]; a single number is the z rotation or a uniform x/y scale.
std::string read_transform_vector(const nlohmann::json& v, CurveProperty p, AnimKey& key, std::vector<int>& channels) {
  float n = 0;
  // A rotation of 90 becomes numbers {90} on channel 2; a scale of 2 becomes {2, 2} on channels 0
  // and 1, leaving z alone. A bare number for a position falls through to the list check and is
  // refused.
  if (v.is_number() && p != CurveProperty::Position) {
    if (auto err = read_float(v, n); !err.empty()) return err;
    key.numbers = p == CurveProperty::Rotation ? std::vector<float>{n} : std::vector<float>{n, n};
    channels = p == CurveProperty::Rotation ? std::vector<int>{2} : std::vector<int>{0, 1};
    return "";
  }
  const char* want = p == CurveProperty::Position ? "expected [x, y] or [x, y, z]"
                     : p == CurveProperty::Rotation ? "expected degrees about z, or [x, y, z] degrees"
                                                    : "expected a uniform scale, [x, y] or [x, y, z]";
  if (!v.is_array() || v.size() < 2 || v.size() > 3) return want;
  for (const auto& e : v) {
    if (!e.is_number()) return want;
    if (auto err = read_float(e, n); !err.empty()) return err;
    key.numbers.push_back(n);
  }
  // One channel per number: a two-number key leaves the target's own z untouched.
  channels = v.size() == 2 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2};
  return "";
}

// Going through the field codecs lets a key take the same notations as the field itself, and
// stores a fixed count of numbers per type. The key is filled even when reading fails, but
// read_one then drops it.
std::string read_field_numbers(const nlohmann::json& v, const std::string& type, LoadContext& ctx, AnimKey& key) {
  std::string err;
  if (type == "number") {
    float n = 0;
    err = read_float(v, n);
    key.numbers = {n};
  } else if (type == "vector2") {
    Vec2 p;
    err = FieldCodec<Vec2>::read(view_of(v), p, ctx);
    key.numbers = {p.x, p.y};
  } else if (type == "vector3") {
    Vec3 p;
    err = FieldCodec<Vec3>::read(view_of(v), p, ctx);
    key.numbers = {p.x, p.y, p.z};
  } else {
    Color col;
    err = FieldCodec<Color>::read(view_of(v), col, ctx);
    key.numbers = {col.r, col.g, col.b, col.a};
  }
  return err;
}

// Reads the keys of one curve whose property is already parsed.
class KeyReader {
 public:
  KeyReader(AnimCurve& c, ValueForm form, double length, Runtime& rt) : c_(c), form_(form), length_(length), ctx_(rt) {
    if (c.component_class) field_ = c.component_class->field(c.field);
    // A trial component is needed just for stepped fields. A class without a create function
    // leaves scratch_ null, and its values are then stored without a trial load.
    if (form == ValueForm::FieldStepped && c.component_class->create) scratch_ = c.component_class->create();
  }

  std::string read_all(const nlohmann::json& keys) {
    // At least one key is required because sampling reads keys.front() without checking.
    if (!keys.is_array() || keys.empty()) return "keys: expected a list of [time, value] pairs";
    for (size_t i = 0; i < keys.size(); ++i)
      if (auto err = read_one(keys[i]); !err.empty()) return "key " + std::to_string(i) + ": " + err;
    return "";
  }

 private:
  std::string read_one(const nlohmann::json& k) {
    if (!k.is_array() || k.size() != 2) return "expected [time, value]";
    AnimKey key;
    if (auto err = read_number(k[0], key.time); !err.empty()) return "time: " + err;
    if (key.time < 0 || key.time > length_ + kTimeSlack)
      return "time " + number_text(key.time) + " lies outside the clip (0 to " + number_text(length_) + ")";
    // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, stepped_key at time 1
    // lands on index 2, the later of the pair.
    if (!c_.keys.empty() && key.time < c_.keys.back().time) return "keys must be in time order";
    if (auto err = read_value(k[1], key); !err.empty()) return err;
    c_.keys.push_back(std::move(key));
    return "";
  }

  std::string read_value(const nlohmann::json& v, AnimKey& key) {
    switch (form_) {
      case ValueForm::TransformVector: {
        std::vector<int> channels;
        if (auto err = read_transform_vector(v, c_.property, key, channels); !err.empty()) return err;
        // The first key fixes the channels. Blending loops over the earlier key's count, so mixing
        // [1, 2, 3] with [1, 2] would read past the shorter one. A scale of 2 and one of [2, 3]
        // can mix, as both use channels 0 and 1.
        if (!c_.keys.empty() && channels != c_.channels) return "every key of a curve needs the same form";
        c_.channels = channels;
        return "";
      }
      case ValueForm::Channel: {
        float n = 0;
        auto err = read_float(v, n);
        key.numbers = {n};
        return err;
      }
      case ValueForm::Active:
        key.value = data_value(v);
        return v.is_boolean() ? "" : "expected true or false";
      case ValueForm::FieldNumbers:
        return read_field_numbers(v, field_->type, ctx_, key);
      case ValueForm::FieldStepped:
        // The value is kept as written for playback to load into the real component; loading it
        // into scratch_ here merely brings a refusal forward to parse time.
        key.value = data_value(v);
        if (!scratch_) return "";
        return field_->load(*scratch_, key.value, ctx_);
    }
    return "";
  }

  AnimCurve& c_;
  ValueForm form_;
  double length_;
  ScratchContext ctx_;
  // Stays null for transform and active curves; read_value uses it just for the two whole-field
  // forms.
  const FieldInfo* field_ = nullptr;
  std::unique_ptr<Component> scratch_;  // takes stepped values to see that the field accepts them
};

// Refuses empty path segments: "Wing/Left" passes, while "/Wing", "Wing/" and "Wing//Left" do not.
bool valid_target_path(const std::string& p) {
  if (p.empty()) return true;
  return p.front() != '/' && p.back() != '/' && p.find("//") == std::string::npos;
}

std::string parse_curve(const nlohmann::json& j, double length, Runtime& rt, AnimCurve& c) {
  if (!j.is_object()) return "expected an object";
  if (auto err = only_keys(j, {"target", "property", "keys", "step"}); !err.empty()) return err;
  if (j.contains("target")) {
    // The string test has to come first, since get<std::string>() throws on any other JSON type.
    if (!j["target"].is_string() || !valid_target_path(j["target"].get<std::string>()))
      return "target: expected a child path such as \"Wing/Left\", or \"\" for the object itself";
    c.target = j["target"].get<std::string>();
  }
  std::string property;
  if (!j.contains("property")) return "property: is required";
  if (auto err = read_name(j["property"], property); !err.empty()) return "property: " + err;
  // Set before the property is parsed, so that parse_clip can name the curve in errors from here
  // on.
  c.label = c.target.empty() ? property : c.target + " " + property;
  ValueForm form = ValueForm::TransformVector;
  if (auto err = parse_property(property, c, form); !err.empty()) return err;
  c.stepped = form == ValueForm::Active || form == ValueForm::FieldStepped;
  if (j.contains("step")) {
    bool step = false;
    if (auto err = read_bool(j["step"], step); !err.empty()) return "step: " + err;
    // "step" can add stepping but not remove it: false on an active curve changes nothing, as such
    // values cannot be blended.
    c.stepped = c.stepped || step;
  }
  if (!j.contains("keys")) return "keys: is required";
  return KeyReader(c, form, length, rt).read_all(j["keys"]);
}

std::string parse_event(const nlohmann::json& j, double length, AnimEvent& e) {
  if (!j.is_object()) return "expected an object";
  if (auto err = only_keys(j, {"time", "call", "arg"}); !err.empty()) return err;
  if (!j.contains("call")) return "call: is required (the operation to call)";
  // Read ahead of the time so that parse_clip can name the call when the time is wrong.
  if (auto err = read_name(j["call"], e.call); !err.empty()) return "call: " + err;
  if (!j.contains("time")) return "time: is required";
  if (auto err = read_number(j["time"], e.time); !err.empty()) return "time: " + err;
  if (e.time < 0 || e.time > length + kTimeSlack)
    return "time " + number_text(e.time) + " lies outside the clip (0 to " + number_text(length) + ")";
  // Removes the slack admitted above: with a length of 0.3, a time of 0.30000000000000004 is
  // stored as 0.3, so no event lies past the end.
  e.time = std::min(e.time, length);
  if (!j.contains("arg")) return "";
  const auto& a = j["arg"];
  // The JSON notation decides the argument's type: 3 is passed as an int, 3.0 as a float.
  // Booleans, null, lists and objects are refused.
  if (a.is_number_integer()) {
    int v = 0;
    if (auto err = read_int(a, v); !err.empty()) return "arg: " + err;
    e.arg = v;
  } else if (a.is_number_float()) {
    float v = 0;
    if (auto err = read_float(a, v); !err.empty()) return "arg: " + err;
    e.arg = v;
  } else if (a.is_string()) {
    e.arg = a.get<std::string>();
  } else {
    return "arg: expected an integer, a number or a text";
  }
  return "";
}

std::string parse_clip_header(const nlohmann::json& j, AnimClip& out) {
  if (!j.is_object()) return "expected an object";
  if (auto err = only_keys(j, {"length", "loop", "curves", "events"}); !err.empty()) return err;
  if (!j.contains("length")) return "length: is required (seconds)";
  if (auto err = read_number(j["length"], out.length); !err.empty()) return "length: " + err;
  if (out.length < 0) return "length: must not be negative";
  if (j.contains("loop"))
    if (auto err = read_bool(j["loop"], out.loop); !err.empty()) return "loop: " + err;
  // A length of 0 is accepted for a clip that does not loop.
  if (out.loop && out.length <= 0) return "a looping clip needs a length above 0";
  // Checked here because parse_clip goes on to index both lists without testing their type.
  for (const char* list : {"curves", "events"})
    if (j.contains(list) && !j[list].is_array()) return std::string(list) + ": expected a list";
  return "";
}

}  // namespace

// Expects a fresh out: curves and events are appended to what it holds, and after an error it
// keeps the parts read so far.
std::string parse_clip(const nlohmann::json& j, const std::string& name, Runtime& rt, AnimClip& out) {
  const std::string where = "clip " + in_quotes(name) + ": ";
  out.name = name;
  if (auto err = parse_clip_header(j, out); !err.empty()) return where + err;
  if (j.contains("curves"))
    for (size_t i = 0; i < j["curves"].size(); ++i) {
      AnimCurve c;
      if (auto err = parse_curve(j["curves"][i], out.length, rt, c); !err.empty()) {
        std::string which = c.label.empty() ? "" : " (" + c.label + ")";
        return where + "curve " + std::to_string(i) + which + ": " + err;
      }
      out.curves.push_back(std::move(c));
    }
  if (j.contains("events"))
    for (size_t i = 0; i < j["events"].size(); ++i) {
      AnimEvent e;
      if (auto err = parse_event(j["events"][i], out.length, e); !err.empty()) {
        std::string which = e.call.empty() ? "" : " (" + e.call + ")";
        return where + "event " + std::to_string(i) + which + ": " + err;
      }
      out.events.push_back(std::move(e));
    }
  // Events may be written in any order, unlike keys. The stable sort keeps events of equal time in
  // file order, which AnimClip promises.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  return "";
}

}  // namespace tf
