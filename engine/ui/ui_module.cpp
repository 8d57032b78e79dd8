/*
 * Makes the interface components known to scene data by name, and places the event system and the
 * layout pass in their steps of the runtime's frame.
 */
#include "engine/ui/ui_module.h"

#include <memory>

#include "engine/data/class_builder.h"
#include "engine/ui/ui_layout.h"

namespace tf {

void register_ui_classes() {
  register_class<Canvas>("Canvas");
  register_class<RectTransform>("RectTransform");
  register_class<Image>("Image");
  register_class<Text>("Text");
  register_class<Button>("Button");
  register_class<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  register_class<VerticalLayoutGroup>("VerticalLayoutGroup");
  register_class<GridLayoutGroup>("GridLayoutGroup");
  register_class<IgnoreLayout>("IgnoreLayout");
}

EventSystem& install_ui(Runtime& rt) {
  // An event system already in place ends the call here, so a repeated call adds neither a second
  // one nor a second layout pass.
  if (auto* installed = rt.service<EventSystem>()) return *installed;
  EventSystem& system = rt.install(std::make_unique<EventSystem>(), {FrameStep::UiEvents});
  rt.set_service<InterfaceHitTest>(&system);
  rt.install(std::make_unique<LayoutPass>(), {FrameStep::Layout});
  return system;
}

}  // namespace tf
