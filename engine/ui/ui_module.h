// engine/ui/ui_module.h — the user interface: canvases in the camera's world, rects anchored to
// the screen's edges that scale with it, images (sprite, colour, fill), text labels, buttons with
// ordered click listeners, layout groups, and the event system that turns taps into clicks.
// It reads the pointer (engine/input) and draws through the render model (engine/render); it must
// not know any backend, the physics module's insides, or anything of the game.
//
//   register_ui_classes();                  // once, before scenes load
//   EventSystem& ui = install_ui(rt);       // install_engine() (engine/setup) calls it
//   button->add_listener([&] { ... ui.just_clicked() ... });
#pragma once

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_binding.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace tf {

/// Registers the components scene data may name: "Canvas", "RectTransform", "Image", "Text",
/// "Button", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup", "IgnoreLayout". Safe to call again.
void register_ui_classes();

/// Installs the event system at FrameStep::UiEvents; it is also the services
/// `rt.service<EventSystem>()` and `rt.service<InterfaceHitTest>()` (so raycast-target graphics
/// cover the world for the pointer handlers and world_object_under()). The layout pass
/// (`rt.service<LayoutPass>()`) is installed with it at FrameStep::Layout: once in every frame,
/// after the late updates and before the draw list is built or would be. A second call returns
/// the installed one. The runtime owns it.
EventSystem& install_ui(Runtime& rt);

}  // namespace tf
