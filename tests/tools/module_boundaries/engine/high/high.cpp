/*
 * Defines high() as the constant 1, which low() passes on.
 */
#include "engine/high/high.h"
#include "engine/middle/middle.h"
int high() { return 1; }
