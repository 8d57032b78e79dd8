/*
 * Holds delayed calls in one vector, in creation order, and runs them when due. Adding counts the
 * due time from now_, which run_due and time skipping move on. Cancelling only sets a flag that
 * next_due, pending and run_due pass over; run_due erases flagged entries last, so calls may add
 * or cancel entries during the step.
 */
#include "engine/core/timers.h"

#include <algorithm>
#include <limits>

#include "engine/core/runtime.h"

namespace tf {

Timers::Id Timers::add(const Component& owner, double due, float interval, bool repeating, std::string op,
                       std::function<void()> fn) {
  Id id = next_id_++;
  entries_.push_back({id, owner.object().ref(), owner.serial(), due, interval, repeating, std::move(op), std::move(fn)});
  return id;
}

Timers::Id Timers::after(const Component& owner, float seconds, std::function<void()> fn) {
  return add(owner, now_ + seconds, -1, false, "", std::move(fn));
}

Timers::Id Timers::every(const Component& owner, float first, float interval, std::function<void()> fn) {
  return add(owner, now_ + first, interval, true, "", std::move(fn));
}

Timers::Id Timers::call_later(const Component& owner, std::string op, float seconds, float interval) {
  return add(owner, now_ + seconds, interval, interval > 0, std::move(op), nullptr);
}

void Timers::cancel_all(const Component& owner) {
  for (auto& e : entries_)
    if (e.object == owner.object().ref() && e.serial == owner.serial()) e.cancelled = true;
}

void Timers::cancel(Id id) {
  for (auto& e : entries_)
    if (e.id == id) e.cancelled = true;
}

bool Timers::pending(const Component& owner, const std::string& op) const {
  for (const auto& e : entries_)
    if (!e.cancelled && e.object == owner.object().ref() && e.serial == owner.serial() && (op.empty() || e.op == op))
      return true;
  return false;
}

double Timers::next_due() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& e : entries_)
    if (!e.cancelled) next = std::min(next, e.due);
  return next;
}

void Timers::run_due(Runtime& rt, double now) {
  now_ = now;
  constexpr double kTolerance = 1e-6;
  // Entries added by a call wait for a later frame; a repeating entry that is due several times
  // in one long frame runs once per due time, at most kMaxCatchUp times.
  constexpr int kMaxCatchUp = 64;
  // Ids rather than iterators: a call may add entries and reallocate the vector, so each round
  // looks its entry up again.
  std::vector<std::pair<double, Id>> order;
  for (const auto& e : entries_)
    if (!e.cancelled && e.due <= now + kTolerance) order.push_back({e.due, e.id});
  // Entries stand in creation order, and a stable sort keeps it among equal due times.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [when, id] : order) {
    for (int round = 0; round < kMaxCatchUp; ++round) {
      auto it = std::find_if(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
      if (it == entries_.end() || it->cancelled || it->due > now + kTolerance) break;
      Object* o = rt.resolve(it->object);
      Component* c = o ? o->component_by_serial(it->serial) : nullptr;
      if (!c) {
        it->cancelled = true;
        break;
      }
      // Copied, since the call may reallocate entries_ and move the function while it runs.
      std::string op = it->op;
      std::function<void()> fn = it->fn;
      // Settled before the call, after which the iterator may be invalid. With due 1.0, interval
      // 0.5 and now 2.1, rounds run for 1.0, 1.5 and 2.0; then 2.5 ends the loop.
      if (it->repeating) it->due = it->interval > 0 ? it->due + it->interval : now + 1e-9;
      else it->cancelled = true;
      bool repeating = it->repeating && it->interval > 0;
      ++calls_run_;
      if (op.empty()) fn();
      else rt.call(*c, op);
      // Without a positive interval the new due time is still within kTolerance of now, so this
      // break keeps it to one call a frame.
      if (!repeating) break;
    }
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
}

}  // namespace tf
