/*
 * Implements low() by calling high(), so it returns 1.
 */
#include "engine/low/low.h"
#include "engine/high/high.h"
int low() { return high(); }
