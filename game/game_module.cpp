/*
 * Registers the script classes in two steps: the general groups by direct calls, then each game's
 * own through the function pointer in its table row, so a new game needs a row there and no change
 * here.
 */
#include "game/game_module.h"

#include "game/behaviours/animation_event_classes.h"
#include "game/behaviours/click_relay_classes.h"
#include "game/behaviours/drag_classes.h"
#include "game/behaviours/movers_classes.h"
#include "game/behaviours/touch_classes.h"
#include "game/games/game_table.h"
#include "game/parents/parents_classes.h"
#include "game/rewards/rewards_classes.h"
#include "game/shell/shell_classes.h"

namespace tf {

void register_game_classes() {
  register_shell_classes();
  register_rewards_classes();
  register_mover_classes();
  register_drag_classes();
  register_animation_event_classes();
  register_click_relay_classes();
  register_touch_classes();
  register_parents_classes();
  // Each game's own classes, from the table of games.
  for (const GameRow& game : game_table()) game.register_classes();
}

}  // namespace tf
