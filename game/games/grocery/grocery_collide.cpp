#include "game/games/grocery/grocery_collide.h"

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/games/grocery/grocery_game_script.h"
#include "game/shell/sound_manager.h"

namespace tf {

void GroceryCollide::describe(ClassBuilder<GroceryCollide>& c) {
  c.field("GroceryGame", &GroceryCollide::GroceryGame).field("shakeCount", &GroceryCollide::shakeCount);
  c.required("GroceryGame", &GroceryCollide::GroceryGame);
  // Called by the animal's animations, by these names.
  c.op("MoveForward", &GroceryCollide::MoveForward).op("MoveBack", &GroceryCollide::MoveBack);
}

void GroceryCollide::start() {
  if (Object* g = GroceryGame.get())
    if (auto* script = g->get_component<GroceryGameScript>()) groceryGameScript = script->ref<GroceryGameScript>();
  if (auto* a = object().get_component<Animator>()) animator = a->ref<Animator>();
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
    g->grocery = true;
  }
}

void GroceryCollide::MoveBack() {
  GroceryGameScript* g = game();
  object().set_active(false);
  if (g) g->RotateAnimals(g->gameWon);
}

}  // namespace tf
