// engine/data/class_builder.h — describes a component class once: its name, its designer-set
// fields (with their code defaults, which are simply the member initialisers), its operations
// callable by name (delayed calls, animation events, button bindings) and its data checks.
//
//   void Player::describe(ClassBuilder<Player>& c) {
//     c.field("PlayerStars", &Player::PlayerStars);
//     c.op("SaveScore", &Player::SaveScore);            // void()
//     c.op("GetAspectRatio", &Player::GetAspectRatio);  // void(float)
//     c.min_items("diffBtnL", &DifficultyPanelScript::diffBtnL, 4);
//   }
//   register_class<Player>("Player");   // at start-up, e.g. from register_game_classes()
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_class.h"
#include "engine/data/field_codec.h"

namespace tf {

// The codecs of lists and component references, declared in field_codec.h: templates over the
// element's or the component's type, written on DataValue (no JSON), which only a class
// description instantiates.

template <class T>
std::string FieldCodec<Ref<T>>::read(const DataValue& j, Ref<T>& out, LoadContext& ctx) {
  ObjectRef obj;
  if (auto err = FieldCodec<ObjectRef>::read(j, obj, ctx); !err.empty()) return err;
  out = {};
  if (!obj) return "";
  T* c = obj.get()->template get_component<T>();
  if (!c) return "object " + j.as_text() + " has no component of the referenced type";
  out = Ref<T>{obj, dynamic_cast<Component*>(c)->serial()};
  return "";
}

template <class T>
DataValue FieldCodec<Ref<T>>::write(const Ref<T>& v) {
  return FieldCodec<ObjectRef>::write(v.object);
}

template <class T>
std::string FieldCodec<std::vector<T>>::read(const DataValue& j, std::vector<T>& out, LoadContext& ctx) {
  if (!j.is_list()) return "expected a list";
  std::vector<T> items(j.size());
  for (size_t i = 0; i < j.size(); ++i)
    if (auto err = FieldCodec<T>::read(j[i], items[i], ctx); !err.empty()) return "item " + std::to_string(i) + ": " + err;
  out = std::move(items);
  return "";
}

template <class T>
DataValue FieldCodec<std::vector<T>>::write(const std::vector<T>& v) {
  std::vector<DataValue> items;
  items.reserve(v.size());
  for (const auto& item : v) items.push_back(FieldCodec<T>::write(item));
  return DataValue::list(std::move(items));
}

// The bytes of a field's value that Component::quiet compares from frame to frame.
template <class F>
void field_digest(const F& v, std::string& out) {
  if constexpr (std::is_same_v<F, std::string>) {
    const size_t n = v.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n).append(v);
  } else if constexpr (requires { v.size(); v.begin(); typename F::value_type; }) {
    const size_t n = v.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    for (const auto& item : v) field_digest(item, out);
  } else if constexpr (std::is_same_v<F, TemplateRef>) {
    field_digest(v.path, out);
  } else if constexpr (requires(std::string& s) { FieldCodec<F>::digest(v, s); }) {
    FieldCodec<F>::digest(v, out);  // a codec that knows a cheaper form than its data's text
  } else if constexpr (std::is_trivially_copyable_v<F>) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  } else {
    out.append(FieldCodec<F>::write(v).dump()).push_back('\0');
  }
}

// What a class description builds, written once per field type or argument kind rather than once
// per class: a member of T is reached through the same member as a member of Component (T derives
// from Component, and a component described as T is always a T), so the loaders, savers and
// operations of two classes with fields of one type are the same code.
namespace class_detail {

template <class F>
FieldInfo field_info(std::string name, F Component::*m) {
  FieldInfo info;
  info.name = std::move(name);
  info.type = FieldCodec<F>::kType;
  info.load = [m](Component& c, const DataValue& j, LoadContext& ctx) {
    F& field = c.*m;
    // What follows from the object may read the field: a different value is a change of it.
    if constexpr (std::is_trivially_copyable_v<F>) {
      const F was = field;
      std::string err = FieldCodec<F>::read(j, field, ctx);
      if (std::memcmp(&was, &field, sizeof field) != 0) c.note_change();
      return err;
    } else {
      std::string err = FieldCodec<F>::read(j, field, ctx);
      c.note_change();
      return err;
    }
  };
  info.save = [m](const Component& c) { return FieldCodec<F>::write(c.*m); };
  info.digest = [m](const Component& c, std::string& out) { field_digest(c.*m, out); };
  if constexpr (std::is_same_v<F, float> || std::is_same_v<F, Vec2> || std::is_same_v<F, Vec3> ||
                std::is_same_v<F, Color>) {
    static_assert(sizeof(F) % sizeof(float) == 0);
    info.float_count = sizeof(F) / sizeof(float);
    info.get_floats = [m](const Component& c, float* out) { std::memcpy(out, &(c.*m), sizeof(F)); };
    info.set_floats = [m](Component& c, const float* in) {
      F& field = c.*m;
      if (std::memcmp(&field, in, sizeof field) == 0) return;
      std::memcpy(static_cast<void*>(&field), in, sizeof field);  // F is floats and nothing else
      c.note_change();
    };
  }
  return info;
}

inline Operation op_plain(void (Component::*fn)()) {
  return [fn](Component& c, const OpArg&) { (c.*fn)(); };
}
inline Operation op_int(void (Component::*fn)(int)) {
  return [fn](Component& c, const OpArg& a) {
    int v = 0;
    if (auto* i = std::get_if<int>(&a)) v = *i;
    else if (auto* f = std::get_if<float>(&a)) v = static_cast<int>(*f);
    (c.*fn)(v);
  };
}
inline Operation op_float(void (Component::*fn)(float)) {
  return [fn](Component& c, const OpArg& a) {
    float v = 0;
    if (auto* f = std::get_if<float>(&a)) v = *f;
    else if (auto* i = std::get_if<int>(&a)) v = static_cast<float>(*i);
    (c.*fn)(v);
  };
}
inline Operation op_bool(void (Component::*fn)(bool)) {
  return [fn](Component& c, const OpArg& a) {
    bool v = false;
    if (auto* i = std::get_if<int>(&a)) v = *i != 0;
    (c.*fn)(v);
  };
}
inline Operation op_text(void (Component::*fn)(std::string)) {
  return [fn](Component& c, const OpArg& a) {
    std::string v;
    if (auto* s = std::get_if<std::string>(&a)) v = *s;
    (c.*fn)(v);
  };
}

template <class E>
DataCheck min_items_check(std::string name, std::vector<E> Component::*m, size_t n) {
  return [name = std::move(name), m, n](const Component& c) -> std::string {
    const auto& list = c.*m;
    if (list.size() < n)
      return "field " + name + ": needs at least " + std::to_string(n) + " entries, has " + std::to_string(list.size());
    if constexpr (std::is_same_v<E, ObjectRef>)
      for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) return "field " + name + ": entry " + std::to_string(i) + " is empty";
    return "";
  };
}

template <class F>
DataCheck required_check(std::string name, F Component::*m) {
  return [name = std::move(name), m](const Component& c) -> std::string {
    return static_cast<bool>(c.*m) ? "" : "field " + name + ": is required";
  };
}

}  // namespace class_detail

template <class T>
class ClassBuilder {
  static_assert(std::is_base_of_v<Component, T>);

 public:
  explicit ClassBuilder(ComponentClass& cls) : cls_(cls) {}

  /// A designer-set field stored in member `m`.
  template <class F>
  ClassBuilder& field(std::string name, F T::*m) {
    cls_.fields.push_back(class_detail::field_info<F>(std::move(name), static_cast<F Component::*>(m)));
    return *this;
  }

  /// The class's update acts on the frame's time by itself (a deadline compared with time(), a
  /// count kept outside its fields): its component is never taken for still by the engine, only
  /// by its own quiet(). A count of time kept in a field needs no such word: the field changes.
  ClassBuilder& reads_clock() {
    cls_.reads_clock = true;
    return *this;
  }

  /// An operation without argument.
  ClassBuilder& op(std::string name, void (T::*fn)()) {
    cls_.operations[std::move(name)] = class_detail::op_plain(static_cast<void (Component::*)()>(fn));
    return *this;
  }
  /// An operation with an int argument (a missing or other argument reads as 0).
  ClassBuilder& op(std::string name, void (T::*fn)(int)) {
    cls_.operations[std::move(name)] = class_detail::op_int(static_cast<void (Component::*)(int)>(fn));
    return *this;
  }
  /// An operation with a float argument.
  ClassBuilder& op(std::string name, void (T::*fn)(float)) {
    cls_.operations[std::move(name)] = class_detail::op_float(static_cast<void (Component::*)(float)>(fn));
    return *this;
  }
  /// An operation with a bool argument (int 0/1 from data).
  ClassBuilder& op(std::string name, void (T::*fn)(bool)) {
    cls_.operations[std::move(name)] = class_detail::op_bool(static_cast<void (Component::*)(bool)>(fn));
    return *this;
  }
  /// An operation with a text argument.
  ClassBuilder& op(std::string name, void (T::*fn)(std::string)) {
    cls_.operations[std::move(name)] = class_detail::op_text(static_cast<void (Component::*)(std::string)>(fn));
    return *this;
  }
  /// Any callable taking (T&, const OpArg&).
  template <class Fn>
  ClassBuilder& op_with(std::string name, Fn fn) {
    cls_.operations[std::move(name)] = [fn](Component& c, const OpArg& a) { fn(static_cast<T&>(c), a); };
    return *this;
  }

  /// A load-time check: list field `m` must hold at least `n` entries that all resolve.
  template <class E>
  ClassBuilder& min_items(std::string name, std::vector<E> T::*m, size_t n) {
    cls_.checks.push_back(class_detail::min_items_check<E>(std::move(name), static_cast<std::vector<E> Component::*>(m), n));
    return *this;
  }
  /// A load-time check: reference field `m` must be set.
  template <class F>
  ClassBuilder& required(std::string name, F T::*m) {
    cls_.checks.push_back(class_detail::required_check<F>(std::move(name), static_cast<F Component::*>(m)));
    return *this;
  }
  /// Any check; returns "" or a message.
  template <class Fn>
  ClassBuilder& check(Fn fn) {
    cls_.checks.push_back([fn](const Component& c) -> std::string { return fn(static_cast<const T&>(c)); });
    return *this;
  }

 private:
  ComponentClass& cls_;
};

/// Registers T under `name` in the global registry, described by T::describe(ClassBuilder<T>&) when
/// T has one. Calling it again replaces the entry. Returns the class.
template <class T>
const ComponentClass& register_class(std::string name) {
  ComponentClass cls;
  cls.name = std::move(name);
  cls.type = typeid(T);
  cls.create = [] { return std::make_unique<T>(); };
  cls.own_quiet = !std::is_same_v<decltype(&T::quiet), decltype(&Component::quiet)>;
  ClassBuilder<T> builder(cls);
  if constexpr (requires { T::describe(builder); }) T::describe(builder);
  return ClassRegistry::global().add(std::move(cls));
}

}  // namespace tf
