// game/behaviours/settled.h — for a script whose update polls a state machine every frame: tells
// when its next update would change nothing. The script takes a snapshot of everything its update
// (and late update) read and write, at the start of its update and at the end of its frame's work;
// when the two were equal its work changed nothing, and as long as the snapshot stays what it was
// then, the next frame's work changes nothing either (the same inputs give the same outputs).
// A script that draws random numbers or acts on the clock must keep that out of a settled state:
// both change the snapshot or need frames of their own.
//
// Where several scripts pass things around within a frame (one sets a value that another clears
// again), take the snapshot once a frame at one point instead (frame_point, say in a late update):
// when it equals the last frame's, a whole frame from that state came back to it, and as long as
// the snapshot stays so the next frame does the same.
#pragma once

#include <optional>
#include <utility>

namespace tf {

template <class Snapshot>
class Settled {
 public:
  /// At the start of the script's work in a frame.
  void begin(Snapshot now) { begun_ = std::move(now); }
  /// At the end of it: settled when nothing changed since begin().
  void end(Snapshot now) {
    settled_ = begun_ && *begun_ == now;
    last_ = std::move(now);
    begun_.reset();
  }
  /// Once a frame, at the same point of it: settled when equal to the last frame's.
  void frame_point(Snapshot now) {
    settled_ = last_ && *last_ == now;
    last_ = std::move(now);
  }
  /// True when the last frame's work changed nothing and nothing changed since.
  bool holds(const Snapshot& now) const { return settled_ && last_ && *last_ == now; }

 private:
  std::optional<Snapshot> begun_, last_;
  bool settled_ = false;
};

}  // namespace tf
