#pragma once
#include "engine/high/high.h"
#include "engine/data/class_builder.h"
