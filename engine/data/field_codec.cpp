/*
 * Converts the built-in field types between scene data and their C++ values. Each read checks the
 * form of the JSON first and assigns compound values only once every part has passed, returning ""
 * or a message. Reads of references also consult the LoadContext, to find the object or to confirm
 * that the template exists. Each write builds a DataValue that its read accepts, with null
 * standing for an empty reference.
 */
#include "engine/data/field_codec.h"

#include "engine/data/data_json.h"
#include "engine/data/json_read.h"

namespace tf {
namespace {
// Fills out[0] to out[j.size() - 1], so `out` needs room for max_n floats. Slots past the end of a
// shorter list keep what the caller put there, which is how optional items get their defaults. On
// an error the earlier slots may already be written, so callers read into a local array.
std::string read_floats(const nlohmann::json& j, float* out, size_t min_n, size_t max_n) {
  if (!j.is_array() || j.size() < min_n || j.size() > max_n)
    return "expected a list of " + std::to_string(min_n) + (min_n == max_n ? "" : " to " + std::to_string(max_n)) +
           " numbers";
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "expected a list of numbers";
    if (auto err = json_read::read_float(j[i], out[i]); !err.empty()) return "item " + std::to_string(i) + ": " + err;
  }
  return "";
}

// Value of the two hex digits at `at`, which must both lie inside `s`: "f0" gives 15 * 16 + 0 =
// 240. A bad digit gives -1, since 0 is a valid result.
int hex_pair(const std::string& s, size_t at) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int hi = digit(s[at]), lo = digit(s[at + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}
}  // namespace

std::string FieldCodec<int>::read(const DataValue& value, int& out, LoadContext&) {
  return json_read::read_int(json_of(value), out);
}

std::string FieldCodec<float>::read(const DataValue& value, float& out, LoadContext&) {
  return json_read::read_float(json_of(value), out);
}

std::string FieldCodec<bool>::read(const DataValue& value, bool& out, LoadContext&) {
  return json_read::read_bool(json_of(value), out);
}

std::string FieldCodec<std::string>::read(const DataValue& value, std::string& out, LoadContext&) {
  return json_read::read_text(json_of(value), out);
}

DataValue FieldCodec<int>::write(const int& v) { return v; }
DataValue FieldCodec<float>::write(const float& v) { return v; }
DataValue FieldCodec<bool>::write(const bool& v) { return v; }
DataValue FieldCodec<std::string>::write(const std::string& v) { return v; }
DataValue FieldCodec<Vec2>::write(const Vec2& v) { return data_value({v.x, v.y}); }
DataValue FieldCodec<Vec3>::write(const Vec3& v) { return data_value({v.x, v.y, v.z}); }
DataValue FieldCodec<Color>::write(const Color& v) { return data_value({v.r, v.g, v.b, v.a}); }
DataValue FieldCodec<TemplateRef>::write(const TemplateRef& v) {
  return v.path.empty() ? DataValue() : DataValue(v.path);
}

std::string FieldCodec<Vec2>::read(const DataValue& value, Vec2& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  float v[2];
  if (auto err = read_floats(j, v, 2, 2); !err.empty()) return err;
  out = {v[0], v[1]};
  return "";
}

std::string FieldCodec<Vec3>::read(const DataValue& value, Vec3& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  // The third item is optional: [1, 2] reads as (1, 2, 0).
  float v[3] = {0, 0, 0};
  if (auto err = read_floats(j, v, 2, 3); !err.empty()) return err;
  out = {v[0], v[1], v[2]};
  return "";
}

std::string FieldCodec<Color>::read(const DataValue& value, Color& out, LoadContext&) {
  const nlohmann::json& j = json_of(value);
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      int c[4] = {255, 255, 255, 255};
      // Pairs start at 1, 3, 5 and, with nine characters, 7. "#ff8000" stops after three, so alpha
      // keeps its 255 and the colour becomes (1, 128/255, 0, 1).
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
        if ((c[i] = hex_pair(s, 1 + i * 2)) < 0) return "bad colour " + s;
      out = {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f};
      return "";
    }
    return "bad colour " + s + " (use #rrggbb, #rrggbbaa or [r, g, b, a])";
  }
  float v[4] = {1, 1, 1, 1};
  if (auto err = read_floats(j, v, 3, 4); !err.empty()) return "expected a colour: " + err;
  out = {v[0], v[1], v[2], v[3]};
  return "";
}

std::string FieldCodec<ObjectRef>::read(const DataValue& value, ObjectRef& out, LoadContext& ctx) {
  const nlohmann::json& j = json_of(value);
  if (j.is_null()) {
    out = {};
    return "";
  }
  if (!j.is_string()) return "expected an object path or null";
  Object* o = ctx.object_at(j.get<std::string>());
  if (!o) return "no object at path " + j.get<std::string>();
  // Keeps the object's own reference rather than the raw pointer; write() turns it back into a
  // path, or null when get() finds no object.
  out = o->ref();
  return "";
}

DataValue FieldCodec<ObjectRef>::write(const ObjectRef& v) {
  Object* o = v.get();
  return o ? DataValue(Runtime::path_of(*o)) : DataValue();
}

std::string FieldCodec<TemplateRef>::read(const DataValue& value, TemplateRef& out, LoadContext& ctx) {
  const nlohmann::json& j = json_of(value);
  if (j.is_null()) {
    out = {};
    return "";
  }
  if (!j.is_string()) return "expected a template path or null";
  std::string path = j.get<std::string>();
  SceneSource* src = ctx.runtime().scene_source();
  bool found = false;
  if (src) {
    // Only the template's folder is listed, then full paths are compared: "Prefabs/Congrats"
    // searches "Prefabs", and a path without a slash searches "". With no scene source nothing is
    // found, so any path is an error.
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    for (const auto& p : src->templates_under(folder))
      if (p == path) found = true;
  }
  if (!found) return "no template " + path;
  out = TemplateRef{path};
  return "";
}

}  // namespace tf
