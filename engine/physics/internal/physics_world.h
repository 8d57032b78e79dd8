// engine/physics/internal/physics_world.h — internal to engine_physics: the Box2D world and the bodies and
// fixtures made for the scene's objects and colliders, kept in step with their transforms.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/internal/body_kind.h"

namespace tf {

class BoxCollider2D;
class Object;
class Rigidbody2D;
class Runtime;
class SceneIndex;

class PhysicsWorld {
 public:
  /// `listener` is told of Box2D's contacts during step(); it must outlive the world.
  explicit PhysicsWorld(b2ContactListener* listener);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  b2World& world() { return world_; }
  const b2World& world() const { return world_; }

  /// Creates, updates and removes bodies and fixtures so that they match the scene now, and moves
  /// bodies to transforms that changed. Returns the serials of colliders whose fixture was removed.
  std::vector<uint32_t> follow_scene(Runtime& rt);
  /// Sets the world's gravity and wakes every body, which may fall another way now.
  void set_gravity(b2Vec2 gravity);
  /// Box2D's step, `dt` seconds.
  void step(float dt);
  /// Writes dynamic bodies' poses back to their objects.
  void write_back(Runtime& rt);
  /// The body made for `o`, or nullptr when it has none (as of the last follow_scene).
  b2Body* body_of(const Object& o);
  /// Removes a collider's fixture; false when it had none.
  bool remove_collider(uint32_t serial);

  size_t fixture_count() const;

 private:
  struct BodyRecord {
    ObjectRef object;
    b2Body* body = nullptr;
    BodyKind kind = BodyKind::None;
    // The object's pose as last synced to or written back from the body: a difference means a
    // script moved it.
    Vec2 object_position;
    float object_angle = 0;  // degrees
    // The body's pose before the step, to tell whether the simulation moved it.
    b2Vec2 body_position{0, 0};
    float body_angle = 0;  // radians
    uint64_t seen_pass = 0;  // the last follow_scene that found it in the scene
    // Created, moved, retyped or given other boxes in this follow_scene: what it touches is woken.
    bool disturbed = false;
  };
  struct FixtureRecord {
    b2Fixture* fixture = nullptr;  // none while the box has no area
    std::array<b2Vec2, 4> local{b2Vec2(0, 0), b2Vec2(0, 0), b2Vec2(0, 0), b2Vec2(0, 0)};  // corners in the body's frame, as the fixture was made
    uint64_t seen_pass = 0;
    // What the corners were last found from: the object's world matrix, the box, the body's pose.
    Mat4 world;
    Vec2 size, offset;
    b2Transform body_xf{b2Vec2(0, 0), b2Rot(0)};
  };

  // An object that carries a Rigidbody2D or a BoxCollider2D, enabled or not, with them in
  // component order.
  struct Member {
    Object* object = nullptr;
    std::vector<const Rigidbody2D*> bodies;
    std::vector<const BoxCollider2D*> boxes;
    // Their records, found on first need; kept until a record is erased (forget_members).
    BodyRecord* body = nullptr;
    std::vector<FixtureRecord*> fixtures;  // one a box
  };
  /// The members of the scene now, found again when the scene index is a new one.
  std::vector<Member>& members(Runtime& rt);
  /// Drops the members with the record pointers they hold; the next pass finds them again.
  void forget_members();
  /// `position` and `angle` (degrees) are the object's world pose now.
  BodyRecord& follow_object(Member& member, Object& o, const Rigidbody2D* rb, Vec2 position, float angle);
  void follow_collider(BodyRecord& body, const BoxCollider2D& collider, FixtureRecord*& record);
  /// Makes the fixture a trigger or solid as the collider says.
  void follow_trigger(BodyRecord& body, FixtureRecord& f, const BoxCollider2D& collider);
  bool pose_is_usable(Object& o, Vec2 position, float angle);
  /// Wakes the body, the bodies it has contacts with and those its boxes meet now.
  void wake_around(b2Body& body);
  /// Wakes what is around the fixture's body, then destroys the fixture.
  void destroy_fixture(b2Fixture& fixture);

  b2World world_;
  std::map<uint64_t, BodyRecord> bodies_;      // by object key
  std::map<uint32_t, FixtureRecord> fixtures_;  // by collider serial
  std::set<uint64_t> warned_;                   // objects with an unusable pose, logged once
  std::shared_ptr<const SceneIndex> index_;     // the index members_ were found in
  std::vector<Member> members_;
  uint64_t pass_ = 0;  // follow_scene passes so far
};

}  // namespace tf
