/*
 * Adds up frame time for as long as held_here stays true and asks the runtime to quit when the sum
 * reaches holdSeconds. update works out one fraction that serves both the ring and the quit test.
 * A single frame off the button sets the sum back to 0.
 */
#include "game/shell/hold_to_quit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace tf {
namespace {

// Frame times summed over two seconds fall a hair short of the exact total.
constexpr float kTimeSlack = 1e-3f;

}  // namespace

void HoldToQuit::describe(ClassBuilder<HoldToQuit>& c) {
  c.field("holdSeconds", &HoldToQuit::holdSeconds).field("ring", &HoldToQuit::ring);
}

void HoldToQuit::start() { show(false, 0); }

bool HoldToQuit::held_here() const {
  const Button* mine = object().get_component<Button>();
  const auto* events = runtime().service<EventSystem>();
  const Input* input = runtime().service<Input>();
  if (!mine || !events || !input || !mine->clickable() || !input->pointer_held()) return false;
  // The first test asks that the press belongs to this button, the second that the pointer is over
  // it now.
  return events->pressed_button() == mine && EventSystem::button_at(runtime(), input->pointer_position()) == mine;
}

void HoldToQuit::update() {
  bool holding = held_here();
  // The press's own frame starts the count; every later frame held adds its time.
  held_ = holding && holding_ ? held_ + runtime().delta_time() : 0;
  holding_ = holding;
  // A holdSeconds of 0 or less would make the division meaningless; it counts as full, so the
  // first held frame quits.
  float fraction = holdSeconds > 0 ? std::clamp(held_ / holdSeconds, 0.f, 1.f) : 1.f;
  // With holdSeconds at 2, a sum of 1.9995 already counts as complete.
  if (holding && held_ + kTimeSlack >= holdSeconds) fraction = 1;
  show(holding, fraction);
  // quitting_ is not cleared again, so holding on does not repeat the request.
  if (holding && fraction >= 1 && !quitting_) {
    quitting_ = true;
    log("quit control held: the game ends");
    runtime().quit();
  }
}

void HoldToQuit::show(bool holding, float fraction) {
  Object* r = ring.get();
  if (!r) return;
  if (r->active_self() != holding) r->set_active(holding);
  const auto& pieces = r->children();
  // The small addition keeps rounding from losing a piece: 0.3 of 10 pieces lights 3 even if the
  // product comes to 2.99999.
  auto lit = static_cast<size_t>(std::floor(fraction * static_cast<float>(pieces.size()) + 1e-4f));
  for (size_t i = 0; i < pieces.size(); ++i)
    if (Object* piece = pieces[i].get())
      if (Image* image = piece->get_component<Image>()) image->set_enabled(i < lit);
}

}  // namespace tf
