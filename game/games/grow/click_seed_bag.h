// game/games/grow/click_seed_bag.h — on the seed bag: each tap plants the order's next seed, until
// the order's number of seeds is in, and bounces the bag with a click (also after the last seed).
// Taps arrive only while the bag's collider is enabled (the controller decides, PlantDecider
// switches it). A tap without an order, or one whose plant cannot be made, does nothing at all.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/pointer_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;

class ClickSeedBag : public Component, public PointerHandler {
 public:
  static constexpr const char* kBounceState = "SeedbagAnimation";

  static void describe(ClassBuilder<ClickSeedBag>& c);

  /// 1 (and a log line) when every seed of the order is planted, else 0.
  int GetCountInstantiateState();

  void on_pointer_tap(const PointerEvent&) override;

  /// A copy of the shared seed name, refreshed every frame.
  std::string SeedName;
  /// Seeds planted for the current order; the controller sets it back to 0.
  int CountInstantiate = 0;
  /// Designer-set: the bag's animator.
  Ref<Animator> _anim;

 protected:
  void update() override;
};

}  // namespace tf
