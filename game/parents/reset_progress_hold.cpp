#include "game/parents/reset_progress_hold.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/parents/game_stars_row.h"
#include "game/parents/progress_reset.h"

namespace tf {
namespace {

// Frame times summed over two seconds fall a hair short of the exact total.
constexpr float kTimeSlack = 1e-3f;

}  // namespace

void ResetProgressHold::describe(ClassBuilder<ResetProgressHold>& c) {
  c.field("holdSeconds", &ResetProgressHold::holdSeconds)
      .field("fill", &ResetProgressHold::fill)
      .field("doneMark", &ResetProgressHold::doneMark)
      .field("resetDone", &ResetProgressHold::resetDone);
}

void ResetProgressHold::start() {
  if (Image* f = fill.get()) f->set_fill_amount(0);
  doneMark.set_active(resetDone);
}

bool ResetProgressHold::held_here() const {
  const Button* mine = object().get_component<Button>();
  const auto* events = runtime().service<EventSystem>();
  const Input* input = runtime().service<Input>();
  if (!mine || !events || !input || !mine->clickable() || !input->pointer_held()) return false;
  return events->pressed_button() == mine && EventSystem::button_at(runtime(), input->pointer_position()) == mine;
}

void ResetProgressHold::update() {
  bool holding = held_here();
  // One reset per hold: the finger must lift before another.
  if (!holding) spent_ = false;
  if (spent_) holding = false;
  // The press's own frame starts the count; every later frame held adds its time.
  held_ = holding && holding_ ? held_ + runtime().delta_time() : 0;
  const bool was_holding = holding_;
  holding_ = holding;
  float fraction = holdSeconds > 0 ? std::clamp(held_ / holdSeconds, 0.f, 1.f) : 1.f;
  if (holding && held_ + kTimeSlack >= holdSeconds) fraction = 1;
  if (Image* f = fill.get()) f->set_fill_amount(holding ? fraction : 0.f);
  if (holding && fraction >= 1 && was_holding) {
    spent_ = true;
    reset_progress(runtime());
    // What the corner shows of the progress goes with it.
    for (Object* o : runtime().scene_order(false))
      if (auto* row = o->get_component<GameStarsRow>()) row->Refresh();
    resetDone = true;
    doneMark.set_active(true);
    if (Image* f = fill.get()) f->set_fill_amount(0);
  }
}

}  // namespace tf
