// engine/ui/button.h — a clickable element: a press and a release over it (see event_system.h)
// run its click listeners.
// Listeners run in this order: the data's "onClick" bindings (click_binding.h) in list order,
// then the code listeners in the order they were added. The list is fixed when the click begins:
// listeners added or removed by a listener take effect from the next click. A click needs the
// button active, enabled and "interactable" (default true).
// "transition" (optional): {"normal": colour, "pressed": colour, "disabled": colour} — the
// Image on the button's object is tinted with the colour of the button's state (pressed while a
// press that began on it is held; disabled while not interactable). Omitted keys keep their
// defaults (white; light grey; half-transparent light grey).
// "pressedScale" (default 0.94): while a press that began on the button is held AND the pointer is
// still over it, the button's object is drawn at this share of its scale (a press-in); sliding off
// lets it spring back at once, and a release there clicks nothing. 1 turns the press-in off. The
// press-in is laid over whatever set the scale (an animator's hop, a script): it is taken off again
// only when nothing else wrote the scale in between.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/press_in.h"
#include "engine/data/field_codec.h"
#include "engine/ui/click_binding.h"

namespace tf {

template <class T>
class ClassBuilder;

/// The colours of a button's states; `on` false (the default) leaves its image untouched.
struct ButtonColors {
  bool on = false;
  Color normal{1, 1, 1, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

template <>
struct FieldCodec<ButtonColors> {
  static constexpr const char* kType = "button colours";
  static std::string read(const DataValue& j, ButtonColors& out, LoadContext& ctx);
  static DataValue write(const ButtonColors& v);
};

class Button : public Component {
 public:
  /// Its tint and press-in in the late update only follow the press and the interactable flag.
  bool quiet() const override { return true; }
  static void describe(ClassBuilder<Button>& c);

  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }
  /// Active in the hierarchy, enabled and interactable: a press and release over it click it.
  bool clickable() const { return active_and_enabled() && interactable_; }

  /// Adds a code listener, run after the data bindings and the listeners added before it.
  void add_listener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Adds a listener that calls `op` on the component `target` names; once that component (or its
  /// object) is gone the listener is skipped, so a button that outlives its script never calls into
  /// freed memory. Prefer these to a lambda that holds a raw pointer.
  template <class T>
  void add_listener(Ref<T> target, void (T::*op)()) {
    listeners_.push_back([target, op] {
      if (T* t = target.get()) (t->*op)();
    });
  }
  /// The same for an operation of the target's class by name, with an optional argument (as a data
  /// binding calls it; an unknown operation logs).
  void add_listener(Ref<Component> target, std::string op, OpArg arg = {});
  /// Adds a listener for a press that lands on the button while it cannot click (active and
  /// enabled, not interactable): the place for a small answer to a tap that does nothing.
  void add_refused_listener(std::function<void()> listener) { refused_.push_back(std::move(listener)); }
  /// Runs the refused listeners, in the order they were added. The event system calls it.
  void refuse();
  /// Removes every code listener; the data's bindings stay.
  void remove_all_listeners() { listeners_.clear(); }
  size_t listener_count() const { return listeners_.size(); }
  const std::vector<ClickBinding>& bindings() const { return bindings_; }

  /// Runs the click's listeners now, in order (see above), whether or not the button is
  /// clickable. A binding whose target is gone is skipped with a log line. The event system calls
  /// it for a click; EventSystem::click() does so with the element just clicked set.
  void invoke();

  const ButtonColors& transition() const { return colors_; }
  void set_transition(const ButtonColors& colors) { colors_ = colors; }

  /// True while a press that began on this button is held over it (what its pressed look shows).
  bool held_down() const;
  /// The share of its scale the button is drawn at while held down (1: no press-in).
  float pressed_scale() const { return pressed_scale_; }

 protected:
  void late_update() override;
  /// A button hidden while held comes back unpressed.
  void on_disable() override { press_in_.apply(object(), false, 1); }

 private:
  bool interactable_ = true;
  std::vector<ClickBinding> bindings_;
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void()>> refused_;
  ButtonColors colors_;
  float pressed_scale_ = 0.94f;
  PressIn press_in_;
};

}  // namespace tf
