// engine/physics/contact_handler.h — the interface a script implements to hear about contacts.
// It knows nothing of Box2D: the physics system calls it after its step, never from inside it.
#pragma once

namespace tf {

class Object;

/// Implemented by components (next to Component) that want to hear when their object's collider
/// starts touching another one. Both objects of a pair are told, each naming the other. The calls
/// come after the physics step of the frame; the `other` reference is valid for the call only
/// (keep `other.ref()` to hold on to it).
class ContactHandler {
 public:
  virtual ~ContactHandler() = default;
  /// A solid collider of this object started touching a solid collider of `other`.
  virtual void on_collision_enter(Object& other) {}
  /// A collider of this object started overlapping one of `other`, at least one of them a trigger.
  virtual void on_trigger_enter(Object& other) {}
};

}  // namespace tf
