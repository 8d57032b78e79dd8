// engine/physics/physics_system.h — the frame's physics step on Box2D: bodies follow their
// objects, the simulation moves dynamic bodies, contacts are reported, and hit tests find the
// collider under a point. Box2D stays inside the module: nothing here exposes its types.
//
// One step (FrameStep::Physics, with the frame's delta time):
//   1. Bodies and fixtures follow the scene. An object that is active in the hierarchy, not being
//      destroyed, and has an enabled BoxCollider2D or Rigidbody2D gets a body, created on first
//      need; its enabled colliders get fixtures. A body or fixture whose component is destroyed or
//      disabled, or whose object is hidden, is removed (at once for a collider: on_disable).
//   2. Objects moved through their transform carry their bodies: static and kinematic bodies
//      always take their object's world position and z rotation; a dynamic body does when a script
//      changed the transform since the last write-back. A changed size, offset or scale (own or a
//      parent's) rebuilds the box.
//   3. Box2D steps. Its contact callbacks only record.
//   4. Each dynamic body writes its position (x, y; z is kept) and z rotation back to its object.
//   5. Slides (Rigidbody2D::slide_to) are swept: each box of a sliding body is cast along the way
//      it slid since the last step, at the body's angle now, against the other boxes where they
//      are now.
//   6. New contacts are reported to ContactHandler components on both objects (see below).
//
// A dynamic body at rest sleeps: when it and every body it rests on or against have moved slower
// than 0.01 units and turned slower than 2 degrees a second for half a second, their velocities
// drop to 0 and Box2D skips them until an awake body's contact with them begins or ends, or a
// change from step 1 or 2 (a move through the transform, a box made, reshaped, turned trigger or
// removed, a new body type or gravity scale, new world gravity) wakes the bodies that the change
// may touch. A sleeping body keeps its contacts as they were, so it reports what it would awake,
// but the jitter of a settled pile (boxes parting by less than the skin and touching again, each
// time a new entry) ends there.
//
// Which pairs report an entry. Kinds: "none" = a collider without Rigidbody2D, and the three
// body types. T = trigger entry (either collider is a trigger), C = collision entry (both solid):
//
//                  none          static        kinematic     dynamic
//   none           —             T/C (own)     T/C (own)     T/C (Box2D)
//   static         T/C (own)     T/C (own)     T/C (own)     T/C (Box2D)
//   kinematic      T/C (own)     T/C (own)     T/C (own)     T/C (Box2D)
//   dynamic        T/C (Box2D)   T/C (Box2D)   T/C (Box2D)   T/C (Box2D)
//
// "—": two colliders without bodies never report (tap areas may overlap freely). "Box2D": found
// by Box2D's contacts; only these pairs push each other apart, and only when both are solid (the
// dynamic one moves). "own": Box2D ignores pairs without a dynamic body, so this system tests the
// overlap of those boxes itself after the step. Either way the report is the same.
//
// Entries, exactly: a pair of colliders (not of objects) reports when it touches after a step and
// did not touch after the previous one, or when Box2D saw it begin during the step. A pair stops
// touching when the boxes part, or when either collider is disabled, destroyed or its object
// hidden; so enabling a collider, or showing an object, that already overlaps another reports a
// new entry. Two boxes touch when their outlines are within Box2D's skin (about 0.01 world units).
//
// A slide adds the pairs its boxes touch anywhere on the way: one entry per pair that did not
// touch after the previous step, also when the way leaves it again (a quick slide across a
// small box), never twice in one step, and not again from the step's own tests.
//
// Calls, after the step: first the entries met on slides, in the order the way passed them; then
// the rest in scene order (by the earlier object of each pair); for each,
// the earlier object's handlers hear first, then the other's, each handler in component order,
// naming the other object. A handler is called when it is enabled and its object is active; a call
// is skipped when either object is gone (destroyed, also earlier in this frame), inactive, or its
// collider of the pair is disabled — so a callback may destroy, hide or disable anything.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace tf {

class PhysicsSystem : public FrameSystem {
 public:
  /// Gravity of a new world, world units per second squared.
  static constexpr Vec2 kDefaultGravity{0, -9.81f};

  /// The system works on `rt`'s objects; `rt` must outlive it (install_physics arranges that).
  explicit PhysicsSystem(Runtime& rt);
  ~PhysicsSystem() override;

  void run_step(FrameStep step, Runtime& rt) override;
  /// 0 while a body moves or may start to (an awake dynamic body under gravity, any velocity);
  /// else infinity: bodies moved by their transforms are the moving scripts' business, and a body
  /// asleep (at rest for half a second) waits for a change in some frame to wake it.
  double next_change(const Runtime& rt) const override;

  /// Advances the simulation by `dt` seconds and reports new contacts; run_step calls it with the
  /// frame's delta time. A `dt` of 0 moves nothing but still finds and reports contacts.
  void step(float dt);

  /// World gravity, world units per second squared.
  Vec2 gravity() const;
  void set_gravity(Vec2 gravity);

  /// The object of the topmost enabled collider containing `world` (world units, xy plane), among
  /// active objects not being destroyed; nullptr when there is none. Topmost, in order:
  ///   1. an object whose renderer has a sorting key (engine/render/sorting.h) is above every
  ///      object without one;
  ///   2. higher sorting layer; 3. higher order within the layer;
  ///   4. nearer to the camera (smaller depth);
  ///   5. the nearer box centre to `world` (where two touch areas at the same height overlap, the
  ///      one whose centre the press is closer to takes it);
  ///   6. later in scene order.
  /// Triggers count; the box is tested as it is now (transform of this moment), not as of the last
  /// step. The pointer stays valid until the end of the frame.
  Object* hit_test(Vec2 world) const;
  /// Every such object, each once, topmost first, in the order of hit_test.
  std::vector<Object*> hit_test_all(Vec2 world) const;

  /// Removes the fixture of a collider and forgets its contacts; BoxCollider2D calls it when it
  /// stops being active and enabled. Unknown serials are ignored.
  void forget_collider(uint32_t collider_serial);

  /// Number of Box2D bodies and fixtures alive (for tests and the benchmark).
  size_t body_count() const;
  size_t fixture_count() const;

 private:
  struct Impl;
  Runtime& rt_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tf
