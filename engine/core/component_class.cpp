/*
 * Keeps class descriptions reachable by name and by C++ type, and looks up fields and operations
 * within one; a failed lookup gives nullptr. The name map owns each description, while the type
 * map only points at it.
 */
#include "engine/core/component_class.h"

namespace tf {

const FieldInfo* ComponentClass::field(std::string_view field_name) const {
  for (const auto& f : fields)
    if (f.name == field_name) return &f;
  return nullptr;
}

const Operation* ComponentClass::operation(std::string_view op_name) const {
  auto it = operations.find(op_name);
  return it == operations.end() ? nullptr : &it->second;
}

ClassRegistry& ClassRegistry::global() {
  static ClassRegistry registry;
  return registry;
}

const ComponentClass& ClassRegistry::add(ComponentClass cls) {
  auto type = cls.type;
  auto& slot = by_name_[cls.name];
  // Adding a name again refills the same heap object, so earlier pointers stay valid.
  if (!slot) slot = std::make_unique<ComponentClass>();
  *slot = std::move(cls);
  by_type_[type] = slot.get();
  return *slot;
}

const ComponentClass* ClassRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second.get();
}

const ComponentClass* ClassRegistry::find(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

}  // namespace tf
