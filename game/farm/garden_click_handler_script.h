// game/farm/garden_click_handler_script.h — a diagnostic tap logger: on every frame in which the
// touch is released over a collider it logs the collider's object's tag and, for an object tagged
// "MyFarm_Instantiate", the class name of each of its components ("Script hittat" and the name
// again for the names that contain "Script"). It changes nothing.
#pragma once

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class ClickHandlerScript : public Component {
 public:
  static constexpr const char* kInspectTag = "MyFarm_Instantiate";
  static void describe(ClassBuilder<ClickHandlerScript>&) {}

 protected:
  void update() override;
};

}  // namespace tf
