/*
 * Turns a pointer release into log lines: it finds the world object under the pointer, logs its
 * tag and, for the inspected tag only, goes through its components.
 */
#include "game/farm/garden_click_handler_script.h"

#include <typeinfo>

#include "engine/core/component_class.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/pointer_hit.h"

namespace tf {

void ClickHandlerScript::update() {
  const Input* input = runtime().service<Input>();
  if (!input || !input->pointer_released()) return;
  const Object* hit = world_object_under(runtime(), input->pointer_position());
  if (!hit) return;
  log(hit->tag());
  if (hit->tag() != kInspectTag) return;
  for (const auto& c : hit->components()) {
    const ComponentClass* cls = c->component_class();
    // Without a class record the name comes from typeid, whose spelling depends on the compiler.
    const std::string text = cls ? cls->name : typeid(*c).name();
    log(text);
    if (text.find("Script") != std::string::npos) log("Script hittat" + text);
  }
}

}  // namespace tf
