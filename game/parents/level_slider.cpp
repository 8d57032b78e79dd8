/*
 * Turns a held press on a bar into a stepped level and shows it. Each frame update asks
 * level_under_pointer for a value and hands it to SetLevel, which rounds, stores and draws it.
 * Listeners are told from update alone, so a level set from code stays silent.
 */
#include "game/parents/level_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace tf {

void LevelSlider::describe(ClassBuilder<LevelSlider>& c) {
  c.field("level", &LevelSlider::level)
      .field("steps", &LevelSlider::steps)
      .field("fill", &LevelSlider::fill)
      .field("knob", &LevelSlider::knob)
      .op("SetLevel", &LevelSlider::SetLevel);
}

void LevelSlider::start() { show(); }

void LevelSlider::SetLevel(float value) {
  // NaN fails this test and becomes 0, as negative values do.
  float v = value >= 0 ? std::min(value, 1.f) : 0.f;
  // With 10 steps, 0.34 becomes 3.4, rounds to 3 and gives 0.3.
  if (steps > 0) v = std::round(v * static_cast<float>(steps)) / static_cast<float>(steps);
  level = v;
  show();
}

void LevelSlider::show() {
  if (Image* f = fill.get()) f->set_fill_amount(level);
  if (Object* k = knob.get())
    if (auto* rect = k->get_component<RectTransform>()) {
      // Both anchors take the same x and keep their own y, so the level moves the knob only
      // sideways.
      rect->set_anchor_min({level, rect->anchor_min().y});
      rect->set_anchor_max({level, rect->anchor_max().y});
    }
}

float LevelSlider::level_under_pointer() const {
  const Button* mine = object().get_component<Button>();
  auto* rect = object().get_component<RectTransform>();
  const auto* events = runtime().service<EventSystem>();
  const Input* input = runtime().service<Input>();
  if (!mine || !rect || !events || !input || !mine->clickable()) return -1;
  // The press began on the slider; the release that clicks it still sets the level where it lands.
  if (events->pressed_button() != mine || !(input->pointer_held() || input->pointer_released())) return -1;
  Rect box = rect->screen_rect();
  float width = box.size().x;
  // Keeps the division below from running on a rect without width.
  if (width <= 0) return -1;
  return std::clamp((input->pointer_position().x - box.min.x) / width, 0.f, 1.f);
}

void LevelSlider::update() {
  float under = level_under_pointer();
  if (under < 0) return;
  float before = level;
  SetLevel(under);
  // Compared after rounding: with 10 steps, a finger moving from 0.31 to 0.34 stays at 0.3 and no
  // listener runs.
  if (level != before)
    for (auto& listener : listeners_) listener(level);
}

}  // namespace tf
