// game/parents/good_night_script.h — the calm scene that ends the day's play once its time is
// up (play_clock.h): the farm's animals asleep and the lullaby. Nothing here leads on by itself;
// only a grown-up passing the gate (the scene's ParentBtn) closes it.
#pragma once

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class GoodNightScript : public Component {
 public:
  static void describe(ClassBuilder<GoodNightScript>& c);

 protected:
  void start() override;
};

}  // namespace tf
