#include "engine/high/high.h"
#include <nlohmann/json_fwd.hpp>
