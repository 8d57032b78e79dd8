// game/shell/hold_to_quit.h — the main menu's quit control, a grown-up's act: the game ends only
// after the button on this object has been held for `holdSeconds` with the pointer on it, while a
// ring around it fills. A release, a finger sliding off or a cancelled press before then empties
// the ring and does nothing; a tap or a double tap never quits.
// "ring" (optional): an object shown while the button is held; its children are the ring's
// pieces in filling order, each with an Image that is enabled once its share of the time is held.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class HoldToQuit : public Component {
 public:
  static void describe(ClassBuilder<HoldToQuit>& c);

  float holdSeconds = 2;
  ObjectRef ring;

  /// Seconds the current press has been held on the button (0 when it is not held).
  float held_seconds() const { return held_; }

 protected:
  void start() override;
  void update() override;

 private:
  /// True while a press that began on this object's button is down and still over it.
  bool held_here() const;
  /// Shows the ring filled to `fraction` (0..1); hidden at 0 while not held.
  void show(bool holding, float fraction);

  float held_ = 0;
  bool holding_ = false;
  bool quitting_ = false;
};

}  // namespace tf
