// engine/data/field_codec.h — how a designer-set field of type T is read from scene data and
// written back (for the automation driver's `get` and for messages), as a DataValue. Only
// declarations: the codecs of the closed set of field types are compiled once, in the .cpp of
// the module that owns the type (here the built-in ones, in field_codec.cpp); those of lists and
// component references are small templates over DataValue in class_builder.h. No JSON here, so a
// component's header may declare its codec and a script compiles no JSON at all.
// Specialise FieldCodec<T> next to the type that needs it (sprites in engine/render, clips in
// engine/audio); the built-in types are here. `read` returns "" or a message that says what is
// wrong with the value ("expected a number"); the loader adds the file, object path and field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component_class.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/data_value.h"

namespace tf {

template <class T, class Enable = void>
struct FieldCodec;  // no codec: a field of this type cannot be described

template <>
struct FieldCodec<int> {
  static constexpr const char* kType = "int";
  static std::string read(const DataValue& j, int& out, LoadContext&);
  static DataValue write(const int& v);
};

template <>
struct FieldCodec<float> {
  static constexpr const char* kType = "number";
  static std::string read(const DataValue& j, float& out, LoadContext&);
  static DataValue write(const float& v);
};

template <>
struct FieldCodec<bool> {
  static constexpr const char* kType = "bool";
  static std::string read(const DataValue& j, bool& out, LoadContext&);
  static DataValue write(const bool& v);
};

template <>
struct FieldCodec<std::string> {
  static constexpr const char* kType = "text";
  static std::string read(const DataValue& j, std::string& out, LoadContext&);
  static DataValue write(const std::string& v);
};

/// Vectors are [x, y] / [x, y, z] arrays.
template <>
struct FieldCodec<Vec2> {
  static constexpr const char* kType = "vector2";
  static std::string read(const DataValue& j, Vec2& out, LoadContext&);
  static DataValue write(const Vec2& v);
};

template <>
struct FieldCodec<Vec3> {
  static constexpr const char* kType = "vector3";
  static std::string read(const DataValue& j, Vec3& out, LoadContext&);
  static DataValue write(const Vec3& v);
};

/// Colours are [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static constexpr const char* kType = "colour";
  static std::string read(const DataValue& j, Color& out, LoadContext&);
  static DataValue write(const Color& v);
};

/// An object reference is the object's path in the same file ("Canvas/Panel/HomeBtn"), or null.
template <>
struct FieldCodec<ObjectRef> {
  static constexpr const char* kType = "object";
  static std::string read(const DataValue& j, ObjectRef& out, LoadContext& ctx);
  static DataValue write(const ObjectRef& v);
};

/// A component reference is the path of the object that carries it, or null; the object must
/// carry a component of type T.
template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr const char* kType = "component";
  static std::string read(const DataValue& j, Ref<T>& out, LoadContext& ctx);
  static DataValue write(const Ref<T>& v);
};

/// A template reference is its path ("Prefabs/Congrats"); it must name an existing template.
template <>
struct FieldCodec<TemplateRef> {
  static constexpr const char* kType = "template";
  static std::string read(const DataValue& j, TemplateRef& out, LoadContext& ctx);
  static DataValue write(const TemplateRef& v);
};

/// Lists are arrays of the element's form.
template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr const char* kType = "list";
  static std::string read(const DataValue& j, std::vector<T>& out, LoadContext& ctx);
  static DataValue write(const std::vector<T>& v);
};

}  // namespace tf
