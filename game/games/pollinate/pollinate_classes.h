// game/games/pollinate/pollinate_classes.h — registers the Pollinate game's scripts for scene data.
#pragma once

namespace tf {

void register_pollinate_classes();

}  // namespace tf
