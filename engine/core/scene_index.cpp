// The scene index, made from the scene or carried over from the last one (see scene_index.h).
#include "engine/core/scene_index.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace tf {
namespace {

// More noted changes than this between two indexes (a scene load, a big template) and walking
// the scene is as cheap as placing each.
constexpr size_t kMostNotedChanges = 32;

}  // namespace

size_t SceneIndex::new_slot() {
  static size_t slots = 0;
  return slots++;
}

void Runtime::note_index_change(Object& o) {
  if (index_from_scene_ || o.noted_for_index_ == index_serial_) return;
  // Outside the scene (a template being built) it is in no index; attaching its root notes it.
  const Object* root = &o;
  while (const Object* p = root->parent()) root = p;
  if (!root->attached_) return;
  if (index_changes_.size() == kMostNotedChanges) {
    index_from_scene_ = true;
    index_changes_.clear();
    return;
  }
  o.noted_for_index_ = index_serial_;
  index_changes_.push_back(o.ref());
}

std::shared_ptr<const SceneIndex> Runtime::scene_index() const {
  if (index_ && index_version_ == hierarchy_version_) return index_;
  index_ = index_ && !index_from_scene_ ? index_from_last() : index_from_scene();
  index_version_ = hierarchy_version_;
  index_changes_.clear();
  index_lost_objects_ = false;
  index_from_scene_ = false;
  ++index_serial_;
  return index_;
}

std::shared_ptr<const SceneIndex> Runtime::index_from_scene() const {
  auto index = std::make_shared<SceneIndex>();
  auto objects = std::make_shared<std::vector<Object*>>();
  for (const auto* list : {&scene_roots_, &survivor_roots_})
    for (const auto& r : *list)
      if (Object* o = resolve(r)) collect(*o, true, *objects);
  auto refs = std::make_shared<std::vector<ObjectRef>>();
  refs->reserve(objects->size());
  for (const Object* o : *objects) refs->push_back(o->ref());
  index->objects_ = std::move(objects);
  index->refs_ = std::move(refs);
  return index;
}

void Runtime::place_of(const Object& o, std::vector<uint32_t>& out) const {
  out.clear();
  const Object* x = &o;
  while (true) {
    const Object* p = x->parent();
    const auto& siblings = p ? p->children_ : scene_roots_;
    auto it = std::find(siblings.begin(), siblings.end(), x->ref_);
    if (it != siblings.end()) {
      out.push_back(static_cast<uint32_t>(it - siblings.begin()));
    } else {
      it = std::find(survivor_roots_.begin(), survivor_roots_.end(), x->ref_);
      out.push_back(static_cast<uint32_t>(scene_roots_.size() + (it - survivor_roots_.begin())));
    }
    if (!p) break;
    x = p;
  }
  std::reverse(out.begin(), out.end());
}

std::shared_ptr<const SceneIndex> Runtime::index_from_last() const {
  const SceneIndex& last = *index_;
  auto index = std::make_shared<SceneIndex>();
  if (index_changes_.empty() && !index_lost_objects_) {
    // Only flags changed (a component enabled or disabled): the same objects, the same lists.
    index->objects_ = last.objects_;
    index->refs_ = last.refs_;
    index->lists_ = last.lists_;
    return index;
  }
  const uint64_t serial = index_serial_;
  // The noted objects still there, less those under another noted one: walking the highest
  // covers them.
  std::vector<Object*> tops;
  for (const ObjectRef& ref : index_changes_) {
    Object* o = resolve(ref);
    if (!o) continue;
    bool under_noted = false;
    for (const Object* p = o->parent(); p && !under_noted; p = p->parent()) under_noted = p->noted_for_index_ == serial;
    if (!under_noted) tops.push_back(o);
  }
  // Everything under them, shown or not, leaves its old place.
  std::vector<Object*> stack(tops.begin(), tops.end());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->walked_for_index_ = serial;
    for (const ObjectRef& c : o->children_)
      if (Object* ch = resolve(c)) stack.push_back(ch);
  }
  // The rest keeps its order: nothing above it changed. Destroyed objects are gone.
  const auto& last_objects = *last.objects_;
  const auto& last_refs = *last.refs_;
  std::vector<uint32_t> kept;
  kept.reserve(last_objects.size());
  for (uint32_t i = 0; i < last_refs.size(); ++i)
    if (const Object* o = resolve(last_refs[i]); o && o->walked_for_index_ != serial) kept.push_back(i);
  // The active part of each noted subtree, walked, in the order of the places they come at.
  struct Block {
    std::vector<uint32_t> place;
    std::vector<Object*> objects;
  };
  std::vector<Block> blocks;
  for (Object* top : tops) {
    if (!top->active_in_hierarchy()) continue;
    Block& b = blocks.emplace_back();
    place_of(*top, b.place);
    collect(*top, true, b.objects);
  }
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.place < b.place; });

  auto objects = std::make_shared<std::vector<Object*>>();
  auto refs = std::make_shared<std::vector<ObjectRef>>();
  std::vector<uint32_t> old_of;  // by new order: the order in the last index, or kNew
  objects->reserve(kept.size());
  const auto take_kept = [&](auto from, auto to) {
    for (auto it = from; it != to; ++it) {
      objects->push_back(last_objects[*it]);
      refs->push_back(last_refs[*it]);
      old_of.push_back(*it);
    }
  };
  auto next_kept = kept.begin();
  std::vector<uint32_t> place;
  for (const Block& b : blocks) {
    // A block goes before the first kept object that comes after its top in scene order.
    auto before = std::partition_point(next_kept, kept.end(), [&](uint32_t i) {
      place_of(*last_objects[i], place);
      return place < b.place;
    });
    take_kept(next_kept, before);
    next_kept = before;
    for (Object* o : b.objects) {
      objects->push_back(o);
      refs->push_back(o->ref());
      old_of.push_back(SceneIndex::kNew);
    }
  }
  take_kept(next_kept, kept.end());

  index->lists_.resize(last.lists_.size());
  for (size_t slot = 0; slot < last.lists_.size(); ++slot)
    if (last.lists_[slot]) index->lists_[slot] = last.lists_[slot]->carried(*objects, old_of);
  index->objects_ = std::move(objects);
  index->refs_ = std::move(refs);
  return index;
}

}  // namespace tf
