// game/behaviours/click_controller.h — the click relay: keeps the last name a touch watcher
// (ScreenClickScript) told it and hands it, on every frame, to each receiver (IClickedObject) on
// the objects of `_gos`, in list order.
//
// The name is never cleared: from the first touch on a collider on, every receiver hears the last
// touched name every frame for the rest of the scene; receivers read it as "the last thing
// touched", not as an event. Before the first touch ("") no receiver is called. The receivers are
// collected before the first frame; objects added to `_gos` later are not. Every object of `_gos`
// must carry a receiver: the scene load refuses a list with an object without one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/behaviours/i_click_controller.h"
#include "game/behaviours/i_clicked_object.h"

namespace tf {

template <class T>
class ClassBuilder;

class ClickController : public Component, public IClickController {
 public:
  static void describe(ClassBuilder<ClickController>& c);

  const std::vector<ObjectRef>& Gos() const override { return _gos; }
  void Gos(std::vector<ObjectRef> gos) override { _gos = std::move(gos); }
  const std::string& ClickedObject() const override { return clickedObject; }
  void ClickedObject(std::string name) override { clickedObject = std::move(name); }
  void GetClickedObject(std::string name) override { clickedObject = std::move(name); }

  /// The receiver on `o`: its first component that implements IClickedObject, or nullptr.
  static IClickedObject* receiver_on(const Object& o);

  std::vector<ObjectRef> _gos;
  /// The receivers, in the order of `_gos`, as collected before the first frame.
  std::vector<Ref<IClickedObject>> _getGosScripts;
  std::string clickedObject;

 protected:
  void start() override;
  void update() override;

 private:
  void PassClickedObjToGos(const std::string& clicked);
};

}  // namespace tf
