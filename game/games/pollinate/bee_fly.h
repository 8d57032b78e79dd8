// game/games/pollinate/bee_fly.h — flies the Pollinate bee back and forth across the trees with a
// gentle up-and-down wobble. The bee is tagged "Pollinate_Bee"; flowers that it touches become
// fruit (PollinateObjScript), and the controller hides it at harvest time.
//
// It starts flying left, towards the end marker's x. Once it is within
// `resetStartPositionAtDistance` of its goal, or has passed the goal's x, the turn timer starts:
// the bee flies on for `spawnTimer` seconds, then turns (the next countdown starts from the full
// timer again). Every frame it moves along its own axes by ±`_speed` × frame time across and
// sin(time × `_frequency`) × `_magnitude` × frame time up or down, so the wobble has the same
// height at any frame rate; its local scale x is set to +70 while it flies left and −70 while it
// flies right (the picture looks left), the other axes as the scene gave them.
//
// The goals keep the bee's starting height while it wobbles, so the distance counts the height
// too; the passed-the-goal test turns it where a threshold alone would never be reached.
//
// The child takes part: CallTo(flower) turns the bee towards a flower and flies it straight there
// at `callSpeedFactor` times its speed, without the wobble; on arrival it flies on the way it
// faces, gliding back to the height it left at half its speed, and its legs go on as before.
// Loop() (a tap on the bee, through its SoftAnswer) flies it round one loop of `loopSeconds` over
// its flight, turning with the loop, with `loopSound` at `loopVolume`; a Loop during a loop does
// nothing.
// The whole bee stays on the screen at every shape: where its picture would reach past an edge
// of the main camera's view (the flight on past a goal near a screen's side), it is moved back
// inside; at a side it hovers until its turn, whose timer starts there if it has not yet.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/behaviours/i_constant_move.h"

namespace tf {

template <class T>
class ClassBuilder;

class BeeFly : public Component, public IConstantMove {
 public:
  /// The bee's scale x while it flies left; the negative while it flies right.
  static constexpr float kFacingScale = 70;

  static void describe(ClassBuilder<BeeFly>& c);

  // ---- IConstantMove ----
  ObjectRef GetObjectToMove() const override { return _objectToMove; }
  void SetObjectToMove(ObjectRef object) override { _objectToMove = object; }
  Vec3 GetStartPosition() const override { return _startPosition; }
  void SetStartPosition(Vec3 position) override { _startPosition = position; }
  Vec3 GetEndPosition() const override { return _endPosition; }
  void SetEndPosition(Vec3 position) override { _endPosition = position; }
  Vec3 GetResetPosition() const override { return _resetPosition; }
  void SetResetPosition(Vec3 position) override { _resetPosition = position; }
  float GetSpeed() const override { return _speed; }
  void SetSpeed(float speed) override { _speed = speed; }
  /// A step of −speed × frame time along the bee's own x; the flight itself does not use it.
  void MoveToEndPosition() override;
  void ResetStartPosition() override { _startPosition = _resetPosition; }
  Vec3 GetRotatation() const { return _rotation; }
  void SetRotatation(Vec3 rotation) { _rotation = rotation; }

  /// Flies the bee straight to `target`'s world position (its x and y), turning towards it first;
  /// a call while another is under way goes to the new target. Nothing for a target that is gone.
  void CallTo(ObjectRef target);
  /// True while a call is under way.
  bool called() const { return static_cast<bool>(callTarget_); }
  /// One loop over the flight, with its sound; nothing while a loop is under way.
  void Loop();

  // ---- designer-set fields ----
  /// Reported through the interface only; the flight always moves this script's own object.
  ObjectRef _objectToMove;
  /// Its local x is the goal of the rightward leg.
  ObjectRef _startPositionPoint;
  /// Its local x is the goal of the leftward leg.
  ObjectRef _endPositionPoint;
  /// World units per second, across.
  float _speed = 0.5f;
  /// Radians per second.
  float _frequency = 1;
  /// World units per second at the top of the wobble (the wobble's height is _magnitude / _frequency).
  float _magnitude = 0.5f;
  int resetStartPositionAtDistance = 0;
  float distanceLeft = 0;
  /// Seconds the bee flies on after nearing its goal, before it turns.
  float spawnTimer = 3;
  /// How many times its speed the bee flies when called to a flower.
  float callSpeedFactor = 4;
  float loopSeconds = 0.9f;
  AudioClipRef loopSound;
  float loopVolume = 0.6f;
  /// Loops flown and calls answered since the scene began (read by tests).
  int loopCount = 0;
  int callCount = 0;

  float resetSpawnTimer = 0;
  bool startTimer = false;
  bool facingLeft = true;
  Vec3 _startPosition{};
  Vec3 _endPosition{};
  Vec3 _resetPosition{};
  /// The local scale applied every frame.
  Vec3 _rotation{};

 protected:
  void start() override;
  void update() override;

 private:
  void MoveLeft();
  void MoveRight();
  void CheckWhereToFace();
  /// Moves the bee back inside the main camera's view where its picture reaches past an edge, and
  /// starts the turn at a side.
  void KeepOnScreen();
  /// The wobble's step of this frame, world units.
  float wobble_step() const;
  /// True once the bee's local x lies at or beyond the goal of the leg it flies.
  bool passed_goal() const;
  /// The back-and-forth of the legs, as the bee flies when nobody calls it.
  void fly_leg();
  /// This frame's step of a call; false once the bee has arrived (or the target has gone).
  bool fly_to_target();
  /// This frame's step of the glide back to the height the bee left for a call.
  void rejoin_path();
  /// This frame's step of a loop, laid over the flight; its turn is the bee's rotation.
  void loop_step();
  /// Where the loop has carried the bee off its flight `t` seconds in (world units).
  Vec2 loop_offset(float t) const;
  /// The bee's world size, as a share of its size in the scene at scale 70.
  float world_scale() const;

  /// The loop's radius in the orchard's units (the bee is 1.3 high).
  static constexpr float kLoopRadius = 0.75f;

  ObjectRef callTarget_;
  float pathHeight_ = 0;    // world y of the path the bee left for a call
  float rejoinHeight_ = 0;  // world units the bee still has to climb (or sink) back
  float loopTime_ = -1;     // seconds into the loop under way; negative: none
  float loopRestZ_ = 0;     // the bee's own turn, under the loop's
  float loopDirection_ = -1;  // -1 looping leftwards, +1 rightwards
};

}  // namespace tf
