#include "game/parents/progress_reset.h"

#include "engine/core/runtime.h"
#include "engine/save/save_stores.h"
#include "game/shell/player.h"

namespace tf {

void reset_progress(Runtime& rt) {
  if (auto* stores = rt.service<SaveStores>()) stores->game.clear();
  // The profile writes its stars back on quit and after a game: from now on they are those of a
  // first start, so nothing of the old progress comes back.
  if (Player* player = Player::Instance()) player->ForgetProgress();
  rt.log().info("parents' corner: the progress was reset");
}

}  // namespace tf
