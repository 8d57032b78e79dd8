// game/behaviours/i_click_controller.h — what a touch watcher tells: the name of the scene object
// under a held touch. ClickController is the one implementation.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace tf {

class IClickController {
 public:
  virtual ~IClickController() = default;
  virtual const std::vector<ObjectRef>& Gos() const = 0;
  virtual void Gos(std::vector<ObjectRef> gos) = 0;
  virtual const std::string& ClickedObject() const = 0;
  virtual void ClickedObject(std::string name) = 0;
  /// Records `name` as the last touched object.
  virtual void GetClickedObject(std::string name) = 0;
};

}  // namespace tf
