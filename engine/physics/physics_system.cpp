/*
 * Runs one physics step around a Box2D world and turns the contacts found into handler calls.
 * `step` brings bodies in line with the scene, advances the simulation, writes poses back, sweeps
 * slides, and only then lets `dispatch` run callbacks, so no handler runs while Box2D is stepping.
 * Contacts travel as pairs of collider serials; `order_calls` maps them to objects through a table
 * cached per scene index and sorts them. From there on objects are held as handles, which `tell`
 * resolves again before each handler.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/contact_handler.h"
#include "engine/physics/internal/contact_tracker.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/internal/slide_sweep.h"

namespace tf {

struct PhysicsSystem::Impl {
  explicit Impl(Runtime& runtime) : rt(runtime), world(&tracker) {}

  // One side of a new contact, held by handles: a callback may destroy anything.
  struct Side {
    ObjectRef object;
    uint32_t collider = 0;
    size_t scene_index = 0;
  };
  struct Call {
    Side first, second;  // `first` is earlier in scene order and hears first
    bool trigger = false;
    bool slid = false;
  };

  struct Owner {
    const Object* object;
    size_t scene_index;
  };
  /// Collider serial → its object, for the scene index now (made again when the index is new).
  const std::unordered_map<uint32_t, Owner>& owners();
  std::vector<Call> order_calls(const std::vector<ContactEntry>& entries);
  std::vector<ContactEntry> sweep_slides();
  bool pair_alive(const Call& call) const;
  void tell(const Call& call, const Side& self, const Side& other);
  void dispatch(const std::vector<ContactEntry>& entries);

  Runtime& rt;
  ContactTracker tracker;  // before `world`, which points at it
  PhysicsWorld world;
  // Holding the index keeps its address from being reused, so comparing pointers in `owners` is
  // enough to tell a new index from the cached one.
  std::shared_ptr<const SceneIndex> owners_index;  // the index owner_of was made from
  std::unordered_map<uint32_t, Owner> owner_of;
};

const std::unordered_map<uint32_t, PhysicsSystem::Impl::Owner>& PhysicsSystem::Impl::owners() {
  std::shared_ptr<const SceneIndex> index = rt.scene_index();
  if (index == owners_index) return owner_of;
  owners_index = std::move(index);
  owner_of.clear();
  for (const auto& box : owners_index->all<BoxCollider2D>())
    owner_of[box.component->serial()] = {owners_index->objects()[box.order], box.order};
  return owner_of;
}

std::vector<PhysicsSystem::Impl::Call> PhysicsSystem::Impl::order_calls(const std::vector<ContactEntry>& entries) {
  const auto& owner = owners();
  std::vector<Call> calls;
  for (const ContactEntry& e : entries) {
    auto a = owner.find(e.a);
    auto b = owner.find(e.b);
    // A serial absent from the current index has no object to tell, so the whole pair is dropped.
    if (a == owner.end() || b == owner.end()) continue;
    Side sa{a->second.object->ref(), e.a, a->second.scene_index};
    Side sb{b->second.object->ref(), e.b, b->second.scene_index};
    if (sb.scene_index < sa.scene_index) std::swap(sa, sb);
    calls.push_back({sa, sb, e.trigger, e.slid});
  }
  // Entries met on a slide keep the order in which the way passed them, ahead of the rest.
  std::stable_sort(calls.begin(), calls.end(), [](const Call& x, const Call& y) {
    // Two slid entries compare as equal in both directions, so the stable sort leaves them in
    // sweep order. Others sort by both indices: (2,9), (4,5), (2,5) becomes (2,5), (2,9), (4,5).
    if (x.slid || y.slid) return x.slid && !y.slid;
    if (x.first.scene_index != y.first.scene_index) return x.first.scene_index < y.first.scene_index;
    return x.second.scene_index < y.second.scene_index;
  });
  return calls;
}

std::vector<ContactEntry> PhysicsSystem::Impl::sweep_slides() {
  std::vector<ContactEntry> slid;
  const auto index = rt.scene_index();
  for (const auto& entry : index->all<Rigidbody2D>()) {
    Rigidbody2D* rb = entry.as;
    if (rb->slide_path().empty()) continue;
    if (b2Body* body = world.body_of(rb->object()); body && rb->enabled()) {
      std::vector<ContactEntry> met = sweep_slide(world.world(), *body, rb->slide_path());
      slid.insert(slid.end(), met.begin(), met.end());
    }
    // Cleared even when the body is missing or disabled, so that a way not swept in this step is
    // not swept in a later one.
    rb->clear_slide_path();
  }
  return slid;
}

bool PhysicsSystem::Impl::pair_alive(const Call& call) const {
  for (const Side* s : {&call.first, &call.second}) {
    Object* o = rt.resolve(s->object);
    if (!o || !o->active_in_hierarchy()) return false;
    auto* box = component_cast<BoxCollider2D>(o->component_by_serial(s->collider));
    if (!box || !box->taking_part()) return false;
  }
  return true;
}

void PhysicsSystem::Impl::tell(const Call& call, const Side& self, const Side& other) {
  Object* me = rt.resolve(self.object);
  if (!me) return;
  // Components are never removed during a frame; ones added by a callback hear from the next step.
  std::vector<Component*> handlers;
  // Collected before any call, because a callback that adds a component could invalidate iteration
  // over the object's own list.
  for (const auto& c : me->components())
    if (component_cast<ContactHandler>(c.get())) handlers.push_back(c.get());
  for (Component* c : handlers) {
    // Checked before each handler, since the previous one may have destroyed or disabled either
    // side. It also guarantees that `other` still resolves below.
    if (!pair_alive(call)) return;
    if (!c->active_and_enabled()) continue;
    Object& them = *rt.resolve(other.object);
    auto* handler = component_cast<ContactHandler>(c);
    if (call.trigger) handler->on_trigger_enter(them);
    else handler->on_collision_enter(them);
  }
}

void PhysicsSystem::Impl::dispatch(const std::vector<ContactEntry>& entries) {
  if (entries.empty()) return;
  // The full call list is built before the first callback, so the raw object pointers in the owner
  // table are never read after a handler has run.
  for (const Call& call : order_calls(entries)) {
    tell(call, call.first, call.second);
    tell(call, call.second, call.first);
  }
}

PhysicsSystem::PhysicsSystem(Runtime& rt) : rt_(rt), impl_(std::make_unique<Impl>(rt)) {
  set_gravity(kDefaultGravity);
}

// Defined here, where `Impl` is complete, as the `unique_ptr` needs to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::run_step(FrameStep step_kind, Runtime& rt) {
  if (step_kind == FrameStep::Physics) step(rt.delta_time());
}

double PhysicsSystem::next_change(const Runtime&) const {
  const b2World& world = impl_->world.world();
  const bool gravity = world.GetGravity().LengthSquared() > 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    // A sleeping body stays where it is until a change in some frame wakes it.
    if (b->GetType() == b2_staticBody || !b->IsAwake()) continue;
    if (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0) return 0;
    // Covers a body at zero velocity that gravity may still set falling; with a gravity scale of 0
    // it does not count.
    if (b->GetType() == b2_dynamicBody && gravity && b->GetGravityScale() != 0) return 0;
  }
  return std::numeric_limits<double>::infinity();
}

void PhysicsSystem::step(float dt) {
  Impl& m = *impl_;
  m.rt.make_current();
  // Removed colliders are forgotten before stepping, so an old touch cannot hide a new entry if
  // one returns.
  for (uint32_t serial : m.world.follow_scene(m.rt)) m.tracker.forget(serial);
  m.world.step(dt);
  m.world.write_back(m.rt);
  // Needs the poses left by the world step, and must precede `end_step`, which takes the slid
  // pairs along with its own.
  std::vector<ContactEntry> slid = m.sweep_slides();
  m.dispatch(m.tracker.end_step(m.world.world(), slid));
}

Vec2 PhysicsSystem::gravity() const {
  b2Vec2 g = impl_->world.world().GetGravity();
  return {g.x, g.y};
}

void PhysicsSystem::set_gravity(Vec2 gravity) { impl_->world.set_gravity(b2Vec2(gravity.x, gravity.y)); }

void PhysicsSystem::forget_collider(uint32_t collider_serial) {
  // Destroying a fixture makes Box2D end its contacts through the tracker, so the tracker forgets
  // the serial afterwards.
  impl_->world.remove_collider(collider_serial);
  impl_->tracker.forget(collider_serial);
}

size_t PhysicsSystem::body_count() const { return static_cast<size_t>(impl_->world.world().GetBodyCount()); }

size_t PhysicsSystem::fixture_count() const { return impl_->world.fixture_count(); }

}  // namespace tf
