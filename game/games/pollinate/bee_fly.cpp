/*
 * Moves the bee in layers, each adding to the position the one before it left. A frame takes off
 * the loop's turn, then flies either towards a called target or along the current leg with the
 * glide back to the old height, sets the facing, lays the loop's step on top and last pulls the
 * picture inside the view. CallTo and Loop only set state that later updates work off, so a loop
 * can run over a call as well as over a leg.
 */
#include "game/games/pollinate/bee_fly.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/sprite_renderer.h"
#include "game/shell/sound_manager.h"

namespace tf {

void BeeFly::describe(ClassBuilder<BeeFly>& c) {
  // The wobble follows the clock, and the loop and the call keep their own counts.
  c.reads_clock();
  c.field("_objectToMove", &BeeFly::_objectToMove)
      .field("_startPositionPoint", &BeeFly::_startPositionPoint)
      .field("_endPositionPoint", &BeeFly::_endPositionPoint)
      .field("_speed", &BeeFly::_speed)
      .field("_frequency", &BeeFly::_frequency)
      .field("_magnitude", &BeeFly::_magnitude)
      .field("resetStartPositionAtDistance", &BeeFly::resetStartPositionAtDistance)
      .field("distanceLeft", &BeeFly::distanceLeft)
      .field("spawnTimer", &BeeFly::spawnTimer)
      .field("resetSpawnTimer", &BeeFly::resetSpawnTimer)
      .field("startTimer", &BeeFly::startTimer)
      .field("facingLeft", &BeeFly::facingLeft)
      .field("_startPosition", &BeeFly::_startPosition)
      .field("_endPosition", &BeeFly::_endPosition)
      .field("_resetPosition", &BeeFly::_resetPosition)
      .field("_rotation", &BeeFly::_rotation)
      .field("callSpeedFactor", &BeeFly::callSpeedFactor)
      .field("loopSeconds", &BeeFly::loopSeconds)
      .field("loopSound", &BeeFly::loopSound)
      .field("loopVolume", &BeeFly::loopVolume)
      .field("loopCount", &BeeFly::loopCount)
      .field("callCount", &BeeFly::callCount);
  c.required("_startPositionPoint", &BeeFly::_startPositionPoint)
      .required("_endPositionPoint", &BeeFly::_endPositionPoint);
  c.op("MoveToEndPosition", &BeeFly::MoveToEndPosition)
      .op("ResetStartPosition", &BeeFly::ResetStartPosition)
      .op("Loop", &BeeFly::Loop);
}

// Each goal takes only x from its marker and keeps the bee's own y and z; without a marker the
// goal is the bee's starting x. The full turn time is saved here because spawnTimer itself is
// counted down.
void BeeFly::start() {
  const Vec3 own = object().local_position();
  const Object* right_goal = _startPositionPoint.get();
  const Object* left_goal = _endPositionPoint.get();
  _startPosition = {right_goal ? right_goal->local_position().x : own.x, own.y, own.z};
  _resetPosition = _startPosition;
  _endPosition = {left_goal ? left_goal->local_position().x : own.x, own.y, own.z};
  _rotation = object().local_scale();
  resetSpawnTimer = spawnTimer;
}

void BeeFly::update() {
  // The flight moves along the bee's axes as they are without the loop's turn.
  if (loopTime_ >= 0) object().set_local_euler({object().local_euler().x, object().local_euler().y, loopRestZ_});
  // A target that has gone returns false, so the leg resumes in the same frame; the frame of
  // arrival returns true, and the leg resumes in the next.
  if (!callTarget_ || !fly_to_target()) {
    fly_leg();
    rejoin_path();
  }
  CheckWhereToFace();
  if (loopTime_ >= 0) loop_step();
  // Runs last so that the loop's offset is held inside the view too.
  KeepOnScreen();
}

void BeeFly::fly_leg() {
  const Vec3 here = object().local_position();
  if (facingLeft) {
    distanceLeft = (_endPosition - here).length();
    MoveLeft();
  } else {
    distanceLeft = (_startPosition - here).length();
    MoveRight();
  }
  // The distance was measured before this frame's move, while passed_goal looks at the position
  // after it. Once set, startTimer stays set until the turn or a new call, even if the bee moves
  // out of range again.
  if (distanceLeft <= static_cast<float>(resetStartPositionAtDistance) || passed_goal()) startTimer = true;
  if (startTimer) {
    spawnTimer -= runtime().delta_time();
    if (spawnTimer <= 0) {
      startTimer = false;
      facingLeft = !facingLeft;
      spawnTimer = resetSpawnTimer;
    }
  }
}

namespace {

// How far a span [lo, hi] must move to lie inside [min, max]; 0 when it does, or cannot.
float shift_inside(float lo, float hi, float min, float max) {
  // A span wider than the range is left alone, since curing one edge would push it over the other.
  // For a range of -2 to 2, a span from -3 to -1 gives 1 and one from 1 to 3 gives -1.
  if (hi - lo > max - min) return 0;
  if (lo < min) return min - lo;
  if (hi > max) return max - hi;
  return 0;
}

}  // namespace

void BeeFly::KeepOnScreen() {
  Camera* camera = main_camera(runtime());
  const auto* sprite = object().get_component<SpriteRenderer>();
  if (!camera || !sprite || !sprite->sprite()) return;
  const Rect view = camera->visible_world_rect();
  const Rect bee = sprite->world_bounds();
  const Vec2 back{shift_inside(bee.min.x, bee.max.x, view.min.x, view.max.x),
                  shift_inside(bee.min.y, bee.max.y, view.min.y, view.max.y)};
  if (back == Vec2{}) return;
  object().set_position(object().position() + Vec3{back.x, back.y, 0});
  // At a side of the screen the bee hovers until its turn, which starts there if it has not yet
  // (a goal beyond the side would otherwise never be reached).
  if ((back.x > 0 && facingLeft) || (back.x < 0 && !facingLeft)) startTimer = true;
}

// ---- the child's part ----

void BeeFly::CallTo(ObjectRef target) {
  const Object* t = target.get();
  // A refused target changes nothing, so a call already under way goes on.
  if (!t || !t->active_in_hierarchy()) return;
  // A second call keeps the height of the path the first one left.
  if (!callTarget_) pathHeight_ = object().position().y + rejoinHeight_;
  // The height still owed is now part of pathHeight_: a bee at y 2 with 1.5 left to climb has
  // stored 3.5. Arrival or a lost target works out the remainder afresh.
  rejoinHeight_ = 0;
  callTarget_ = target;
  ++callCount;
  // The leg starts afresh once the bee is back on it.
  startTimer = false;
  spawnTimer = resetSpawnTimer;
  // A target straight above or below leaves the facing as it was.
  if (const float dx = t->position().x - object().position().x; dx != 0) facingLeft = dx < 0;
}

// Reads the target's position anew each frame, so a moving target is followed.
bool BeeFly::fly_to_target() {
  const Object* t = callTarget_.get();
  const Vec3 here = object().position();
  if (!t || !t->active_in_hierarchy()) {
    callTarget_ = {};
    rejoinHeight_ = pathHeight_ - here.y;
    return false;
  }
  const Vec2 way = t->position().xy() - here.xy();
  const float distance = way.length();
  const float step = _speed * callSpeedFactor * runtime().delta_time();
  if (way.x != 0) facingLeft = way.x < 0;
  // Ending within one step prevents overshooting: speed 0.5, factor 4 and a 0.02 s frame give a
  // step of 0.04. It also catches a distance of 0 before the division below, as long as the step
  // is not negative.
  if (distance <= step) {
    object().set_position({t->position().x, t->position().y, here.z});
    callTarget_ = {};
    rejoinHeight_ = pathHeight_ - t->position().y;
    return true;
  }
  const Vec2 move = way * (step / distance);
  object().set_position({here.x + move.x, here.y + move.y, here.z});
  return true;
}

void BeeFly::rejoin_path() {
  if (rejoinHeight_ == 0) return;
  const float most = 0.5f * std::abs(_speed) * runtime().delta_time();
  // The clamp makes the last step exactly what is left, so the remainder reaches 0 and the glide
  // ends. At speed 0.5 and 0.02 s the limit is 0.005, so a remainder of 0.003 is covered in one
  // frame.
  const float step = std::clamp(rejoinHeight_, -most, most);
  const Vec3 here = object().position();
  object().set_position({here.x, here.y + step, here.z});
  rejoinHeight_ -= step;
}

void BeeFly::Loop() {
  if (loopTime_ >= 0 || !active_and_enabled()) return;
  loopTime_ = 0;
  loopRestZ_ = object().local_euler().z;
  // Fixed for the whole loop, so a turn of the bee halfway does not reverse the circle.
  loopDirection_ = facingLeft ? -1.0f : 1.0f;
  ++loopCount;
  if (SoundManager* sounds = SoundManager::Instance(); sounds && loopSound) sounds->PlaySoftSoundEffect(loopSound, loopVolume);
}

Vec2 BeeFly::loop_offset(float t) const {
  constexpr float kTwoPi = 6.2831853f;
  const float angle = kTwoPi * std::clamp(t / std::max(loopSeconds, 0.01f), 0.0f, 1.0f);
  const float radius = kLoopRadius * world_scale();
  return {loopDirection_ * radius * std::sin(angle), radius * (1 - std::cos(angle))};
}

// Adds only the difference between two offsets, which keeps the flight's own movement. The last
// step is cut off at loopSeconds, so at a constant scale the differences add up to zero, and the
// rotation returns exactly to loopRestZ_.
void BeeFly::loop_step() {
  const Vec2 before = loop_offset(loopTime_);
  loopTime_ += runtime().delta_time();
  const bool done = loopTime_ >= loopSeconds;
  const Vec2 after = loop_offset(done ? loopSeconds : loopTime_);
  const Vec3 here = object().position();
  object().set_position({here.x + after.x - before.x, here.y + after.y - before.y, here.z});
  const Vec3 euler = object().local_euler();
  // The bee's nose follows the loop: up first, over, and down back onto the flight.
  const float turned = done ? 0 : 360.0f * loopTime_ / std::max(loopSeconds, 0.01f);
  object().set_local_euler({euler.x, euler.y, loopRestZ_ + loopDirection_ * turned});
  if (done) loopTime_ = -1;
}

// Taken from y because the facing flips the sign of x; a world scale of 35 gives 0.5 and so halves
// the loop's radius.
float BeeFly::world_scale() const { return std::abs(object().lossy_scale().y) / kFacingScale; }

float BeeFly::wobble_step() const {
  return std::sin(static_cast<float>(runtime().time()) * _frequency) * _magnitude * runtime().delta_time();
}

void BeeFly::MoveLeft() { object().move_along_own_axes({-_speed * runtime().delta_time(), wobble_step(), 0}); }

void BeeFly::MoveRight() { object().move_along_own_axes({_speed * runtime().delta_time(), wobble_step(), 0}); }

void BeeFly::MoveToEndPosition() { object().move_along_own_axes({-_speed * runtime().delta_time(), 0, 0}); }

// Tests only the goal of the current leg, so right after a turn the goal just left behind no
// longer counts as passed.
bool BeeFly::passed_goal() const {
  const float x = object().local_position().x;
  return facingLeft ? x <= _endPosition.x : x >= _startPosition.x;
}

// Overwrites x each frame, so of a scale given through SetRotatation only y and z last.
void BeeFly::CheckWhereToFace() {
  _rotation.x = facingLeft ? kFacingScale : -kFacingScale;
  object().set_local_scale(_rotation);
}

}  // namespace tf
