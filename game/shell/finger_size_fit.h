// game/shell/finger_size_fit.h — sizes a corner button (home, sound, the hold-to-quit door) by
// the screen's physical size, so that a small finger finds it on a phone as on a tablet: where the
// screen's density is known (engine/render/screen.h), the button's rect is at least
// `phoneMillimetres` a side on a screen whose diagonal is under kTabletDiagonalMm, else
// `tabletMillimetres`. Never smaller than the size the scene gives it, which is also the size
// where the density is not known. Runs when enabled and whenever the screen changes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/screen.h"

namespace tf {

template <class T>
class ClassBuilder;

class FingerSizeFit : public Component, public ScreenSizeListener {
 public:
  /// A screen at least this long across (millimetres, about 8 inches) is a tablet's.
  static constexpr float kTabletDiagonalMm = 200;

  static void describe(ClassBuilder<FingerSizeFit>& c);

  /// Sets the rect's size for the current screen (see above).
  void Fit();
  void on_screen_size_changed(int, int) override { Fit(); }

  /// The rect's size for the current screen, canvas units (see above); the scene's size without
  /// a rect, canvas or screen.
  Vec2 FittedSize() const;
  /// The rect's anchored position for the current screen: the scene's, or beside `after`'s.
  Vec2 FittedPosition(int depth = 0) const;

  float phoneMillimetres = 13;
  float tabletMillimetres = 16;
  ObjectRef after;
  ObjectRef above;
  float gap = 40;
  /// False: keeps the scene's size and only stands beside `after` (a counter beside the buttons).
  bool resize = true;

 protected:
  void on_enable() override { Fit(); }

 private:
  Vec2 designed_{}, designed_position_{};
  bool have_designed_ = false;
};

}  // namespace tf
