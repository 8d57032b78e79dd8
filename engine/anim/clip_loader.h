// engine/anim/clip_loader.h — reads and checks one clip of a controller file: its length, loop flag,
// curves (target, property, keys) and events. Part of controller_loader; not used on its own.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/anim/controller.h"

namespace tf {

class Runtime;

/// Fills `out` from the clip's JSON; returns "" or a message starting with `clip "<name>": `.
/// `rt` is lent to field codecs while stepped key values are checked.
std::string parse_clip(const nlohmann::json& j, const std::string& name, Runtime& rt, AnimClip& out);

}  // namespace tf
