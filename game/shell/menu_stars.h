// game/shell/menu_stars.h — the main menu's star count, large enough for a child who cannot read
// yet to see it grow: every label in `labels` (a Text beside a star: the menu's badge and the
// farm picture's corner) shows the profile's stars.
//
// Stars won since the menu last showed them are counted up one by one, `stepSeconds` apart, each
// with `tickSound` at `tickVolume` and a little hop of `badge`; then the count is remembered in
// the save store under "StarsShown". A first start (no such key) or a count that went down shows
// the stars at once. More than `maxSteps` new stars count up only the last `maxSteps`.
// `shown` (read by tests): the number the labels show.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "game/behaviours/wiggle.h"

namespace tf {

template <class T>
class ClassBuilder;

class MenuStars : public Component {
 public:
  static constexpr const char* kShownKey = "StarsShown";
  static void describe(ClassBuilder<MenuStars>& c);

  std::vector<ObjectRef> labels;
  ObjectRef badge;
  AudioClipRef tickSound;
  float tickVolume = 0.6f;
  float stepSeconds = 0.2f;
  int maxSteps = 12;
  int shown = 0;

 protected:
  void start() override;
  void on_disable() override { wiggler_.restore_all(); }
  void late_update() override { wiggler_.lay(); }

 private:
  Routine CountUp();
  void show(int stars);

  Wiggler wiggler_;
};

}  // namespace tf
