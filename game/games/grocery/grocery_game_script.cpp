/*
 * Runs one round: each frame turns the pointer into a picked vegetable, moves it, offers it to the
 * animal on release, then refreshes the bar. The update order matters, because the pick decides
 * what follows the finger, the drop needs that position, and the bar reads a score the drop may
 * have raised. GroceryCollide shares the state: its Deliver removes entries from `spawned`, raises
 * `score`, clears `grocery` and calls LetGo, while its animation operations call GroceryOrders and
 * RotateAnimals. A vegetable is either following the finger, gliding home through `returns_`, or
 * put away.
 */
#include "game/games/grocery/grocery_game_script.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/input/pointer_hit.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/games/grocery/grocery_collide.h"
#include "game/rewards/instantiate_congrats.h"
#include "game/shell/home_button.h"
#include "game/shell/player.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {
namespace {

/// A load check: the list holds at least one template, and every entry names one.
std::string check_templates(const std::vector<TemplateRef>& list) {
  if (list.empty()) return "field speechPrefabs: needs at least 1 entries, has 0";
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].empty()) return "field speechPrefabs: entry " + std::to_string(i) + " is empty";
  return "";
}

// Gives nullptr both for a missing object and for one without an Image, so callers need a single
// test.
Image* image_of(const ObjectRef& ref) {
  Object* o = ref.get();
  return o ? o->get_component<Image>() : nullptr;
}

}  // namespace

void GroceryGameScript::describe(ClassBuilder<GroceryGameScript>& c) {
  c.field("HomeBtn", &GroceryGameScript::HomeBtn)
      .field("difficulty", &GroceryGameScript::difficulty)
      .field("progressBar", &GroceryGameScript::progressBar)
      .field("animals", &GroceryGameScript::animals)
      .field("maxScore", &GroceryGameScript::maxScore)
      .field("score", &GroceryGameScript::score)
      .field("isVegMoving", &GroceryGameScript::isVegMoving)
      .field("grocery", &GroceryGameScript::grocery)
      .field("speechContent", &GroceryGameScript::speechContent)
      .field("speechPrefabs", &GroceryGameScript::speechPrefabs)
      .field("vegetableList", &GroceryGameScript::vegetableList)
      .field("gameWon", &GroceryGameScript::gameWon);
  c.required("progressBar", &GroceryGameScript::progressBar)
      .required("speechContent", &GroceryGameScript::speechContent)
      .min_items("animals", &GroceryGameScript::animals, 1)
      .min_items("vegetableList", &GroceryGameScript::vegetableList, 1)
      .check([](const GroceryGameScript& g) { return check_templates(g.speechPrefabs); });
  c.op("UpdateProgressBar", &GroceryGameScript::UpdateProgressBar)
      .op("GroceryOrders", &GroceryGameScript::GroceryOrders)
      .op("RotateAnimals", &GroceryGameScript::RotateAnimals)
      .op("HasSpawned", &GroceryGameScript::HasSpawned)
      .op("PlayBtnClick", &GroceryGameScript::PlayBtnClick)
      .op("HomeScreen", &GroceryGameScript::HomeScreen);
}

int GroceryGameScript::order_size(int d) {
  if (d == 1) return 2;
  if (d == 2) return 3;
  return 4;
}

// ---- set-up ----

void GroceryGameScript::awake() {
  // The profile's value replaces the designer's; without a Player the designer's value stays and
  // goes through the same range check.
  if (Player* player = Player::Instance()) difficulty = player->GetDifficulty();
  if (difficulty < 1 || difficulty > 3) {
    // Without the chooser there is no difficulty to play: the largest orders already say 3, so
    // the bar, the stars and the emblem say it too (and the bar never divides by zero).
    runtime().log().warning("GroceryGameScript: difficulty " + std::to_string(difficulty) +
                            " is not 1, 2 or 3; playing as 3");
    difficulty = 3;
  }
  // Must come after the range check, so the congratulations screen gets the corrected difficulty.
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->GetDifficulty(difficulty);
  if (Image* bar = image_of(progressBar)) bar->set_fill_amount(0);
  // Overwrites whatever the scene data held for maxScore: difficulty 3 asks for 4 finished orders.
  maxScore = difficulty + 1;
  for (const ObjectRef& veg : vegetableList) veg.set_active(false);
}

void GroceryGameScript::start() {
  wire_home_button(*this, HomeBtn, &GroceryGameScript::PlayBtnClick, &GroceryGameScript::HomeScreen);
}

void GroceryGameScript::PlayBtnClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->SNDBtnClick();
}

void GroceryGameScript::HomeScreen() { SceneHandler::LoadHomeScene(); }

// ---- picking and dragging ----

void GroceryGameScript::update() {
  const Input* input = runtime().service<Input>();
  const bool held = input && input->pointer_held();
  // Cleared before ClickVegetable runs below, so the press frame itself can already pick.
  if (input && input->pointer_pressed()) letGo_ = false;  // a new press picks again
  if (held) {
    const Vec2 px = input->pointer_position();
    if (Camera* camera = main_camera(runtime())) mousePos = camera->screen_to_world({px.x, px.y, 0});
    mousePos2D = mousePos.xy();
    // isVegMoving turns true only once a vegetable follows. Until then the hit test repeats each
    // held frame, so a finger that pressed beside a crate can slide onto one and pick there.
    // Afterwards `hit` stays on the crate, even with other objects under the finger.
    if (!isVegMoving) {
      Object* under = world_object_under(runtime(), px);
      hit = under ? under->ref() : ObjectRef{};
    }
  }
  // A press taken over by another finger, or lost to the background, ends like a release
  // (otherwise no hit test would ever be made again), and what it picked is put away at once:
  // the new finger has picked nothing yet.
  const bool cancelled = input && input->pointer_cancelled();
  if (input && (input->pointer_released() || cancelled)) {
    isVegMoving = false;
    if (cancelled) {
      // Vegetables gliding home are left alone here; glide_back hides them on arrival.
      for (const ObjectRef& ref : vegetableList)
        if (Object* veg = ref.get(); veg && !returning(*veg)) veg->set_active(false);
      hit = {};
      dragged_ = {};
    }
  }
  // `hit` outlives the release, so this call also runs with the finger up and does the putting
  // away. It precedes drop_on_bubble so that the last stretch of the path has been followed and
  // offCrate_ is current. glide_back comes after the drop, so a refused vegetable starts home in
  // the same frame.
  if (Object* ht = hit.get()) ClickVegetable(*ht);
  if (input && input->pointer_released()) drop_on_bubble();
  glide_back();
  UpdateProgressBar();
}

bool GroceryGameScript::quiet() const {
  const Input* input = runtime().service<Input>();
  if (input && input->pointer_held()) return false;
  if (!returns_.empty()) return false;
  // With the finger up, the last hit keeps putting every vegetable away.
  if (hit.get())
    for (const ObjectRef& ref : vegetableList)
      if (const Object* veg = ref.get(); veg && veg->active_self()) return false;
  const Object* bar_object = progressBar.get();
  const Image* bar = bar_object ? bar_object->get_component<Image>() : nullptr;
  if (!bar || maxScore <= 0) return true;
  // Compares with the clamped fraction, for example 1 of 4 gives 0.25. A full bar whose win
  // routine has not started still needs a frame, since UpdateProgressBar starts it.
  const float amount = UnitFraction::clamp(static_cast<float>(score) / static_cast<float>(maxScore));
  return bar->fill_amount() == amount && !(amount == 1.0f && !winStarted_);
}

// Applies the hit to the whole list: matching vegetables follow the finger, the others are hidden.
// The three letters may stand anywhere in the vegetable's name, so a hit on "Carrot" picks by
// "Car". A shorter name changes nothing, not even what is shown.
void GroceryGameScript::ClickVegetable(Object& ht) {
  log(ht.name());
  if (ht.name().size() < kPickPrefix) return;
  const std::string prefix = ht.name().substr(0, kPickPrefix);
  const Input* input = runtime().service<Input>();
  const bool held = input && input->pointer_held();
  // The release frame still follows the finger to where it lifted; the next frame puts it away.
  const bool following = held || (input && input->pointer_released());
  const bool pressed = input && input->pointer_pressed();
  for (const ObjectRef& ref : vegetableList) {
    Object* veg = ref.get();
    if (!veg) continue;
    const bool mine = veg->name().find(prefix) != std::string::npos;
    // A new press on its crate takes a vegetable back from its way there.
    if (returning(*veg)) {
      // Skipping the rest matters: the hiding branch below would otherwise cut the glide short. A
      // vegetable taken back must leave `returns_` first, or glide_back would keep pulling it from
      // the finger.
      if (!(pressed && mine)) continue;
      std::erase_if(returns_, [&](const Return& r) { return r.vegetable == ref; });
    }
    if (following && !letGo_ && mine) {
      follow(*veg, ht);
      // Not set on the release frame, where update has just cleared it; setting it again would
      // block later hit tests.
      if (held) isVegMoving = true;
    } else {
      veg->set_active(false);
      if (auto* sprite = veg->get_component<SpriteRenderer>(); sprite && !sprite->visible()) sprite->set_visible(true);
      if (dragged_ == ref) dragged_ = {};
    }
  }
}

void GroceryGameScript::follow(Object& veg, const Object& crate) {
  const Input* input = runtime().service<Input>();
  Camera* camera = main_camera(runtime());
  auto* body = veg.get_component<Rigidbody2D>();
  auto* box = veg.get_component<BoxCollider2D>();
  const auto* crate_box = crate.get_component<BoxCollider2D>();
  auto world_of = [&](Vec2 px) { return camera ? camera->screen_to_world({px.x, px.y, 0}).xy() : mousePos2D; };
  // Jumps instead of sliding on a new press, a change of vegetable, or a hidden one, so it does
  // not sweep across the scene from its old place and touch animals on the way. Without a body it
  // can only jump.
  if (!(dragged_ == veg.ref()) || !veg.active_self() || !body || !input || input->pointer_pressed()) {
    // Picked now: it appears under the finger, on its crate, and cannot be delivered there.
    veg.set_position({mousePos2D.x, mousePos2D.y, 0});
    veg.set_active(true);
    if (auto* sprite = veg.get_component<SpriteRenderer>(); sprite && !sprite->visible()) sprite->set_visible(true);
    dragged_ = veg.ref();
    crate_ = crate.ref();
    // A crate without a box has no area to leave, so the vegetable counts as off it at once.
    offCrate_ = !crate_box || !crate_box->contains(mousePos2D);
  } else {
    // Checks each point of the path, so a quick move out of the box and back within one frame
    // still counts. offCrate_ stays true until the next pick, even if the finger returns to the
    // crate.
    for (Vec2 px : input->pointer_path()) {
      const Vec2 at = world_of(px);
      body->slide_to(at);
      if (crate_box && !crate_box->contains(at)) offCrate_ = true;
    }
  }
  if (box) box->set_enabled(offCrate_);
}

Object* GroceryGameScript::shown_animal() const {
  for (const ObjectRef& a : animals)
    if (Object* o = a.get(); o && o->active_in_hierarchy()) return o;
  return nullptr;
}

// letGo_ rules out a vegetable already refused during this press, and offCrate_ one that never
// left its crate. The bubble is tested in screen coordinates against the pointer, not against the
// vegetable's world position.
void GroceryGameScript::drop_on_bubble() {
  Object* veg = dragged_.get();
  Object* bubble = speechContent.get();
  Object* animal = shown_animal();
  if (!veg || !veg->active_self() || letGo_ || !offCrate_ || !bubble || !bubble->active_in_hierarchy() || !animal)
    return;
  auto* rect = bubble->get_component<RectTransform>();
  const Input* input = runtime().service<Input>();
  if (!rect || !input || !rect->screen_rect().contains(input->pointer_position())) return;
  if (auto* collide = animal->get_component<GroceryCollide>()) collide->Deliver(*veg);
}

void GroceryGameScript::LetGo(Object& vegetable) {
  const bool ours = std::any_of(vegetableList.begin(), vegetableList.end(),
                                [&](const ObjectRef& r) { return r.get() == &vegetable; });
  // A second contact during the glide must not add another entry to `returns_`.
  if (!ours || returning(vegetable)) return;
  Vec3 to = vegetable.position();
  if (const Object* crate = crate_.get()) {
    to = crate->position();
    if (const auto* box = crate->get_component<BoxCollider2D>()) {
      const auto corners = box->world_corners();
      // The middle of two opposite corners: (2, 1) and (4, 3) give (3, 2). Without a box the
      // crate's own position serves, and without a crate the vegetable stays where it is for the
      // glide's length.
      to = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, to.z};
    }
  }
  to.z = vegetable.position().z;
  if (auto* box = vegetable.get_component<BoxCollider2D>()) box->set_enabled(false);
  returns_.push_back({vegetable.ref(), vegetable.position(), to, 0});
  if (dragged_ == vegetable.ref()) dragged_ = {};
  // Stays set until the next press, so ClickVegetable does not pick the vegetable up again while
  // the finger is still down.
  letGo_ = true;
}

bool GroceryGameScript::returning(const Object& vegetable) const {
  return std::any_of(returns_.begin(), returns_.end(), [&](const Return& r) { return r.vegetable.get() == &vegetable; });
}

void GroceryGameScript::glide_back() {
  const float dt = runtime().delta_time();
  std::erase_if(returns_, [&](Return& r) {
    Object* veg = r.vegetable.get();
    if (!veg) return true;
    r.seconds += dt;
    const float t = std::min(r.seconds / kReturnSeconds, 1.0f);
    // Halfway through the time, t = 0.5 gives 0.75 of the way; t = 1 gives exactly 1, so it ends
    // on its target.
    const float eased = t * (2 - t);  // quick at first, settling into the crate
    veg->set_position(lerp(r.from, r.to, eased));
    if (t < 1) return false;
    veg->set_active(false);
    if (auto* sprite = veg->get_component<SpriteRenderer>(); sprite && !sprite->visible()) sprite->set_visible(true);
    return true;
  });
}

// ---- progress and the win ----

void GroceryGameScript::UpdateProgressBar() {
  Image* bar = image_of(progressBar);
  if (!bar || maxScore <= 0) return;
  bar->set_fill_amount(static_cast<float>(score) / static_cast<float>(maxScore));
  if (bar->fill_amount() == 1.0f && !winStarted_) {
    // Set before the routine starts, because the bar stays full and this test is reached every
    // frame.
    winStarted_ = true;
    runtime().start_routine(*this, WinGame());
  }
}

Routine GroceryGameScript::WinGame() {
  co_await wait(kWinDelay);
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->ActivateCongrats();
  // GroceryCollide::MoveBack passes gameWon to RotateAnimals, so an animal that finishes leaving
  // after this brings no successor. One that finishes during the delay still does, and the call
  // below hides it.
  gameWon = true;
  RotateAnimals(true);
}

// ---- orders and animals ----

void GroceryGameScript::GroceryOrders() {
  // Appends to `spawned` without clearing it, so a new order relies on the previous one having
  // been emptied.
  Object* holder = speechContent.get();
  if (!holder || speechPrefabs.empty()) return;
  const int D = order_size(difficulty) - 1;
  Random& random = runtime().random();
  int n = 0;
  while (n <= D) {
    const int k = random.range(0, static_cast<int>(speechPrefabs.size()));
    // Draws how many copies of one kind to place. With 4 items D is 3, so the first draw gives 1
    // or 2, and later ones give 1. Smaller orders place one at a time. The count cannot pass the
    // order size.
    const int c = D - n > 2 ? random.range(1, D - n) : 1;
    for (int i = 0; i < c; ++i) {
      Object* item = runtime().instantiate(speechPrefabs[k], holder);
      if (!item) continue;
      spawned.push_back(item->ref());
      item->set_position(holder->position());
      item->set_active(true);
    }
    // Counts failed copies too, so the loop ends even when instantiate returns nothing.
    n += c;
  }
}

void GroceryGameScript::RotateAnimals(bool stop) {
  if (animals.empty()) return;
  const int a = runtime().random().range(0, static_cast<int>(animals.size()));
  if (!stop) {
    animals[a].set_active(true);
    return;
  }
  for (const ObjectRef& animal : animals) animal.set_active(false);
  speechContent.set_active(false);
}

}  // namespace tf
