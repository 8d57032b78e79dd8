#include "engine/physics/internal/contact_tracker.h"

#include "engine/physics/internal/body_kind.h"

namespace tf {
namespace {

uint64_t pair_key(uint32_t a, uint32_t b) { return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a; }
uint32_t first_of(uint64_t key) { return static_cast<uint32_t>(key >> 32); }
uint32_t second_of(uint64_t key) { return static_cast<uint32_t>(key & 0xffffffffu); }

// Collects the fixtures whose boxes overlap a static or kinematic fixture's box, among the pairs
// that Box2D leaves alone (neither body dynamic).
class OverlapQuery : public b2QueryCallback {
 public:
  OverlapQuery(b2Fixture& fixture, std::vector<b2Fixture*>& found) : fixture_(fixture), found_(found) {}
  bool ReportFixture(b2Fixture* other) override {
    b2Body* mine = fixture_.GetBody();
    b2Body* theirs = other->GetBody();
    if (theirs == mine || theirs->GetType() == b2_dynamicBody) return true;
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
  pairs[pair_key(serial_of(f), serial_of(g))] = trigger;
}

void ContactTracker::BeginContact(b2Contact* contact) {
  note(begun_, *contact->GetFixtureA(), *contact->GetFixtureB());
}

void ContactTracker::add_own_overlaps(b2World& world, Pairs& pairs) {
  std::vector<b2Fixture*> found;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
    // Pairs of two colliders without bodies never report, so only bodies with a Rigidbody2D ask.
    BodyKind kind = kind_of(*body);
    if (kind != BodyKind::Static && kind != BodyKind::Kinematic) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      found.clear();
      OverlapQuery query(*f, found);
      world.QueryAABB(&query, f->GetAABB(0));
      for (b2Fixture* g : found) note(pairs, *f, *g);
    }
  }
}

std::vector<ContactEntry> ContactTracker::end_step(b2World& world, const std::vector<ContactEntry>& slid) {
  Pairs now;
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
    if (c->IsTouching()) note(now, *c->GetFixtureA(), *c->GetFixtureB());
  add_own_overlaps(world, now);

  // A pair that began and parted within the step is still an entry; `now` has the rest.
  Pairs fresh;
  for (const auto& [key, trigger] : begun_)
    if (!touching_.count(key)) fresh[key] = trigger;
  for (const auto& [key, trigger] : now)
    if (!touching_.count(key)) fresh.emplace(key, trigger);

  std::vector<ContactEntry> entries;
  entries.reserve(fresh.size() + slid.size());
  std::set<uint64_t> told;
  for (const ContactEntry& e : slid) {
    const uint64_t key = pair_key(e.a, e.b);
    if (!touching_.count(key) && told.insert(key).second) entries.push_back(e);
  }
  for (const auto& [key, trigger] : fresh)
    if (!told.count(key)) entries.push_back({first_of(key), second_of(key), trigger});
  begun_.clear();
  touching_.clear();
  for (const auto& entry : now) touching_.insert(entry.first);
  return entries;
}

void ContactTracker::forget(uint32_t serial) {
  for (auto it = touching_.begin(); it != touching_.end();)
    it = first_of(*it) == serial || second_of(*it) == serial ? touching_.erase(it) : std::next(it);
  for (auto it = begun_.begin(); it != begun_.end();)
    it = first_of(it->first) == serial || second_of(it->first) == serial ? begun_.erase(it) : std::next(it);
}

}  // namespace tf
