// engine/core/timers.h — delayed calls: after(seconds), every(seconds), and calls of a script's
// operation by name. Each entry belongs to an owner component; it is skipped once the owner is gone,
// and cancel_all(owner) drops all of the owner's entries. Due entries run in the frame's timer step,
// in order of due time, then of creation. A repeating entry keeps its nominal schedule
// (first due, then due + interval, ...) and may cancel itself from inside its call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace tf {

class Component;
class Runtime;

class Timers {
 public:
  using Id = uint64_t;

  /// Runs `fn` once after `seconds` of game time.
  Id after(const Component& owner, float seconds, std::function<void()> fn);
  /// Runs `fn` after `first` seconds, then every `interval` seconds (interval <= 0: once a frame).
  Id every(const Component& owner, float first, float interval, std::function<void()> fn);
  /// Calls the owner's operation `op` by name after `seconds`; repeating when interval > 0.
  Id call_later(const Component& owner, std::string op, float seconds, float interval = -1);
  /// Drops every pending entry of `owner`.
  void cancel_all(const Component& owner);
  /// Drops one entry.
  void cancel(Id id);
  /// True while `owner` has an entry that will call `op` (any entry when op is empty).
  bool pending(const Component& owner, const std::string& op = "") const;

  /// The earliest due time of a pending entry, seconds of game time; infinity when there is none.
  double next_due() const;

  /// The timer step of the frame: runs what is due at `now` (seconds).
  void run_due(Runtime& rt, double now);
  /// Counts entries added and calls run so far: when it stays the same over a frame, that frame
  /// started and ran no delayed call.
  uint64_t activity() const { return next_id_ + calls_run_; }

 private:
  struct Entry {
    Id id;
    ObjectRef object;
    uint32_t serial;
    double due;
    float interval;  // < 0: once
    bool repeating;
    std::string op;  // empty: fn
    std::function<void()> fn;
    bool cancelled = false;
  };
  Id add(const Component& owner, double due, float interval, bool repeating, std::string op,
         std::function<void()> fn);
  double now_ = 0;
  Id next_id_ = 1;
  uint64_t calls_run_ = 0;
  std::vector<Entry> entries_;
  friend class Runtime;
};

}  // namespace tf
