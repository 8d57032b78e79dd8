// game/shell/mute_sound_gfx.h — keeps the sound button's picture in step with the sound
// manager's mute state, every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;

class MuteSoundGFX : public Component {
 public:
  static void describe(ClassBuilder<MuteSoundGFX>& c);

  SpriteRef sprMutedOn, sprMutedOff;
  bool getMuted = false;

 protected:
  void update() override;
};

}  // namespace tf
