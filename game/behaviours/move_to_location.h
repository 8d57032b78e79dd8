// game/behaviours/move_to_location.h — glides its object towards a target once it is allowed to
// move, counts its entries into the target's trigger areas (its life) and disappears when it
// touches the target (a harvested crop flying to its box).
//
// On creation it keeps its own local position as the start and the target's local x and y as the
// end, so the target is expected to share the object's parent. While `_canMove` is set every frame
// covers the frame-time share of the remaining way (clamped to 0..1): the object slows down near
// the end and never quite arrives by gliding alone; the contact with the target hides it, in the
// frame's timer step (after every contact of the physics step has been told, so the object's
// other scripts hear the arrival too, in any component order). A user
// that knows better where the target is now may set the end through the interface at any time.
// Without a target nothing glides and nothing is touched; the log says so once.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/contact_handler.h"
#include "game/behaviours/i_move_to_location.h"

namespace tf {

template <class T>
class ClassBuilder;

class MoveToLocation : public Component, public IMoveToLocation, public ContactHandler {
 public:
  static void describe(ClassBuilder<MoveToLocation>& c);

  // ---- IMoveToLocation ----
  ObjectRef GetMoveTo() const override { return _moveTo; }
  void SetMoveTo(ObjectRef target) override { _moveTo = target; }
  Vec3 GetStartPosition() const override { return StartPosition; }
  void SetStartPosition(Vec3 position) override { StartPosition = position; }
  Vec2 GetEndPosition() const override { return EndPosition; }
  void SetEndPosition(Vec2 position) override { EndPosition = position; }
  void MoveToEndPosition() override;
  void ResetToStartPosition() override;

  int GetLife() const { return life; }
  void SetLife(int value) { life = value; }
  void CanMove(bool can) { _canMove = can; }
  bool IsMoving() const { return _canMove; }
  /// Hides the object, puts it back at its start and stops the glide: ready for the next use.
  void DeactivateObject();
  void ResetLife() { life = 1; }

  // ---- fields ----
  Vec3 StartPosition{};
  Vec2 EndPosition{};
  /// Where ResetToStartPosition puts the object; the creation position replaces the scene's value.
  Vec3 resetStartPosition{};
  ObjectRef _moveTo;
  /// Lowered by 1 on each entry into a trigger area of the target.
  int life = 1;
  bool _canMove = false;

  void on_collision_enter(Object& other) override;
  void on_trigger_enter(Object& other) override;

 protected:
  void awake() override;
  void update() override;

 private:
  /// The target's name, or nullptr when there is no target (it matches nothing then).
  const std::string* target_name() const;
};

}  // namespace tf
