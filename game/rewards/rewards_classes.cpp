/*
 * Ties each reward component type to a string name through register_class. The name is given
 * separately from the type, so renaming a C++ class leaves its public name as it is.
 */
#include "game/rewards/rewards_classes.h"

#include "engine/data/class_builder.h"
#include "game/rewards/celebration.h"
#include "game/rewards/congrats_script.h"
#include "game/rewards/instantiate_congrats.h"
#include "game/rewards/play_complete_sound_script.h"
#include "game/rewards/star_pref_script.h"

namespace tf {

void register_rewards_classes() {
  register_class<InstantiateCongrats>("InstantiateCongrats");
  register_class<CongratsScript>("CongratsScript");
  register_class<PlayCompleteSoundScript>("PlayCompleteSoundScript");
  register_class<StarPrefScript>("StarPrefScript");
  register_class<Celebration>("Celebration");
}

}  // namespace tf
