#include "engine/high/high.h"
#include "engine/low/internal/world.h"
