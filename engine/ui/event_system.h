// engine/ui/event_system.h — turns the pointer into button clicks, at FrameStep::UiEvents (after
// the Input step, before the per-object pointer handlers).
//
// Each frame it first lays out every canvas (so hits see this frame's rects), then:
// - A press goes to the topmost raycast-target graphic under the pointer (active and enabled;
//   topmost = drawn last: higher sorting layer, then order, then nearer, then later in scene
//   order). The nearest Button on that element or an ancestor is remembered if it is clickable
//   (active, enabled, interactable); a press on a graphic whose nearest button is not clickable,
//   or on nothing, remembers none. A press whose nearest button is active and enabled but not
//   interactable tells that button (Button::refuse), so a tap that does nothing can still be
//   answered. The pressed button becomes current_selected(); just_clicked()
//   is cleared.
// - A release whose topmost element's nearest button is the remembered one, still clickable, is
//   a click: just_clicked() and current_selected() are set to the button's object, then its
//   listeners run in order (button.h). Both stay readable until the next press. A scene load
//   that a listener requests waits for the end of the frame, so every listener of the click runs.
// - A release elsewhere, or a press cancelled by another finger or the app going into the
//   background, clicks nothing.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_hit.h"

namespace tf {

class Button;
class Graphic;

/// Also the InterfaceHitTest service: the topmost raycast-target graphic covers the world there
/// (engine/input/pointer_hit.h).
class EventSystem : public FrameSystem, public InterfaceHitTest {
 public:
  void run_step(FrameStep step, Runtime& rt) override;
  /// After a load, canvases that survived follow the new scene's camera at once.
  void scene_loaded(Runtime& rt) override;

  /// The object of the button the last press was on (nullptr after a press on no clickable
  /// button). Valid until the end of the frame.
  Object* current_selected() const { return selected_.get(); }
  /// The object of the button clicked last, set while its listeners run and until the next press;
  /// nullptr otherwise. Valid until the end of the frame.
  Object* just_clicked() const { return clicked_.get(); }
  /// The button a held press began on, or nullptr.
  Button* pressed_button() const { return pressed_.get(); }

  /// Clicks a button from code as a tap on it would: sets just_clicked() and current_selected(),
  /// then runs its listeners. Nothing when it is not clickable. For tests and the automation
  /// driver.
  bool click(Button& button);

  /// The topmost raycast-target graphic under a screen pixel (bottom-left origin), or nullptr.
  /// Valid until the end of the frame.
  static Graphic* graphic_at(Runtime& rt, Vec2 screen_pixel);
  /// The clickable button a press at a screen pixel would go to, or nullptr.
  static Button* button_at(Runtime& rt, Vec2 screen_pixel);
  /// The object of graphic_at(), or nullptr.
  Object* interface_element_at(Runtime& rt, Vec2 screen_pixel) const override;

 private:
  Ref<Button> pressed_;
  ObjectRef selected_;
  ObjectRef clicked_;
};

}  // namespace tf
