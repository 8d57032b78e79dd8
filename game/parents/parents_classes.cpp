/*
 * Registers the component classes of the parents' area, each under a string equal to its C++ name;
 * a new component of this group needs its own line here to be registered with them.
 */
#include "game/parents/parents_classes.h"

#include "engine/data/class_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/parents/game_stars_row.h"
#include "game/parents/good_night_script.h"
#include "game/parents/level_slider.h"
#include "game/parents/parent_corner_script.h"
#include "game/parents/parent_gate_script.h"
#include "game/parents/play_clock.h"
#include "game/parents/reset_progress_hold.h"

namespace tf {

void register_parents_classes() {
  register_class<PlayClock>("PlayClock");
  register_class<ParentGateScript>("ParentGateScript");
  register_class<ParentCornerScript>("ParentCornerScript");
  register_class<LevelSlider>("LevelSlider");
  register_class<ResetProgressHold>("ResetProgressHold");
  register_class<GameStarsRow>("GameStarsRow");
  register_class<GoodNightScript>("GoodNightScript");
}

}  // namespace tf
