#pragma once
#include "engine/data/data_json.h"
