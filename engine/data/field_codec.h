// engine/data/field_codec.h — how a designer-set field of type T is read from scene data and
// written back (for the automation driver's `get` and for messages).
// Specialise FieldCodec<T> next to the type that needs it (sprites in engine/render, clips in
// engine/audio); the built-in types are here. `read` returns "" or a message that says what is
// wrong with the value ("expected a number"); the loader adds the file, object path and field.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component_class.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace tf {

template <class T, class Enable = void>
struct FieldCodec;  // no codec: a field of this type cannot be described

template <>
struct FieldCodec<int> {
  static constexpr const char* kType = "int";
  static std::string read(const nlohmann::json& j, int& out, LoadContext&);
  static nlohmann::json write(const int& v) { return v; }
};

template <>
struct FieldCodec<float> {
  static constexpr const char* kType = "number";
  static std::string read(const nlohmann::json& j, float& out, LoadContext&);
  static nlohmann::json write(const float& v) { return v; }
};

template <>
struct FieldCodec<bool> {
  static constexpr const char* kType = "bool";
  static std::string read(const nlohmann::json& j, bool& out, LoadContext&);
  static nlohmann::json write(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kType = "text";
  static std::string read(const nlohmann::json& j, std::string& out, LoadContext&);
  static nlohmann::json write(const std::string& v) { return v; }
};

/// Vectors are [x, y] / [x, y, z] arrays.
template <>
struct FieldCodec<Vec2> {
  static constexpr const char* kType = "vector2";
  static std::string read(const nlohmann::json& j, Vec2& out, LoadContext&);
  static nlohmann::json write(const Vec2& v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static constexpr const char* kType = "vector3";
  static std::string read(const nlohmann::json& j, Vec3& out, LoadContext&);
  static nlohmann::json write(const Vec3& v) { return {v.x, v.y, v.z}; }
};

/// Colours are [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static constexpr const char* kType = "colour";
  static std::string read(const nlohmann::json& j, Color& out, LoadContext&);
  static nlohmann::json write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};

/// An object reference is the object's path in the same file ("Canvas/Panel/HomeBtn"), or null.
template <>
struct FieldCodec<ObjectRef> {
  static constexpr const char* kType = "object";
  static std::string read(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx);
  static nlohmann::json write(const ObjectRef& v);
};

/// A component reference is the path of the object that carries it, or null; the object must
/// carry a component of type T.
template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr const char* kType = "component";
  static std::string read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    ObjectRef obj;
    if (auto err = FieldCodec<ObjectRef>::read(j, obj, ctx); !err.empty()) return err;
    out = {};
    if (!obj) return "";
    T* c = obj.get()->template get_component<T>();
    if (!c) return "object " + j.get<std::string>() + " has no component of the referenced type";
    out = Ref<T>{obj, dynamic_cast<Component*>(c)->serial()};
    return "";
  }
  static nlohmann::json write(const Ref<T>& v) { return FieldCodec<ObjectRef>::write(v.object); }
};

/// A template reference is its path ("Prefabs/Congrats"); it must name an existing template.
template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* kType = "template";
  static std::string read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx);
  static nlohmann::json write(const TemplateRef& v) { return v.path.empty() ? nlohmann::json() : nlohmann::json(v.path); }
};

/// Lists are arrays of the element's form.
template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr const char* kType = "list";
  static std::string read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list";
    std::vector<T> items(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (auto err = FieldCodec<T>::read(j[i], items[i], ctx); !err.empty())
        return "item " + std::to_string(i) + ": " + err;
    out = std::move(items);
    return "";
  }
  static nlohmann::json write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& item : v) a.push_back(FieldCodec<T>::write(item));
    return a;
  }
};

}  // namespace tf
