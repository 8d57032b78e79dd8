// engine/anim/controller_loader.h — reads and checks one controller file (JSON, comments allowed).
// Everything is checked before anything is used: unknown keys, states, clips and parameters,
// conditions that do not fit their parameter's kind, keys and events outside their clip, curve
// targets naming an unknown component class or field, and key values that the field cannot take.
// The first problem stops the load with one message "<file>: <where>: <what>", for example
//   animations/door.json: transition 1 (Closed -> Open): unknown parameter "doorOpn"
// and nothing of the file is returned.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/controller.h"

namespace tf {

class Runtime;

struct ControllerLoad {
  std::shared_ptr<const AnimController> controller;  // null on error
  std::string error;                                 // "" on success
};

/// Parses the text of a controller file. `file` is its asset path, used in messages. `rt` is only
/// lent to field codecs while key values are checked (a sprite field may ask for a sprite service).
ControllerLoad parse_controller(std::string_view text, const std::string& file, Runtime& rt);

}  // namespace tf
