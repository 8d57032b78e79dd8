#include "engine/physics/internal/contact_tracker.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "engine/physics/internal/body_kind.h"

namespace tf {
namespace {

uint64_t pair_key(uint32_t a, uint32_t b) { return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a; }
uint32_t first_of(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
uint32_t second_of(uint64_t key) { return static_cast<uint32_t>(key & 0xffffffffu); }

bool asks_itself(BodyKind kind) { return kind == BodyKind::Static || kind == BodyKind::Kinematic; }

// Collects the fixtures whose boxes overlap a static or kinematic fixture's box, among the pairs
// that Box2D leaves alone (neither body dynamic).
class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(b2Fixture& fixture, std::vector<b2Fixture*>& found) : fixture_(fixture), found_(found) {}
  bool ReportFixture(b2Fixture* other) override {
    b2Body* mine = fixture_.GetBody();
    b2Body* theirs = other->GetBody();
    if (theirs == mine || theirs->GetType() == b2_dynamicBody) return true;
    // Where both ask, the pair is tested once, by the lower serial: the test gives the same
    // answer either way round, and a box that overlaps finds the other in its own query.
    if (asks_itself(kind_of(*theirs)) && serial_of(*other) < serial_of(fixture_)) return true;
    if (b2TestOverlap(fixture_.GetShape(), 0, other->GetShape(), 0, mine->GetTransform(), theirs->GetTransform()))
      found_.push_back(other);
    return true;
  }

 private:
  b2Fixture& fixture_;
  std::vector<b2Fixture*>& found_;
};

}  // namespace

void ContactTracker::note(Pairs& pairs, b2Fixture& f, b2Fixture& g) {
  // Two colliders without a Rigidbody2D never report.
  if (kind_of(*f.GetBody()) == BodyKind::None && kind_of(*g.GetBody()) == BodyKind::None) return;
  bool trigger = f.IsSensor() || g.IsSensor();
  pairs.emplace_back(pair_key(serial_of(f), serial_of(g)), trigger);
}

void ContactTracker::settle(Pairs& pairs) {
  // A pair noted twice (from both its boxes, or begun twice in a step) was noted alike: whether
  // it is a trigger comes from its fixtures, which do not change within a step.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) { return x.first == y.first; }),
              pairs.end());
}

void ContactTracker::add_untouched(const Pairs& pairs, Pairs& out) const {
  auto t = touching_.begin();
  for (const auto& entry : pairs) {
    while (t != touching_.end() && *t < entry.first) ++t;
    if (t == touching_.end() || *t != entry.first) out.push_back(entry);
  }
}

bool ContactTracker::touched(uint64_t key) const {
  return std::binary_search(touching_.begin(), touching_.end(), key);
}

void ContactTracker::BeginContact(b2Contact* contact) {
  note(begun_, *contact->GetFixtureA(), *contact->GetFixtureB());
}

void ContactTracker::add_own_overlaps(b2World& world, Pairs& pairs) {
  std::vector<b2Fixture*> found;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    // Pairs of two colliders without bodies never report, so only bodies with a Rigidbody2D ask.
    if (!asks_itself(kind_of(*body))) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      found.clear();
      OverlapQuery query(*f, found);
      world.QueryAABB(&query, f->GetAABB(0));
      for (b2Fixture* g : found) note(pairs, *f, *g);
    }
  }
}

std::vector<ContactEntry> ContactTracker::end_step(b2World& world, const std::vector<ContactEntry>& slid) {
  // Box2D's touching contacts come in the order of its contact list, which stays as it was while
  // no contact is made, ends or starts touching (bodies at rest): then they sort as last time.
  noted_.clear();
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching()) note(noted_, *c->GetFixtureA(), *c->GetFixtureB());
  if (noted_ != contacts_noted_) {
    std::swap(noted_, contacts_noted_);
    contacts_sorted_ = contacts_noted_;
    settle(contacts_sorted_);
  }
  Pairs own;
  add_own_overlaps(world, own);
  settle(own);
  Pairs now;
  now.reserve(contacts_sorted_.size() + own.size());
  const auto by_key = [](const auto& x, const auto& y) { return x.first < y.first; };
  std::merge(contacts_sorted_.begin(), contacts_sorted_.end(), own.begin(), own.end(), std::back_inserter(now), by_key);
  const auto same_key = [](const auto& x, const auto& y) { return x.first == y.first; };
  now.erase(std::unique(now.begin(), now.end(), same_key), now.end());
  settle(begun_);

  // A pair that began and parted within the step is still an entry; `now` has the rest. Where
  // both have a pair, what began during the step says whether it is a trigger.
  Pairs fresh;
  add_untouched(begun_, fresh);
  const auto from_now = static_cast<std::ptrdiff_t>(fresh.size());
  add_untouched(now, fresh);
  std::inplace_merge(fresh.begin(), fresh.begin() + from_now, fresh.end(), by_key);  // stable: begun_ first
  fresh.erase(std::unique(fresh.begin(), fresh.end(), same_key), fresh.end());

  std::vector<ContactEntry> entries;
  entries.reserve(fresh.size() + slid.size());
  std::set<uint64_t> told;
  for (const ContactEntry& e : slid) {
    const uint64_t key = pair_key(e.a, e.b);
    if (!touched(key) && told.insert(key).second) entries.push_back(e);
  }
  for (const auto& [key, trigger] : fresh)
    if (told.empty() || !told.count(key)) entries.push_back({first_of(key), second_of(key), trigger});
  begun_.clear();
  touching_.clear();
  for (const auto& entry : now) touching_.push_back(entry.first);
  return entries;
}

void ContactTracker::forget(uint32_t serial) {
  const auto with = [serial](uint64_t key) { return first_of(key) == serial || second_of(key) == serial; };
  std::erase_if(touching_, with);
  std::erase_if(begun_, [&](const auto& entry) { return with(entry.first); });
}

}  // namespace tf
