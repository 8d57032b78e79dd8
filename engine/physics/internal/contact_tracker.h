// engine/physics/internal/contact_tracker.h — internal to engine_physics: which pairs of colliders touch,
// and which of them are new since the last step. It records Box2D's contact begins during the
// step (nothing else happens inside Box2D) and tests the pairs that Box2D ignores itself.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace tf {

/// A new contact between two colliders, by serial (a < b).
struct ContactEntry {
  uint32_t a = 0;
  uint32_t b = 0;
  bool trigger = false;  // either collider is a trigger
  bool slid = false;     // found on a slide's way (slide_sweep.h): told in the order passed
};

class ContactTracker : public b2ContactListener {
 public:
  /// Box2D's callback, during its step: records the pair.
  void BeginContact(b2Contact* contact) override;

  /// After the step: finds the pairs that touch now, returns those that did not touch after the
  /// previous step (or began during this one), and remembers the touching ones for the next step.
  /// `slid` (pairs met on slides, in the order passed) come first, each once, in their order; the
  /// others follow in the order of their serials.
  std::vector<ContactEntry> end_step(b2World& world, const std::vector<ContactEntry>& slid = {});

  /// Forgets every pair with this collider, so that touching again reports a new entry.
  void forget(uint32_t serial);

 private:
  // Pair key → trigger, as noted; settle() sorts them by key, one entry a key.
  using Pairs = std::vector<std::pair<uint64_t, bool>>;
  static void note(Pairs& pairs, b2Fixture& f, b2Fixture& g);
  static void settle(Pairs& pairs);
  static void add_own_overlaps(b2World& world, Pairs& pairs);
  bool touched(uint64_t key) const;
  /// Adds to `out` the pairs of `pairs` (settled) that did not touch after the previous step.
  void add_untouched(const Pairs& pairs, Pairs& out) const;

  std::vector<uint64_t> touching_;  // sorted
  Pairs begun_;
  // Box2D's touching contacts at the last step as noted, in its order, and settled.
  Pairs contacts_noted_, contacts_sorted_;
  Pairs noted_;  // this step's, before they are compared
};

}  // namespace tf
