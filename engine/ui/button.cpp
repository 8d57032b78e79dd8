/*
 * Parses and writes a button's tint colours, runs its click and refusal listeners, and shows its
 * state in the late update. A click walks the data's bindings first and the code listeners after
 * them. The pressed look is worked out anew on each late update: held_down() asks the event system
 * which button the press began on and the Input service where the pointer is, so no pressed flag
 * is kept here.
 */
#include "engine/ui/button.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace tf {

// Null resets to the untinted default. An object switches tinting on, even an empty one, and
// starts from the default colours, so {"pressed": ...} alone keeps normal white. `out` is assigned
// only after every key parsed, so a failed read leaves it as it was.
std::string FieldCodec<ButtonColors>::read(const DataValue& value, ButtonColors& out, LoadContext& ctx) {
  const nlohmann::json& j = json_of(value);
  if (j.is_null()) {
    out = {};
    return "";
  }
  if (!j.is_object()) return "expected {\"normal\": colour, \"pressed\": colour, \"disabled\": colour} or null";
  ButtonColors c;
  c.on = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    Color* slot = it.key() == "normal" ? &c.normal : it.key() == "pressed" ? &c.pressed
                  : it.key() == "disabled" ? &c.disabled : nullptr;
    if (!slot) return "unknown key \"" + it.key() + "\" (use normal, pressed, disabled)";
    if (auto err = FieldCodec<Color>::read(view_of(*it), *slot, ctx); !err.empty()) return it.key() + ": " + err;
  }
  out = c;
  return "";
}

DataValue FieldCodec<ButtonColors>::write(const ButtonColors& v) {
  if (!v.on) return nullptr;
  return DataValue::object({{"normal", FieldCodec<Color>::write(v.normal)},
                            {"pressed", FieldCodec<Color>::write(v.pressed)},
                            {"disabled", FieldCodec<Color>::write(v.disabled)}});
}

void Button::describe(ClassBuilder<Button>& c) {
  c.field("interactable", &Button::interactable_)
      .field("onClick", &Button::bindings_)
      .field("transition", &Button::colors_)
      .field("pressedScale", &Button::pressed_scale_);
}

void Button::add_listener(Ref<Component> target, std::string op, OpArg arg) {
  listeners_.push_back([target, op = std::move(op), arg = std::move(arg)] {
    if (Component* t = target.get()) t->runtime().call(*t, op, arg);
  });
}

void Button::invoke() {
  Runtime& rt = runtime();
  // Copies, because a listener may add or remove listeners on this same button, and changing a
  // vector while it is being iterated would invalidate the loop.
  auto bindings = bindings_;
  auto listeners = listeners_;
  for (const ClickBinding& b : bindings) {
    Component* target = b.resolve();
    if (!target) {
      rt.log().warning("button " + Runtime::path_of(object()) + ": click target " + b.target_path + " is gone");
      continue;
    }
    rt.call(*target, b.op, b.arg);
  }
  for (const auto& listener : listeners) listener();
}

void Button::refuse() {
  auto listeners = refused_;
  for (const auto& listener : listeners) listener();
}

bool Button::held_down() const {
  const auto* events = runtime().service<EventSystem>();
  const auto* input = runtime().service<Input>();
  // The cheap comparison comes first, so the hit test over the scene's graphics runs only for the
  // button the press began on.
  if (!events || events->pressed_button() != this || !input || !input->pointer_held()) return false;
  return EventSystem::button_at(runtime(), input->pointer_position()) == this;
}

void Button::late_update() {
  const bool pressed = clickable() && held_down();
  Object& o = object();
  // Runs with `pressed` false too, which is how the scale is let go, and before the early return
  // below, so the press-in works without tint colours.
  press_in_.apply(o, pressed, pressed_scale_);
  if (!colors_.on) return;
  if (auto* image = o.get_component<Image>())
    image->set_tint(!interactable_ ? colors_.disabled : pressed ? colors_.pressed : colors_.normal);
}

}  // namespace tf
