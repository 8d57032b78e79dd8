// engine/input/input.h — the pointer and the keys as scripts read them, one state per frame.
// Touch and mouse are ONE pointer. Positions are screen pixels with the origin at the BOTTOM-LEFT,
// y up (the platform's events are top-left/y-down; they are converted with the Screen height at
// the moment each event is handled).
//
// How events become frames (the Input step, first in the frame):
// - Events polled from the platform, and events given to inject(), join one queue and are handled
//   in order.
// - At most one pointer transition (a press, a release, or a cancel) is handled per frame. The
//   queue stops at the second one, which waits with everything behind it for the next frame. So a
//   press and a release that arrive in the same poll still give one frame with pointer_pressed()
//   and a later frame with pointer_released(); a quick tap is never lost. Likewise one back key
//   per frame.
// - The frame of a press sees the press position: the owner's moves after it wait for the next
//   frame, so a slide that starts on an object starts there however slow the frames are. In a
//   later frame the moves up to the next transition coalesce: the position is the last one
//   handled, and pointer_path() lists every position passed on the way, so a script can follow
//   the finger over everything it crossed between two frames.
// - The pointer follows the finger that touched last: a finger pressing while another is held
//   takes the pointer over. The old finger's press is cancelled (pointer_cancelled() in that
//   frame; no tap, no click), and its later moves and release are ignored.
// - Going into the background cancels a held press the same way (its release may never come),
//   sets in_background() and pauses the audio device; coming back resumes it.
// - A resize sets the Screen service's size (which tells the canvases); a quit request calls
//   Runtime::quit().
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/platform.h"

namespace tf {

class Runtime;

class Input {
 public:
  /// `rt` must outlive the input. `platform` may be nullptr: events then come from inject() only.
  Input(Runtime& rt, Platform* platform) : rt_(rt), platform_(platform) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // ---- what scripts read (valid for the whole frame, from the Input step on) ----
  /// The pointer's position in screen pixels (bottom-left origin, y up): where it was pressed,
  /// moved or released last. A mouse that hovers moves it too.
  Vec2 pointer_position() const { return position_; }
  /// The positions the owning finger took in this frame, in the order handled, in screen pixels:
  /// the press position in the frame of a press, then each move, and the release position in the
  /// frame of a release (its last entry is then pointer_position()). Empty in a frame in which the
  /// held pointer did not move; a hovering mouse adds nothing. Valid until the next Input step.
  const std::vector<Vec2>& pointer_path() const { return path_; }
  /// True while a finger (or the mouse button) is down and owns the pointer.
  bool pointer_held() const { return held_; }
  /// True in the one frame in which the pointer went down.
  bool pointer_pressed() const { return pressed_; }
  /// True in the one frame in which the owning finger went up.
  bool pointer_released() const { return released_; }
  /// True in the frame in which the held press ended without a release of its own (another finger
  /// took over, or the app went into the background). Nothing that waits for a release fires.
  bool pointer_cancelled() const { return cancelled_; }
  /// The finger that owns (or last owned) the pointer; -1 is the mouse.
  int64_t pointer_finger() const { return finger_; }
  /// True in the frame in which the back key (Android back, Escape) was pressed.
  bool back_pressed() const { return back_pressed_; }
  /// True while the app is in the background.
  bool in_background() const { return in_background_; }

  // ---- feeding ----
  /// Queues an event (window pixels, top-left origin, as a platform reports it) behind those
  /// already waiting; it is handled from the next Input step on, under the rules above. This is
  /// how tests and the automation driver play the pointer; pushing into a scripted platform gives
  /// the same result.
  void inject(InputEvent event) { queue_.push_back(std::move(event)); }
  /// Events queued and not yet handled.
  size_t pending_events() const { return queue_.size(); }

  /// The Input step (called by InputSystem once per frame): clears the per-frame flags, polls the
  /// platform and handles queued events until one must wait for the next frame.
  void begin_frame();

 private:
  enum class Outcome { Handled, Wait };
  Outcome handle(const InputEvent& event);
  Outcome press(const PointerPressed& e);
  Outcome release(const PointerReleased& e);
  Outcome move(const PointerMoved& e);
  Outcome background(bool in_background);
  void cancel_held();
  /// Window pixels (top-left, y down) to screen pixels (bottom-left, y up).
  Vec2 to_screen(Vec2 window) const;

  Runtime& rt_;
  Platform* platform_;
  std::deque<InputEvent> queue_;
  std::set<int64_t> ignored_fingers_;  // down, but their press was cancelled
  Vec2 position_{};
  std::vector<Vec2> path_;  // this frame's positions of the owning finger
  int64_t finger_ = -1;
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  bool cancelled_ = false;
  bool back_pressed_ = false;
  bool in_background_ = false;
  bool transition_done_ = false;  // this frame has had its pointer transition
};

}  // namespace tf
