// game/farm/farm_attraction_classes.h — registers the farm's attractions for scene data: the
// garden and its watering can, the chicken coop and the barn.
#pragma once

namespace tf {

void register_farm_attraction_classes();

}  // namespace tf
