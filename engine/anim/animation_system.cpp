/*
 * Drives the scene's animators in three ways: a normal frame step, a query for the soonest change
 * and a jump in time. Each walks the scene order and leaves state to the Animator, which ignores
 * calls while it is not running.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/anim/animator.h"

namespace tf {

void AnimationSystem::run_step(FrameStep step, Runtime& rt) {
  if (step != FrameStep::Animation) return;
  // Collected before any advance, so event callbacks cannot disturb the walk over the scene.
  std::vector<Ref<Animator>> order;
  for (Object* o : rt.scene_order(true))
    if (Animator* a = o->get_component<Animator>()) order.push_back(a->ref<Animator>());
  const float dt = rt.delta_time();
  // Each entry is looked up again: an earlier animator's event may have destroyed or hidden it.
  for (const Ref<Animator>& ref : order)
    if (Animator* a = ref.get()) a->advance(dt);
}

double AnimationSystem::next_change(const Runtime& rt) const {
  // Stays infinite when no animator has a change ahead.
  double next = std::numeric_limits<double>::infinity();
  for (Object* o : rt.scene_order(true))
    if (const Animator* a = o->get_component<Animator>()) next = std::min(next, a->next_change());
  return next;
}

void AnimationSystem::skip_time(Runtime& rt, double seconds) {
  for (Object* o : rt.scene_order(true))
    if (Animator* a = o->get_component<Animator>()) a->advance(static_cast<float>(seconds));
}

}  // namespace tf
