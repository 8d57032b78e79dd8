#include "engine/low/low.h"
#include "engine/low/internal/world.h"
