/*
 * Logs the object's local x and y when the component starts; the rotation and scale it logs are
 * constants, not read from the object.
 */
#include "game/shell/reset_position.h"

#include <cstdio>
#include <string>

#include "engine/core/object.h"

namespace tf {

void ResetPosition::start() {
  Vec3 p = object().local_position();
  orgPos = {p.x, p.y};
  char buf[96];
  std::snprintf(buf, sizeof buf, "Pos :(%.1f, %.1f)", double(orgPos.x), double(orgPos.y));
  log(buf);
  orgRot = {0, 0, 0};
  orgScale = {1, 1, 1};
  log("Rot :(0.0, 0.0, 0.0)");
  log("Scale :(1.0, 1.0, 1.0)");
}

}  // namespace tf
