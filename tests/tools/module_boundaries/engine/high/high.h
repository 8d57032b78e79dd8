/*
 * Declares `high()` and brings in `engine/low/low.h` for whoever includes it.
 */
#pragma once
#include "engine/low/low.h"
int high();
