// game/farm/chicken_radio_script.h — the coop's radio: a press starts the disco unless it is on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/pointer_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class ChickenCoopScript;

class ChickenRadioScript : public Component, public PointerHandler {
 public:
  static void describe(ClassBuilder<ChickenRadioScript>& c);

  void on_pointer_down(const PointerEvent&) override;

  ObjectRef chickenCoop;
  Ref<ChickenCoopScript> chickenCoopScript;

 protected:
  void start() override;
};

}  // namespace tf
