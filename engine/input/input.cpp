/*
 * Folds queued events into one pointer, back key and background state per frame. begin_frame()
 * passes events to handle() in order until one answers Wait, which keeps it at the front for the
 * next frame. Presses, releases and cancels share transition_done_ as the frame's single slot,
 * while held_ and finger_ decide whose events count.
 */
#include "engine/input/input.h"

#include <type_traits>

#include "engine/core/runtime.h"
#include "engine/render/screen.h"

namespace tf {

// Position, owner, held and background state carry over between frames; only the flags and path
// start fresh.
void Input::begin_frame() {
  pressed_ = released_ = cancelled_ = back_pressed_ = false;
  transition_done_ = false;
  path_.clear();
  if (platform_)
    for (InputEvent& e : platform_->poll_events()) queue_.push_back(std::move(e));
  while (!queue_.empty()) {
    if (handle(queue_.front()) == Outcome::Wait) break;
    queue_.pop_front();
  }
}

Input::Outcome Input::handle(const InputEvent& event) {
  return std::visit(
      [this](const auto& e) -> Outcome {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, PointerPressed>) {
          return press(e);
        } else if constexpr (std::is_same_v<E, PointerReleased>) {
          return release(e);
        } else if constexpr (std::is_same_v<E, PointerMoved>) {
          return move(e);
        } else if constexpr (std::is_same_v<E, BackKeyPressed>) {
          if (back_pressed_) return Outcome::Wait;
          back_pressed_ = true;
        } else if constexpr (std::is_same_v<E, ScreenResized>) {
          if (auto* screen = rt_.service<Screen>()) screen->set_size(e.width, e.height);
        } else if constexpr (std::is_same_v<E, AppBackgrounded>) {
          return background(e.in_background);
        } else if constexpr (std::is_same_v<E, QuitRequested>) {
          rt_.quit();
        }
        // Event types without a branch also end here, so they cannot block the queue.
        return Outcome::Handled;
      },
      event);
}

Input::Outcome Input::press(const PointerPressed& e) {
  if (held_ && e.finger == finger_) return Outcome::Handled;  // a repeated press of the owner
  // Wait is returned before any state changes, because the same event is handled again from the
  // start.
  if (transition_done_) return Outcome::Wait;
  transition_done_ = true;
  // Must run before finger_ is overwritten, since it marks the old owner as ignored.
  if (held_) cancel_held();
  ignored_fingers_.erase(e.finger);
  finger_ = e.finger;
  held_ = true;
  pressed_ = true;
  position_ = to_screen(e.pixel);
  // Replaces the path, dropping moves the previous finger made earlier in this frame.
  path_.assign(1, position_);
  return Outcome::Handled;
}

Input::Outcome Input::release(const PointerReleased& e) {
  if (!held_ || e.finger != finger_) {
    ignored_fingers_.erase(e.finger);  // a cancelled finger, or a release without a press
    return Outcome::Handled;
  }
  if (transition_done_) return Outcome::Wait;
  transition_done_ = true;
  held_ = false;
  released_ = true;
  position_ = to_screen(e.pixel);
  path_.push_back(position_);
  return Outcome::Handled;
}

Input::Outcome Input::move(const PointerMoved& e) {
  // Tested before the hover case, so a cancelled mouse press does not steer the pointer while its
  // button is still down.
  if (ignored_fingers_.count(e.finger)) return Outcome::Handled;
  if (held_) {
    if (e.finger != finger_) return Outcome::Handled;
    // The press frame keeps the press position: what lies under it is what the finger touched.
    if (pressed_) return Outcome::Wait;
    position_ = to_screen(e.pixel);
    path_.push_back(position_);
  } else if (e.finger == -1) {
    position_ = to_screen(e.pixel);  // a hovering mouse
  }
  return Outcome::Handled;
}

Input::Outcome Input::background(bool in_background) {
  if (in_background && held_) {
    if (transition_done_) return Outcome::Wait;
    transition_done_ = true;
    cancel_held();
  }
  // Repeated notices of the same state do not reach the audio device.
  if (in_background != in_background_) {
    in_background_ = in_background;
    if (platform_) platform_->audio().set_paused(in_background);
  }
  return Outcome::Handled;
}

void Input::cancel_held() {
  ignored_fingers_.insert(finger_);
  held_ = false;
  cancelled_ = true;
}

Vec2 Input::to_screen(Vec2 window) const {
  int height = Screen::kDefaultHeight;
  if (const auto* screen = rt_.service<Screen>()) height = screen->height();
  else if (platform_) height = platform_->screen_height();
  // With a height of 800, a window y of 100 becomes 700.
  return {window.x, float(height) - window.y};
}

}  // namespace tf
