// game/farm/barn_doors.h — the targets of one barn door's animation events: the door sounds, and
// showing and hiding the surprise drawn by the barn (`Barn`, which carries BarnSound and
// BarnRegScript). Only one of the two doors carries it, so each sound plays once per swing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class BarnRegScript;
class BarnSound;

class BarnDoors : public Component {
 public:
  static void describe(ClassBuilder<BarnDoors>& c);

  void DoorOpenClose();
  void DoorCollide();
  void ShowObject();
  void HideObject();

  ObjectRef Barn;
  Ref<BarnSound> _barnSound;
  Ref<BarnRegScript> _barnRegScript;

 protected:
  void start() override;
};

}  // namespace tf
