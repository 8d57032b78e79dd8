#include "game/games/grocery/grocery_collide.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/timers.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/input/pointer_hit.h"
#include "engine/render/sprite_renderer.h"
#include "game/behaviours/soft_answer.h"
#include "game/games/grocery/grocery_game_script.h"
#include "game/shell/sound_manager.h"

namespace tf {

void GroceryCollide::describe(ClassBuilder<GroceryCollide>& c) {
  c.field("GroceryGame", &GroceryCollide::GroceryGame)
      .field("restAfter", &GroceryCollide::restAfter)
      .field("shakeCount", &GroceryCollide::shakeCount);
  c.required("GroceryGame", &GroceryCollide::GroceryGame);
  // Called by the animal's animations, by these names; RestSway by its own delayed call.
  c.op("MoveForward", &GroceryCollide::MoveForward).op("MoveBack", &GroceryCollide::MoveBack);
  c.op("RestSway", &GroceryCollide::RestSway);
}

void GroceryCollide::start() {
  if (Object* g = GroceryGame.get())
    if (auto* script = g->get_component<GroceryGameScript>()) groceryGameScript = script->ref<GroceryGameScript>();
  if (auto* a = object().get_component<Animator>()) animator = a->ref<Animator>();
}

void GroceryCollide::update() {
  if (const Input* input = runtime().service<Input>(); input && input->pointer_pressed()) Wake();
}

void GroceryCollide::on_disable() {
  runtime().timers().cancel_all(*this);
  wiggler_.restore_all();
}

void GroceryCollide::arm_rest() {
  Timers& timers = runtime().timers();
  timers.cancel_all(*this);
  timers.call_later(*this, "RestSway", restAfter);
}

void GroceryCollide::Wake() {
  arm_rest();
  Animator* a = animator.get();
  if (!a || !a->running() || !a->is_in_state(kRestState)) return;
  a->play(kWaitState);
  const Input* input = runtime().service<Input>();
  if (!input || world_object_under(runtime(), input->pointer_position()) != &object()) return;
  if (auto* answer = object().get_component<SoftAnswer>()) answer->Answer();
}

void GroceryCollide::RestSway() {
  Animator* a = animator.get();
  if (!a || !a->running()) return;
  // A finger still down (a long drag) is a child at play.
  if (const Input* input = runtime().service<Input>(); input && input->pointer_held()) {
    arm_rest();
    return;
  }
  // Between two sways it holds the pose the rest holds too: stopped there, nothing jumps.
  if (a->is_in_state(kWaitState) && a->next_change() > kStillFor) {
    a->play(kRestState);
    return;
  }
  // Mid-sway, still arriving or answering a poke: soon. Eating or leaving: it goes anyway.
  if (a->is_in_state(kWaitState) || a->is_in_state("WalkIn") || a->is_in_state("Poked"))
    runtime().timers().call_later(*this, "RestSway", kStillFor);
}

GroceryGameScript* GroceryCollide::game() const {
  if (GroceryGameScript* g = groceryGameScript.get()) return g;
  // Before this animal's first frame (a contact in the frame it was shown) the handle is not set yet.
  Object* g = GroceryGame.get();
  return g ? g->get_component<GroceryGameScript>() : nullptr;
}

void GroceryCollide::Deliver(Object& other) {
  const std::string& own = object().name();
  const std::string& name = other.name();
  if (own.empty() || own.size() - 1 > name.size()) return;
  auto* sprite = other.get_component<SpriteRenderer>();
  if (sprite && !sprite->visible()) return;  // spent until shown by a new press
  const std::string prefix = name.substr(0, own.size() - 1);
  log(name);
  GroceryGameScript* g = game();
  if (!g) return;
  if (g->returning(other)) return;
  SoundManager* sound = SoundManager::Instance();
  if (!g->grocery) {
    g->LetGo(other);  // not asking yet, or any more: back to the crate, quietly
    return;
  }
  // An item destroyed by anything else is no longer part of the order.
  std::erase_if(g->spawned, [](const ObjectRef& item) { return !item.get(); });
  bool found = false;
  for (auto it = g->spawned.begin(); it != g->spawned.end(); ++it)
    if (Object* item = it->get(); item->name().find(prefix) != std::string::npos) {
      item->destroy();
      g->spawned.erase(it);
      found = true;
      break;
    }
  if (!found) {
    if (sound) sound->SNDWrongGuess();
    if (wiggler_.start(*this, object().ref(), kHeadShake)) ++shakeCount;
    g->LetGo(other);
    return;
  }
  if (sound) sound->SNDCorrectGuess();
  if (sprite) sprite->set_visible(false);
  if (g->grocery && g->spawned.empty()) {
    g->score += 1;
    g->grocery = false;
    if (sound) sound->SNDUpdateProgressbar();
    if (Animator* a = animator.get()) a->set_bool("moveBack", true);
    else if (auto* own_animator = object().get_component<Animator>()) own_animator->set_bool("moveBack", true);
    g->speechContent.set_active(false);
  }
}

void GroceryCollide::MoveForward() {
  GroceryGameScript* g = game();
  if (!g) return;
  g->speechContent.set_active(true);
  if (g->speechContent.active()) {
    g->GroceryOrders();
    // Set after the order is made, so Deliver() cannot take a still empty list for a finished one.
    g->grocery = true;
  }
}

void GroceryCollide::MoveBack() {
  GroceryGameScript* g = game();
  // The animal is hidden before the rotation starts, and also when no game is found.
  object().set_active(false);
  if (g) g->RotateAnimals(g->gameWon);
}

}  // namespace tf
