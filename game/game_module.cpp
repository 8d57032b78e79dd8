#include "game/game_module.h"

#include "game/behaviours/movers_classes.h"
#include "game/behaviours/touch_classes.h"
#include "game/games/pair/pair_classes.h"
#include "game/games/pollinate/pollinate_classes.h"
#include "game/rewards/rewards_classes.h"
#include "game/shell/shell_classes.h"

namespace tf {

void register_game_classes() {
  register_shell_classes();
  register_rewards_classes();
  register_pair_classes();
  register_mover_classes();
  register_pollinate_classes();
  register_touch_classes();
}

}  // namespace tf
