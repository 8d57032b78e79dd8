// engine/data/field_codec.h — how a designer-set field of type T is read from scene data and
// written back (for the automation driver's `get` and for messages). Only declarations: the JSON
// library is forward-declared here, so that a component's header may declare its codec without
// pulling the library into every script; the codecs' bodies live in .cpp files, and those of
// lists and component references in class_builder.h.
// Specialise FieldCodec<T> next to the type that needs it (sprites in engine/render, clips in
// engine/audio); the built-in types are here. `read` returns "" or a message that says what is
// wrong with the value ("expected a number"); the loader adds the file, object path and field.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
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
  static nlohmann::json write(const int& v);
};

template <>
struct FieldCodec<float> {
  static constexpr const char* kType = "number";
  static std::string read(const nlohmann::json& j, float& out, LoadContext&);
  static nlohmann::json write(const float& v);
};

template <>
struct FieldCodec<bool> {
  static constexpr const char* kType = "bool";
  static std::string read(const nlohmann::json& j, bool& out, LoadContext&);
  static nlohmann::json write(const bool& v);
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kType = "text";
  static std::string read(const nlohmann::json& j, std::string& out, LoadContext&);
  static nlohmann::json write(const std::string& v);
};

/// Vectors are [x, y] / [x, y, z] arrays.
template <>
struct FieldCodec<Vec2> {
  static constexpr const char* kType = "vector2";
  static std::string read(const nlohmann::json& j, Vec2& out, LoadContext&);
  static nlohmann::json write(const Vec2& v);
};

template <>
struct FieldCodec<Vec3> {
  static constexpr const char* kType = "vector3";
  static std::string read(const nlohmann::json& j, Vec3& out, LoadContext&);
  static nlohmann::json write(const Vec3& v);
};

/// Colours are [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static constexpr const char* kType = "colour";
  static std::string read(const nlohmann::json& j, Color& out, LoadContext&);
  static nlohmann::json write(const Color& v);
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
  static std::string read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx);
  static nlohmann::json write(const Ref<T>& v);
};

/// A template reference is its path ("Prefabs/Congrats"); it must name an existing template.
template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* kType = "template";
  static std::string read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx);
  static nlohmann::json write(const TemplateRef& v);
};

/// Lists are arrays of the element's form.
template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr const char* kType = "list";
  static std::string read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx);
  static nlohmann::json write(const std::vector<T>& v);
};

}  // namespace tf
