/*
 * Repaints the tab's images only when the panel's state differs from the one last painted; shown_
 * starts at -1, which matches neither state, so the first late update paints.
 */
#include "game/farm/shop_tab.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/image.h"

namespace tf {

void ShopTab::describe(ClassBuilder<ShopTab>& c) { c.field("panel", &ShopTab::panel).required("panel", &ShopTab::panel); }

void ShopTab::late_update() {
  const int selected = Selected() ? 1 : 0;
  if (selected == shown_) return;
  const float v = selected ? 1.f : kDimmed;
  for (Image* image : object().get_components_in_children<Image>(true)) image->set_color({v, v, v, 1});
  shown_ = selected;
}

}  // namespace tf
