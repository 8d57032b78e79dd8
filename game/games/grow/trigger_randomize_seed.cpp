/*
 * Forwards two operations, registered by name in describe(), to the decider component on the
 * referenced object, looking it up afresh on each call.
 */
#include "game/games/grow/trigger_randomize_seed.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/games/grow/plant_decider.h"

namespace tf {

void TriggerRandomizeSeed::describe(ClassBuilder<TriggerRandomizeSeed>& c) {
  c.field("PlantDecider", &TriggerRandomizeSeed::PlantDecider)
      .op("TriggerAnimationEventRandomizeSeed", &TriggerRandomizeSeed::TriggerAnimationEventRandomizeSeed)
      .op("HideAllPlantIcons", &TriggerRandomizeSeed::HideAllPlantIcons);
}

void TriggerRandomizeSeed::TriggerAnimationEventRandomizeSeed() {
  // An unset reference or an object without the component makes this a no-op. The tf:: qualifier
  // is needed because the field PlantDecider hides the class name here.
  if (Object* o = PlantDecider.get())
    if (auto* decider = o->get_component<tf::PlantDecider>()) decider->RandomizeSeedIcon();
}

void TriggerRandomizeSeed::HideAllPlantIcons() {
  if (Object* o = PlantDecider.get())
    if (auto* decider = o->get_component<tf::PlantDecider>()) decider->HideSeedIcons();
}

}  // namespace tf
