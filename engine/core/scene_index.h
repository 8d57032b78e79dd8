// engine/core/scene_index.h — the active objects in scene order and, class by class, the
// components that are one, kept from frame to frame. The runtime makes a new index the first time
// one is asked for after Runtime::hierarchy_version moved (an object attached, re-parented, shown,
// hidden or destroyed, a component added, enabled or disabled), so a frame that changes none of
// that walks the scene not at all, and one that does walks it once. A class's list is made from the
// objects the first time that class is asked for, then kept with the index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/object.h"

namespace tf {

class SceneIndex {
 public:
  /// A component that is a T, the object it is on being objects()[order].
  template <class T>
  struct Entry {
    T* as;
    Component* component;
    uint32_t order;
  };

  /// Every object active in the hierarchy, in scene order (Runtime::scene_order(true) when the
  /// index was made).
  const std::vector<Object*>& objects() const { return objects_; }
  /// Every component that is a T (class or interface; enabled or not) on objects(), in scene order
  /// and, on one object, in component order.
  template <class T>
  const std::vector<Entry<T>>& all() const;

 private:
  friend class Runtime;
  struct ListBase {
    virtual ~ListBase() = default;
  };
  template <class T>
  struct List : ListBase {
    std::vector<Entry<T>> entries;
  };
  // A small number per class asked for, the same in every index.
  static size_t new_slot();
  template <class T>
  static size_t slot_of() {
    static const size_t slot = new_slot();
    return slot;
  }

  std::vector<Object*> objects_;
  mutable std::vector<std::unique_ptr<ListBase>> lists_;  // by slot_of<T>(), made when first asked
};

template <class T>
const std::vector<SceneIndex::Entry<T>>& SceneIndex::all() const {
  const size_t slot = slot_of<T>();
  if (slot >= lists_.size()) lists_.resize(slot + 1);
  if (!lists_[slot]) {
    auto list = std::make_unique<List<T>>();
    for (uint32_t i = 0; i < objects_.size(); ++i)
      for (const auto& c : objects_[i]->components())
        if (T* t = component_cast<T>(c.get())) list->entries.push_back({t, c.get(), i});
    lists_[slot] = std::move(list);
  }
  return static_cast<const List<T>&>(*lists_[slot]).entries;
}

}  // namespace tf
