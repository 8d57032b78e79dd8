// engine/core/scene_index.h — the active objects in scene order and, class by class, the
// components that are one, kept from frame to frame. The runtime makes a new index the first time
// one is asked for after Runtime::hierarchy_version moved (an object attached, re-parented, shown,
// hidden or destroyed, a component added, enabled or disabled), so a frame that changes none of
// that walks the scene not at all. A class's list is made from the objects the first time that
// class is asked for, then kept with the index.
//
// A new index is made from the one before, not from the scene: the runtime notes the objects
// whose place, activity or components changed (Runtime::note_index_change), and the new index
// keeps every other object's place and entries, drops the destroyed ones, and walks and casts only
// the subtrees of the noted objects, put where the scene order puts them. A frame that spawns or
// destroys one object copies the lists with their new numbering and looks at that object alone;
// one that only enables or disables components shares the lists of the index before (those flags
// are read from the components as each list is used). Many changes at once (a scene load) make it
// from the scene instead. Either way it equals the index made from the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/handle.h"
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
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  /// Every object active in the hierarchy, in scene order (Runtime::scene_order(true) when the
  /// index was made).
  const std::vector<Object*>& objects() const { return *objects_; }
  /// Every component that is a T (class or interface; enabled or not) on objects(), in scene order
  /// and, on one object, in component order.
  template <class T>
  const std::vector<Entry<T>>& all() const;

 private:
  friend class Runtime;
  struct ListBase {
    virtual ~ListBase() = default;
    /// This list carried over to `next`: the entries of an object kept from this list's index
    /// (old_of[i], the object's order in it) renumbered, those of a new one (old_of[i] ==
    /// kNew) found by casting its components.
    virtual std::shared_ptr<const ListBase> carried(const std::vector<Object*>& next,
                                                    const std::vector<uint32_t>& old_of) const = 0;
  };
  template <class T>
  struct List : ListBase {
    std::vector<Entry<T>> entries;
    static void add(std::vector<Entry<T>>& out, const Object& o, uint32_t order) {
      for (const auto& c : o.components())
        if (T* t = component_cast<T>(c.get())) out.push_back({t, c.get(), order});
    }
    std::shared_ptr<const ListBase> carried(const std::vector<Object*>& next,
                                            const std::vector<uint32_t>& old_of) const override;
  };
  static constexpr uint32_t kNew = UINT32_MAX;
  // A small number per class asked for, the same in every index.
  static size_t new_slot();
  template <class T>
  static size_t slot_of() {
    static const size_t slot = new_slot();
    return slot;
  }

  std::shared_ptr<const std::vector<Object*>> objects_;
  std::shared_ptr<const std::vector<ObjectRef>> refs_;  // objects_' handles, to tell the destroyed
  // By slot_of<T>(), made when first asked; shared with the next index while they hold.
  mutable std::vector<std::shared_ptr<const ListBase>> lists_;
};

template <class T>
const std::vector<SceneIndex::Entry<T>>& SceneIndex::all() const {
  const size_t slot = slot_of<T>();
  if (slot >= lists_.size()) lists_.resize(slot + 1);
  if (!lists_[slot]) {
    auto list = std::make_shared<List<T>>();
    const auto& objects = *objects_;
    for (uint32_t i = 0; i < objects.size(); ++i) List<T>::add(list->entries, *objects[i], i);
    lists_[slot] = std::move(list);
  }
  return static_cast<const List<T>&>(*lists_[slot]).entries;
}

template <class T>
std::shared_ptr<const SceneIndex::ListBase> SceneIndex::List<T>::carried(const std::vector<Object*>& next,
                                                                         const std::vector<uint32_t>& old_of) const {
  auto list = std::make_shared<List<T>>();
  list->entries.reserve(entries.size());
  // Kept objects keep their order among themselves, so their entries come up in turn.
  size_t e = 0;
  for (uint32_t i = 0; i < next.size(); ++i) {
    if (old_of[i] == kNew) {
      add(list->entries, *next[i], i);
      continue;
    }
    while (e < entries.size() && entries[e].order < old_of[i]) ++e;
    for (; e < entries.size() && entries[e].order == old_of[i]; ++e)
      list->entries.push_back({entries[e].as, entries[e].component, i});
  }
  return list;
}

}  // namespace tf
