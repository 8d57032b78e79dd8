/*
 * Turns a click binding in scene data into something a button can call later, and back into data.
 * Reading checks the shape, then looks up the object, the component class, the component and the
 * operation in turn; the first failure returns a message and leaves `out` unchanged. What is kept
 * is an object handle and a component serial, which resolve() looks up again on each call. Writing
 * uses only the stored texts and argument, so it works even when the target is gone.
 */
#include "engine/ui/click_binding.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/data_json.h"
#include "engine/data/json_read.h"

namespace tf {
namespace {

const char* const kShape = "expected {\"target\": path, \"component\": class, \"op\": operation, \"arg\": optional}";

// An object that survives scene loads, by its path from its root.
Object* survivor_at(Runtime& rt, const std::string& path) {
  std::vector<Object*> scene = rt.scene_roots();
  for (Object* o : rt.scene_order(false)) {
    // Survivors are the parentless objects that are not among the scene's own roots.
    if (o->parent() || std::find(scene.begin(), scene.end(), o) != scene.end()) continue;
    size_t slash = path.find('/');
    if (o->name() != path.substr(0, slash)) continue;
    if (slash == std::string::npos) return o;
    // For "Sound/Music/Loop" the root must be named "Sound" and "Music/Loop" is searched below it.
    // If that fails the loop goes on, since another surviving root may have the same name.
    if (Object* found = o->find_child(std::string_view(path).substr(slash + 1))) return found;
  }
  return nullptr;
}

// The integer test has to come before the general number test, which is true for integers too: 3
// is stored as an int, 3.0 as a float.
std::string read_arg(const nlohmann::json& j, OpArg& out) {
  if (j.is_null()) {
    out = std::monostate{};
  } else if (j.is_boolean()) {
    out = j.get<bool>() ? 1 : 0;
  } else if (j.is_number_integer()) {
    int v = 0;
    if (auto err = json_read::read_int(j, v); !err.empty()) return "arg: " + err;
    out = v;
  } else if (j.is_number()) {
    float v = 0;
    if (auto err = json_read::read_float(j, v); !err.empty()) return "arg: " + err;
    out = v;
  } else if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    return "arg: expected an integer, a number, a text or true/false";
  }
  return "";
}

}  // namespace

Component* ClickBinding::resolve() const {
  Object* o = target.get();
  return o ? o->component_by_serial(component_serial) : nullptr;
}

std::string FieldCodec<ClickBinding>::read(const DataValue& value, ClickBinding& out, LoadContext& ctx) {
  const nlohmann::json& j = json_of(value);
  if (!j.is_object()) return kShape;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
      return "unknown key \"" + it.key() + "\"; " + kShape;
  // The contains() test must come first: indexing a const json object with a key it lacks is
  // undefined behaviour.
  for (const char* key : {"target", "component", "op"})
    if (!j.contains(key) || !j[key].is_string()) return std::string(key) + ": expected a text; " + kShape;
  ClickBinding b;
  b.target_path = j["target"].get<std::string>();
  b.component = j["component"].get<std::string>();
  b.op = j["op"].get<std::string>();
  if (j.contains("arg"))
    if (auto err = read_arg(j["arg"], b.arg); !err.empty()) return err;

  // Objects of the file being loaded are tried first, so they win over a survivor with the same
  // path.
  Object* o = ctx.object_at(b.target_path);
  if (!o) o = survivor_at(ctx.runtime(), b.target_path);
  if (!o) return "no object " + b.target_path;
  const ComponentClass* cls = ClassRegistry::global().find(b.component);
  if (!cls) return "unknown component " + b.component;
  Component* target = nullptr;
  // Takes the first component whose class is exactly the named one; if the object has several, the
  // serial stored below pins the binding to this one.
  for (const auto& c : o->components())
    if (c->component_class() == cls) {
      target = c.get();
      break;
    }
  if (!target) return "object " + b.target_path + " has no " + b.component;
  if (!cls->operation(b.op)) return b.component + " has no operation " + b.op;
  b.target = o->ref();
  b.component_serial = target->serial();
  out = std::move(b);
  return "";
}

DataValue FieldCodec<ClickBinding>::write(const ClickBinding& v) {
  // An absent argument matches none of the branches, so no "arg" key is written. One that was read
  // from true is held as an int and comes out as 1.
  nlohmann::json j = {{"target", v.target_path}, {"component", v.component}, {"op", v.op}};
  if (auto* i = std::get_if<int>(&v.arg)) j["arg"] = *i;
  else if (auto* f = std::get_if<float>(&v.arg)) j["arg"] = *f;
  else if (auto* s = std::get_if<std::string>(&v.arg)) j["arg"] = *s;
  return data_value(std::move(j));
}

}  // namespace tf
