// game/shell/click_button_sound.h — plays a designer-set clip on the sound manager's effects
// source whenever the button on its own object is clicked.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace tf {

template <class T>
class ClassBuilder;

class ClickButtonSound : public Component {
 public:
  static void describe(ClassBuilder<ClickButtonSound>& c);

  AudioClipRef clip;

 protected:
  void start() override;
};

}  // namespace tf
