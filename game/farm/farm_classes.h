// game/farm/farm_classes.h — registers the farm's scripts with the class registry.
#pragma once

namespace tf {

void register_farm_classes();

}  // namespace tf
