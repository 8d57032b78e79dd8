// game/shell/ui_handler_script.h — marks the root of an interface that must exist once: the
// first live root stays, a later one removes its own object. It does not keep its object across
// scene loads; an interface that should stay has to lie under an object that does.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

class UIHandlerScript : public Component {
 public:
  /// The live interface root, or nullptr. Valid until the end of the frame.
  static UIHandlerScript* Instance() { return instance.get(); }
  static Ref<UIHandlerScript> instance;

 protected:
  void awake() override;
};

}  // namespace tf
