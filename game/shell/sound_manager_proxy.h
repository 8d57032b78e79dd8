// game/shell/sound_manager_proxy.h — a scene's handle on the live sound manager for scene data.
// Button bindings and animation events resolve their target when the scene loads, and a scene's
// own SoundManager copy removes itself when an earlier one is live; so scene data calls the
// operations of this component instead, each of which calls the operation of the same name (with
// the same argument) on SoundManager::instance at that moment. Nothing happens without one.
#pragma once

#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class SoundManagerProxy : public Component {
 public:
  /// Offers every operation of the registered SoundManager class; register SoundManager first.
  static void describe(ClassBuilder<SoundManagerProxy>& c);
};

}  // namespace tf
