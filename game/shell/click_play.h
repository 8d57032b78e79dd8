// game/shell/click_play.h — the title's start button (an object with a collider): releasing a
// press that began on it loads the main menu and plays the click.
#pragma once

#include "engine/core/component.h"
#include "engine/input/pointer_handler.h"

namespace tf {

class ClickPlay : public Component, public PointerHandler {
 public:
  void on_pointer_up(const PointerEvent&) override;
};

}  // namespace tf
