// game/shell/calculate_aspect_ratio.h — hands the main camera's aspect ratio to the profile
// before its first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Camera;

class CalculateAspectRatio : public Component {
 public:
  static void describe(ClassBuilder<CalculateAspectRatio>& c);

  Ref<Camera> _mainCamera;
  float aspect = 0;

 protected:
  void start() override;
};

}  // namespace tf
