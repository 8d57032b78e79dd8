/*
 * Reads the aspect of the camera named in the scene data and passes it to the Player singleton,
 * whose GetAspectRatio stores the value it is given.
 */
#include "game/shell/calculate_aspect_ratio.h"

#include "engine/data/class_builder.h"
#include "engine/render/camera.h"
#include "game/shell/player.h"

namespace tf {

void CalculateAspectRatio::describe(ClassBuilder<CalculateAspectRatio>& c) {
  c.field("_mainCamera", &CalculateAspectRatio::_mainCamera);
}

void CalculateAspectRatio::start() {
  const Camera* camera = _mainCamera.get();
  if (!camera) return;
  aspect = camera->aspect();
  if (Player* p = Player::Instance()) p->GetAspectRatio(aspect);
}

}  // namespace tf
