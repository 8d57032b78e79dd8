// engine/core/component_class.h — what the runtime knows of a component class by name:
// how to create one, its designer-set fields, its operations callable by name, and data checks.
// Classes are described once (engine/data/class_builder.h) and kept in one process-wide registry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace tf {

class Component;
class DataValue;  // a value of scene data (engine/data/data_value.h)
class Object;
class Runtime;

/// The argument of an operation called by name: none, an int, a float or a string.
using OpArg = std::variant<std::monostate, int, float, std::string>;
using Operation = std::function<void(Component&, const OpArg&)>;

/// What a field loader may ask while a scene or template file is being read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual Runtime& runtime() = 0;
  /// An object by slash-separated path from the roots of the file the value was written in
  /// ("Canvas/Panel/HomeBtn"; in a template, from its root), or of the scene being loaded with
  /// "scene:" before the path; nullptr when there is none.
  virtual Object* object_at(std::string_view path) = 0;
};

struct FieldInfo {
  std::string name;
  std::string type;  // for messages: "int", "list of object", ...
  /// Sets the field from its data value; returns "" or a message naming what is wrong.
  std::function<std::string(Component&, const DataValue&, LoadContext&)> load;
  /// The field's current value in the data's form.
  std::function<DataValue(const Component&)> save;
  /// Appends the field's current value as bytes that differ whenever the value does: a still
  /// screen is told by comparing them from frame to frame (Component::quiet).
  std::function<void(const Component&, std::string&)> digest;
  /// A field of one to four floats (a number, a vector, a colour): how many, and reading and
  /// writing them straight, as `load` would from a list of those numbers (a write of a different
  /// value notes the change). An animation writes such fields every frame. 0 and empty otherwise.
  size_t float_count = 0;
  std::function<void(const Component&, float*)> get_floats;
  std::function<void(Component&, const float*)> set_floats;
};

/// A check run after all fields of a loaded component are set; returns "" or a message.
using DataCheck = std::function<std::string(const Component&)>;

struct ComponentClass {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::map<std::string, Operation, std::less<>> operations;
  std::vector<DataCheck> checks;
  /// Its update acts on the clock (the frame's time) itself, not only through fields it counts
  /// in: the engine cannot tell from its fields when it is still (ClassBuilder::reads_clock).
  bool reads_clock = false;
  /// The class has a quiet() of its own: it tells when it is still, not the engine.
  bool own_quiet = false;

  const FieldInfo* field(std::string_view field_name) const;
  const Operation* operation(std::string_view op_name) const;
};

class ClassRegistry {
 public:
  /// The process-wide registry.
  static ClassRegistry& global();
  /// Adds or replaces a class by name; the returned reference stays valid for the process.
  const ComponentClass& add(ComponentClass cls);
  const ComponentClass* find(std::string_view name) const;
  const ComponentClass* find(std::type_index type) const;

 private:
  std::map<std::string, std::unique_ptr<ComponentClass>, std::less<>> by_name_;
  std::map<std::type_index, const ComponentClass*> by_type_;
};

}  // namespace tf
