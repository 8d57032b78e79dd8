// game/farm/barn_clicked_door.h — a barn door that takes a press: it asks the barn on `lada` to
// open, draws a new surprise when the barn allows one, and logs "clicked".
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/pointer_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class BarnRegScript;

class ClickedDoor : public Component, public PointerHandler {
 public:
  static void describe(ClassBuilder<ClickedDoor>& c);

  void on_pointer_down(const PointerEvent&) override;

  ObjectRef lada;
  Ref<BarnRegScript> barnRegScript;

 protected:
  void start() override;
};

}  // namespace tf
