// game/rewards/rewards_classes.h — what a won game shows and pays: the congratulations screen and
// the reward stars.
#pragma once

namespace tf {

/// Registers the reward scripts under their public names. Call once at start-up.
void register_rewards_classes();

}  // namespace tf
