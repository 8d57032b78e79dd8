// game/behaviours/i_clicked_object.h — a receiver of the click relay: it is handed the name of the
// last touched object on every frame once something was touched.
#pragma once

#include <string>

namespace tf {

class IClickedObject {
 public:
  virtual ~IClickedObject() = default;
  virtual void ClickedObject(std::string name) = 0;
  /// True when being handed `name` again would change nothing (the relay may then let a still
  /// window rest); a receiver that cannot tell says false.
  virtual bool HasClickedObject(const std::string& name) const { return false; }
};

}  // namespace tf
