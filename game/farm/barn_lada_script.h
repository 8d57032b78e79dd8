// game/farm/barn_lada_script.h — looks up its animator and the LadaScript on `Lada` before the
// first frame, and does nothing with them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;

class LadaScript : public Component {
 public:
  static void describe(ClassBuilder<LadaScript>& c);

  Ref<Animator> anim;
  ObjectRef Lada;
  Ref<LadaScript> ladaScript;

 protected:
  void start() override;
};

}  // namespace tf
