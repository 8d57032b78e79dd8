#include "engine/physics/internal/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace tf {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
constexpr float kDensity = 1;      // mass per square world unit
constexpr float kFriction = 0.4f;
constexpr float kBareBodyMass = 1;  // a dynamic body without a usable collider
// Box2D merges polygon corners closer than half a slop; a thinner box would not be a polygon.
constexpr float kMinEdge = 2 * b2_linearSlop;
// Rounding through the transform chain moves corners by far less than this; a real change of
// size, offset or scale moves them by more.
constexpr float kShapeTolerance = 1e-4f;
constexpr float kPi = 3.14159265358979f;

float radians(float degrees) { return degrees * (kPi / 180); }
float degrees(float radians) { return radians * (180 / kPi); }

bool has_area(const std::array<b2Vec2, 4>& q) {
  b2Vec2 e1 = q[1] - q[0];
  b2Vec2 e2 = q[3] - q[0];
  return e1.Length() >= kMinEdge && e2.Length() >= kMinEdge && std::fabs(b2Cross(e1, e2)) >= kMinEdge * kMinEdge;
}

// Equal bit for bit: the same inputs give the same corners.
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool same_shape(const std::array<b2Vec2, 4>& a, const std::array<b2Vec2, 4>& b) {
  for (int i = 0; i < 4; ++i)
    if (std::fabs(a[i].x - b[i].x) > kShapeTolerance || std::fabs(a[i].y - b[i].y) > kShapeTolerance) return false;
  return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(b2ContactListener* listener) : world_(b2Vec2(0, -9.81f)) {
  world_.SetContactListener(listener);
  // Bodies at rest sleep: Box2D then skips them and their contacts until something wakes them.
  // It wakes them itself when an awake body's contact with them begins or ends; every change that
  // comes through the scene (a move, a new box, one removed) wakes what it may touch (wake_around).
  world_.SetAllowSleeping(true);
}

PhysicsWorld::~PhysicsWorld() { world_.SetContactListener(nullptr); }

namespace {

// Wakes the body of every fixture whose box in the broadphase meets a box.
class Waker : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* other) override {
    other->GetBody()->SetAwake(true);
    return true;
  }
};

}  // namespace

void PhysicsWorld::wake_around(b2Body& body) {
  // A kinematic body moves by its transform alone and may sleep: waking the dynamic bodies it
  // meets is enough for their contacts to be seen, and its own island then costs nothing.
  if (body.GetType() == b2_dynamicBody) body.SetAwake(true);
  // Its contacts hold every pair it may touch where it was: ending them needs the other awake.
  for (b2ContactEdge* e = body.GetContactList(); e; e = e->next) e->other->SetAwake(true);
  // Where it is now, pairs are only found at the next step: wake what its boxes meet.
  Waker waker;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) world_.QueryAABB(&waker, f->GetAABB(0));
}

void PhysicsWorld::set_gravity(b2Vec2 gravity) {
  world_.SetGravity(gravity);
  for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

std::vector<uint32_t> PhysicsWorld::follow_scene(Runtime& rt) {
  ++pass_;
  size_t bodies_seen = 0, fixtures_seen = 0;
  std::vector<size_t> colliders;  // of the member's boxes, those taking part
  for (Member& member : members(rt)) {
    Object* o = member.object;
    if (being_destroyed(*o)) continue;
    const Rigidbody2D* rb = nullptr;
    for (const Rigidbody2D* r : member.bodies)
      if (r->enabled()) {
        rb = r;
        break;
      }
    colliders.clear();
    for (size_t i = 0; i < member.boxes.size(); ++i)
      if (member.boxes[i]->taking_part()) colliders.push_back(i);
    if (!rb && colliders.empty()) continue;
    const Vec2 position = o->position().xy();
    const float angle = o->euler().z;
    if (!pose_is_usable(*o, position, angle)) continue;
    BodyRecord& body = follow_object(member, *o, rb, position, angle);
    ++bodies_seen;
    for (size_t i : colliders) follow_collider(body, *member.boxes[i], member.fixtures[i]);
    fixtures_seen += colliders.size();
    if (body.disturbed) wake_around(*body.body);
    // Box2D gives a dynamic body without fixtures no mass, so gravity would not move it.
    if (body.kind == BodyKind::Dynamic && !body.body->GetFixtureList() && body.body->GetMass() == 0) {
      // b2Vec2's constructor leaves it unset: every field is written here.
      b2MassData mass;
      mass.mass = kBareBodyMass;
      mass.center.SetZero();
      mass.I = 0;
      body.body->SetMassData(&mass);
    }
  }

  // Each record seen in this pass was counted once: when all were, nothing is left to remove.
  std::vector<uint32_t> removed;
  if (fixtures_seen != fixtures_.size()) {
    for (auto it = fixtures_.begin(); it != fixtures_.end();) {
      if (it->second.seen_pass == pass_) {
        ++it;
        continue;
      }
      if (b2Fixture* f = it->second.fixture) destroy_fixture(*f);
      removed.push_back(it->first);
      it = fixtures_.erase(it);
    }
    forget_members();
  }
  if (bodies_seen != bodies_.size()) {
    for (auto it = bodies_.begin(); it != bodies_.end();) {
      if (it->second.seen_pass == pass_) {
        ++it;
        continue;
      }
      wake_around(*it->second.body);
      world_.DestroyBody(it->second.body);
      it = bodies_.erase(it);
    }
    forget_members();
  }
  return removed;
}

std::vector<PhysicsWorld::Member>& PhysicsWorld::members(Runtime& rt) {
  std::shared_ptr<const SceneIndex> index = rt.scene_index();
  if (index == index_) return members_;
  index_ = std::move(index);
  members_.clear();
  // Both lists are in scene order: merge them object by object.
  const auto& bodies = index_->all<Rigidbody2D>();
  const auto& boxes = index_->all<BoxCollider2D>();
  size_t b = 0, x = 0;
  while (b < bodies.size() || x < boxes.size()) {
    const uint32_t order = std::min(b < bodies.size() ? bodies[b].order : UINT32_MAX,
                                    x < boxes.size() ? boxes[x].order : UINT32_MAX);
    Member& m = members_.emplace_back();
    m.object = index_->objects()[order];
    for (; b < bodies.size() && bodies[b].order == order; ++b) m.bodies.push_back(bodies[b].as);
    for (; x < boxes.size() && boxes[x].order == order; ++x) m.boxes.push_back(boxes[x].as);
    m.fixtures.assign(m.boxes.size(), nullptr);
  }
  return members_;
}

void PhysicsWorld::forget_members() {
  index_.reset();
  members_.clear();
}

bool PhysicsWorld::pose_is_usable(Object& o, Vec2 p, float a) {
  bool usable = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(a);
  uint64_t key = key_of(o.ref());
  if (usable) {
    if (!warned_.empty()) warned_.erase(key);
  } else if (warned_.insert(key).second) {
    o.runtime().log().warning("physics: " + Runtime::path_of(o) +
                              " has a position or rotation that is not a number; its colliders take no part");
  }
  return usable;
}

PhysicsWorld::BodyRecord& PhysicsWorld::follow_object(Member& member, Object& o, const Rigidbody2D* rb, Vec2 position,
                                                       float angle) {
  BodyKind kind = kind_of(rb);
  if (!member.body) member.body = &bodies_[key_of(o.ref())];
  BodyRecord& b = *member.body;
  if (!b.body) {
    b2BodyDef def;
    def.type = box2d_type(kind);
    def.position.Set(position.x, position.y);
    def.angle = radians(angle);
    def.userData.pointer = static_cast<uintptr_t>(kind);
    b.object = o.ref();
    b.body = world_.CreateBody(&def);
    b.kind = kind;
    b.disturbed = true;
  } else {
    b.disturbed = false;
    if (b.kind != kind) {
      wake_around(*b.body);  // the type change drops its contacts
      b.disturbed = true;
      b.body->SetType(box2d_type(kind));
      b.body->GetUserData().pointer = static_cast<uintptr_t>(kind);
      // Only dynamic bodies keep a velocity: the others move with their transform alone.
      if (kind != BodyKind::Dynamic) {
        b.body->SetLinearVelocity(b2Vec2(0, 0));
        b.body->SetAngularVelocity(0);
      }
      b.kind = kind;
    }
    // Static and kinematic bodies never move by themselves, so for every kind a difference from the
    // last synced or written pose is a move through the transform.
    if (!(position == b.object_position) || angle != b.object_angle) {
      b.body->SetTransform(b2Vec2(position.x, position.y), radians(angle));
      b.disturbed = true;
    }
  }
  b.object_position = position;
  b.object_angle = angle;
  const float gravity_scale = rb ? rb->gravity_scale : 1.f;
  if (b.body->GetGravityScale() != gravity_scale) {
    b.body->SetGravityScale(gravity_scale);
    b.body->SetAwake(true);
  }
  b.body_position = b.body->GetPosition();
  b.body_angle = b.body->GetAngle();
  b.seen_pass = pass_;
  return b;
}

void PhysicsWorld::follow_collider(BodyRecord& body, const BoxCollider2D& collider, FixtureRecord*& record) {
  if (!record) record = &fixtures_[collider.serial()];
  FixtureRecord& f = *record;
  f.seen_pass = pass_;
  const Mat4 world = collider.object().world_matrix();
  const b2Transform& xf = body.body->GetTransform();
  // The same transform, box and body pose as when the fixture was last found to fit: it still does.
  if (f.fixture && same_bits(world, f.world) && same_bits(collider.size, f.size) &&
      same_bits(collider.offset, f.offset) && same_bits(xf, f.body_xf)) {
    follow_trigger(body, f, collider);
    return;
  }
  f.world = world;
  f.size = collider.size;
  f.offset = collider.offset;
  f.body_xf = xf;
  std::array<Vec2, 4> corners = collider.world_corners(world);
  std::array<b2Vec2, 4> local;
  for (int i = 0; i < 4; ++i) local[i] = b2MulT(xf, b2Vec2(corners[i].x, corners[i].y));

  bool usable = has_area(local);
  if (f.fixture && usable && same_shape(local, f.local)) {
    follow_trigger(body, f, collider);
    return;
  }
  body.disturbed = true;
  if (f.fixture) destroy_fixture(*f.fixture);
  f.fixture = nullptr;
  f.local = local;
  if (!usable) return;  // squashed to nothing (a scale of 0): no contacts until it grows again

  b2PolygonShape shape;
  shape.Set(local.data(), 4);
  b2FixtureDef def;
  def.shape = &shape;
  def.density = kDensity;
  def.friction = kFriction;
  def.isSensor = collider.is_trigger;
  def.userData.pointer = collider.serial();
  f.fixture = body.body->CreateFixture(&def);
}

void PhysicsWorld::step(float dt) { world_.Step(dt, kVelocityIterations, kPositionIterations); }

void PhysicsWorld::write_back(Runtime& rt) {
  for (auto& entry : bodies_) {
    BodyRecord& b = entry.second;
    if (b.kind != BodyKind::Dynamic) continue;
    b2Vec2 p = b.body->GetPosition();
    float a = b.body->GetAngle();
    bool moved = p.x != b.body_position.x || p.y != b.body_position.y;
    bool turned = a != b.body_angle;
    if (!moved && !turned) continue;
    Object* o = rt.resolve(b.object);
    if (!o) continue;
    // Read before the move, which leaves the rotation as it is but drops the kept pose.
    const Vec3 e = o->euler();
    if (moved) o->set_position({p.x, p.y, o->position().z});
    if (turned) o->set_euler({e.x, e.y, degrees(a)});
    // Read back what the transform holds, so that rounding is not taken for a script's move.
    b.object_position = o->position().xy();
    b.object_angle = o->euler().z;
  }
}

void PhysicsWorld::follow_trigger(BodyRecord& body, FixtureRecord& f, const BoxCollider2D& collider) {
  if (f.fixture->IsSensor() == collider.is_trigger) return;
  f.fixture->SetSensor(collider.is_trigger);
  body.disturbed = true;
}

void PhysicsWorld::destroy_fixture(b2Fixture& fixture) {
  b2Body& body = *fixture.GetBody();
  wake_around(body);  // what rested on the box may fall now
  body.DestroyFixture(&fixture);
}

b2Body* PhysicsWorld::body_of(const Object& o) {
  auto it = bodies_.find(key_of(o.ref()));
  return it == bodies_.end() ? nullptr : it->second.body;
}

bool PhysicsWorld::remove_collider(uint32_t serial) {
  auto it = fixtures_.find(serial);
  if (it == fixtures_.end()) return false;
  if (b2Fixture* f = it->second.fixture) destroy_fixture(*f);
  fixtures_.erase(it);
  forget_members();
  return true;
}

size_t PhysicsWorld::fixture_count() const {
  size_t n = 0;
  for (const auto& entry : fixtures_)
    if (entry.second.fixture) ++n;
  return n;
}

}  // namespace tf
