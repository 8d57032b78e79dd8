#include "engine/anim/animation_system.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/anim/animator.h"

namespace tf {
namespace {

// Calls `fn` with the first Animator of each active object (the one an object's animation is
// played by), in scene order.
template <class Fn>
void for_first_animators(const Runtime& rt, Fn fn) {
  const auto index = rt.scene_index();
  const SceneIndex::Entry<Animator>* last = nullptr;
  for (const auto& a : index->all<Animator>()) {
    if (last && last->order == a.order) continue;
    last = &a;
    fn(*a.as);
  }
}

}  // namespace

void AnimationSystem::run_step(FrameStep step, Runtime& rt) {
  if (step != FrameStep::Animation) return;
  std::vector<Ref<Animator>> order;
  for_first_animators(rt, [&](Animator& a) { order.push_back(a.ref<Animator>()); });
  const float dt = rt.delta_time();
  // Each entry is looked up again: an earlier animator's event may have destroyed or hidden it.
  for (const Ref<Animator>& ref : order)
    if (Animator* a = ref.get()) a->advance(dt);
}

double AnimationSystem::next_change(const Runtime& rt) const {
  double next = std::numeric_limits<double>::infinity();
  for_first_animators(rt, [&](const Animator& a) { next = std::min(next, a.next_change()); });
  return next;
}

void AnimationSystem::skip_time(Runtime& rt, double seconds) {
  std::vector<Animator*> animators;
  for_first_animators(rt, [&](Animator& a) { animators.push_back(&a); });
  for (Animator* a : animators) a->advance(static_cast<float>(seconds));
}

}  // namespace tf
