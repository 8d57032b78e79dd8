// game/parents/level_slider.h — a level from 0 to 1 set by touching along a bar: the Button on
// its object takes the press, and while the press is held on it the level follows the finger's
// x across the object's rect (a tap sets it at once), in steps of 1/`steps` (0: no steps).
// `fill` (an Image, filled from the left) and `knob` (a child whose anchors' x is the level)
// show it. Whoever owns the setting listens with add_change_listener.
// Read by tests: `level`.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Image;

class LevelSlider : public Component {
 public:
  static void describe(ClassBuilder<LevelSlider>& c);

  /// Sets the level (clamped to 0..1, to the nearest step) and shows it; no listener is told.
  void SetLevel(float value);
  /// `listener` runs with the new level each time a touch changes it.
  void add_change_listener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  float level = 1;
  int steps = 10;
  Ref<Image> fill;
  ObjectRef knob;

 protected:
  void start() override;
  void update() override;

 private:
  /// The level under the pointer, or a negative number when the pointer is not held on the slider.
  float level_under_pointer() const;
  void show();
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace tf
