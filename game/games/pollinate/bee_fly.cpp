#include "game/games/pollinate/bee_fly.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/sprite_renderer.h"

namespace tf {

void BeeFly::describe(ClassBuilder<BeeFly>& c) {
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
      .field("_rotation", &BeeFly::_rotation);
  c.required("_startPositionPoint", &BeeFly::_startPositionPoint)
      .required("_endPositionPoint", &BeeFly::_endPositionPoint);
  c.op("MoveToEndPosition", &BeeFly::MoveToEndPosition).op("ResetStartPosition", &BeeFly::ResetStartPosition);
}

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
  const Vec3 here = object().local_position();
  if (facingLeft) {
    distanceLeft = (_endPosition - here).length();
    MoveLeft();
  } else {
    distanceLeft = (_startPosition - here).length();
    MoveRight();
  }
  if (distanceLeft <= static_cast<float>(resetStartPositionAtDistance) || passed_goal()) startTimer = true;
  if (startTimer) {
    spawnTimer -= runtime().delta_time();
    if (spawnTimer <= 0) {
      startTimer = false;
      facingLeft = !facingLeft;
      spawnTimer = resetSpawnTimer;
    }
  }
  CheckWhereToFace();
  KeepOnScreen();
}

namespace {

// How far a span [lo, hi] must move to lie inside [min, max]; 0 when it does, or cannot.
float shift_inside(float lo, float hi, float min, float max) {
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

float BeeFly::wobble_step() const {
  return std::sin(static_cast<float>(runtime().time()) * _frequency) * _magnitude * runtime().delta_time();
}

void BeeFly::MoveLeft() { object().move_along_own_axes({-_speed * runtime().delta_time(), wobble_step(), 0}); }

void BeeFly::MoveRight() { object().move_along_own_axes({_speed * runtime().delta_time(), wobble_step(), 0}); }

void BeeFly::MoveToEndPosition() { object().move_along_own_axes({-_speed * runtime().delta_time(), 0, 0}); }

bool BeeFly::passed_goal() const {
  const float x = object().local_position().x;
  return facingLeft ? x <= _endPosition.x : x >= _startPosition.x;
}

void BeeFly::CheckWhereToFace() {
  _rotation.x = facingLeft ? kFacingScale : -kFacingScale;
  object().set_local_scale(_rotation);
}

}  // namespace tf
