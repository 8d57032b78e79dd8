// game/games/grow/trigger_randomize_seed.h — on an animated object: its animation events ask the
// PlantDecider on `PlantDecider` for a new order, or to hide the order's icons.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class TriggerRandomizeSeed : public Component {
 public:
  static void describe(ClassBuilder<TriggerRandomizeSeed>& c);

  void TriggerAnimationEventRandomizeSeed();
  void HideAllPlantIcons();

  /// Designer-set: the object that carries the PlantDecider.
  ObjectRef PlantDecider;
};

}  // namespace tf
