/*
 * Finds what a body would touch if carried along a path without turning, in order of first
 * contact. For each fixture and each stretch between neighbouring points, a box query gathers
 * candidates and a shape cast finds the exact moment. The touches are then sorted and cut to one
 * entry per fixture pair. The body itself is not moved.
 */
#include "engine/physics/internal/slide_sweep.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <set>

#include "engine/physics/internal/body_kind.h"

namespace tf {
namespace {

// The fixtures of other bodies whose bounding boxes meet a box.
class Candidates : public b2QueryCallback {
 public:
  Candidates(const b2Body& body, std::vector<b2Fixture*>& found) : body_(body), found_(found) {}
  bool ReportFixture(b2Fixture* other) override {
    if (other->GetBody() != &body_) found_.push_back(other);
    return true;
  }

 private:
  const b2Body& body_;
  std::vector<b2Fixture*>& found_;
};

struct Touch {
  size_t stretch;  // which stretch of the way
  float share;     // how far along it, 0..1
  ContactEntry entry;
};

// How far along `move` a shape at `from` first touches `other`; false when it never does.
bool first_touch(const b2Shape& shape, const b2Transform& from, b2Vec2 move, const b2Fixture& other, float& share) {
  const b2Transform& at = other.GetBody()->GetTransform();
  // An overlap at the start counts as a touch at share 0; the cast below reports no hit for shapes
  // that already overlap.
  if (b2TestOverlap(other.GetShape(), 0, &shape, 0, at, from)) {
    share = 0;
    return true;
  }
  if (move.LengthSquared() == 0) return false;
  b2ShapeCastInput in;
  in.proxyA.Set(other.GetShape(), 0);
  in.proxyB.Set(&shape, 0);
  in.transformA = at;
  in.transformB = from;
  in.translationB = move;
  b2ShapeCastOutput out;
  if (!b2ShapeCast(&out, &in)) return false;
  share = out.lambda;
  return true;
}

}  // namespace

std::vector<ContactEntry> sweep_slide(b2World& world, b2Body& body, const std::vector<Vec2>& path) {
  std::vector<Touch> touches;
  std::vector<b2Fixture*> found;
  const b2Rot turn = body.GetTransform().q;
  const bool bare = kind_of(body) == BodyKind::None;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    const b2Shape& shape = *f->GetShape();
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      b2Transform from(b2Vec2(path[i].x, path[i].y), turn);
      b2Transform to(b2Vec2(path[i + 1].x, path[i + 1].y), turn);
      b2AABB start, end, reach;
      shape.ComputeAABB(&start, from, 0);
      shape.ComputeAABB(&end, to, 0);
      // Without turning, the box around both ends covers every position in between.
      reach.Combine(start, end);
      found.clear();
      Candidates query(body, found);
      world.QueryAABB(&query, reach);
      for (b2Fixture* g : found) {
        if (bare && kind_of(*g->GetBody()) == BodyKind::None) continue;
        float share = 0;
        if (!first_touch(shape, from, to.p - from.p, *g, share)) continue;
        const uint32_t a = serial_of(*f), b = serial_of(*g);
        // The lower serial goes first, so a pair has one key in `seen` whichever fixture is met
        // first.
        touches.push_back({i, share, {std::min(a, b), std::max(a, b), f->IsSensor() || g->IsSensor(), true}});
      }
    }
  }
  // Stretch counts before share: 0.9 along stretch 0 comes before 0.1 along stretch 1.
  std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return x.stretch != y.stretch ? x.stretch < y.stretch : x.share < y.share;
  });
  std::vector<ContactEntry> entries;
  std::set<std::pair<uint32_t, uint32_t>> seen;
  // After the sort, a pair's first entry is its earliest touch, so later ones are dropped.
  for (const Touch& t : touches)
    if (seen.insert({t.entry.a, t.entry.b}).second) entries.push_back(t.entry);
  return entries;
}

}  // namespace tf
