// engine/ui/click_binding.h — a button's click listener written in scene data: an operation of a
// component of an object, called by name, with an optional argument.
//   {"target": "Canvas/Panel/Menu", "component": "MainSceneScript", "op": "PlayBtnSound"}
//   {"target": "TitleScripts", "component": "TitleScript", "op": "GetAnimationComplete", "arg": "Fox"}
// The target is a path in the same file, or else the path of an object that survives scene
// loads (so a scene's button may call the long-lived sound manager). It is resolved when the file
// loads: an unknown target, a target without that component, or a class without that operation
// stops the load with a message naming them. "arg" is an integer, a number, a text, true/false
// (read as 1/0) or absent.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component_class.h"
#include "engine/core/handle.h"
#include "engine/data/field_codec.h"

namespace tf {

struct ClickBinding {
  /// As the data wrote them.
  std::string target_path, component, op;
  OpArg arg;
  /// What they resolved to at load.
  ObjectRef target;
  uint32_t component_serial = 0;

  /// The bound component, or nullptr when it or its object is gone. Valid until the end of the
  /// frame.
  Component* resolve() const;
};

template <>
struct FieldCodec<ClickBinding> {
  static constexpr const char* kType = "click binding";
  static std::string read(const DataValue& j, ClickBinding& out, LoadContext& ctx);
  static DataValue write(const ClickBinding& v);
};

}  // namespace tf
