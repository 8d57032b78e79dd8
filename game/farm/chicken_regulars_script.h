// game/farm/chicken_regulars_script.h — on the coop's dancing troupe: finds the coop's script
// before its first frame and does nothing else; the coop shows the troupe and starts its dance.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class ChickenCoopScript;

class ChickenRegularsScript : public Component {
 public:
  static void describe(ClassBuilder<ChickenRegularsScript>& c);

  ObjectRef chickenCoop;
  Ref<ChickenCoopScript> chickenCoopScript;

 protected:
  void start() override;
};

}  // namespace tf
