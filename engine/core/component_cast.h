// engine/core/component_cast.h — what dynamic_cast<T*> of a component gives, without paying for a
// cast each time. Where the T part of a component lies depends only on the component's concrete
// class, so it is found once per class and T (with dynamic_cast) and kept for the process; a
// lookup is then a hash of the class's type_info address. Finding components by class or interface
// in the frame (get_component, handles, the systems' lists) goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace tf {
namespace detail {

inline constexpr std::ptrdiff_t kNotThatClass = PTRDIFF_MIN;

// Bytes from a component of `c`'s concrete class to its T part, or kNotThatClass. A class whose
// type_info is found at two addresses (one per shared library) just gets two entries.
template <class T>
std::ptrdiff_t offset_of_part(const Component& c) {
  static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  static const std::type_info* last_type = nullptr;
  static std::ptrdiff_t last_offset = kNotThatClass;
  const std::type_info* type = &typeid(c);
  if (type == last_type) return last_offset;
  auto it = offsets.find(type);
  if (it == offsets.end()) {
    const T* part = dynamic_cast<const T*>(&c);
    const std::ptrdiff_t offset =
        part ? reinterpret_cast<const char*>(part) - reinterpret_cast<const char*>(&c) : kNotThatClass;
    it = offsets.emplace(type, offset).first;
  }
  last_type = type;
  last_offset = it->second;
  return last_offset;
}

}  // namespace detail

/// dynamic_cast<T*>(c): the component as a T (its class or one of its interfaces), or nullptr.
template <class T>
T* component_cast(Component* c) {
  using Part = std::remove_cv_t<T>;
  if (!c) return nullptr;
  const std::ptrdiff_t offset = detail::offset_of_part<Part>(*c);
  if (offset == detail::kNotThatClass) return nullptr;
  return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <class T>
const T* component_cast(const Component* c) {
  return component_cast<const T>(const_cast<Component*>(c));
}

}  // namespace tf
