// game/farm/shop_tab.h — a tab of the farm shop shows whether its panel is the one open: in full
// colour while `panel` is shown, dimmed (every picture on the tab at kDimmed of its brightness)
// while it is not. The tab's click (its Button's bindings) is what opens the panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class ShopTab : public Component {
 public:
  static constexpr float kDimmed = 0.7f;

  static void describe(ClassBuilder<ShopTab>& c);

  /// True while the tab's panel is shown.
  bool Selected() const { return panel.active(); }

  /// Designer-set: the catalogue panel the tab opens.
  ObjectRef panel;

 protected:
  void late_update() override;

 private:
  int shown_ = -1;  // what the pictures show: -1 nothing yet, 0 dimmed, 1 selected
};

}  // namespace tf
