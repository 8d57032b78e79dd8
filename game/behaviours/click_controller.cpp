/*
 * Relays one remembered name to other scripts: start turns the listed objects into receiver
 * handles, and update sends the name through them on each frame while it is not empty.
 */
#include "game/behaviours/click_controller.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void ClickController::describe(ClassBuilder<ClickController>& c) {
  c.field("_gos", &ClickController::_gos).field("ClickedObject", &ClickController::clickedObject);
  c.check([](const ClickController& cc) -> std::string {
    // The first bad entry ends the check with its message; an empty string means the list passed.
    for (size_t i = 0; i < cc._gos.size(); ++i) {
      const Object* o = cc._gos[i].get();
      if (!o) return "field _gos: entry " + std::to_string(i) + " is empty";
      if (!receiver_on(*o)) return "field _gos: " + o->name() + " carries no receiver of the names";
    }
    return "";
  });
}

IClickedObject* ClickController::receiver_on(const Object& o) {
  for (const auto& c : o.components())
    if (auto* r = dynamic_cast<IClickedObject*>(c.get())) return r;
  return nullptr;
}

void ClickController::start() {
  for (const ObjectRef& ref : _gos) {
    Object* o = ref.get();
    if (!o) continue;
    for (const auto& c : o->components())
      if (dynamic_cast<IClickedObject*>(c.get())) {
        _getGosScripts.push_back(c->ref<IClickedObject>());
        // One receiver per object: the first match, the same one that receiver_on finds.
        break;
      }
  }
}

void ClickController::update() {
  if (!clickedObject.empty()) PassClickedObjToGos(clickedObject);
}

// update passes the clickedObject member itself, so `clicked` would change during the loop if a
// receiver set a new name.
void ClickController::PassClickedObjToGos(const std::string& clicked) {
  // A copy: a receiver may touch the relay while it is told.
  const std::string name = clicked;
  for (const auto& r : _getGosScripts)
    if (IClickedObject* receiver = r.get()) receiver->ClickedObject(name);
}

}  // namespace tf
