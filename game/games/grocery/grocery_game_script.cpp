/*
 * Runs a round from set-up to win. awake turns the difficulty into the goal; after that each
 * update converts the pointer into `hit`, lets ClickVegetable apply that hit to the vegetables,
 * and compares the score with maxScore. The score is not changed here: deliveries raise it between
 * frames, which is why the bar is polled. GroceryOrders and RotateAnimals sit outside the frame
 * loop and are driven by the animals' own animations, apart from the final RotateAnimals(true)
 * made by the win routine.
 */
#include "game/games/grocery/grocery_game_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/input/pointer_hit.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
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
  // An empty text means the check passed; otherwise the text is the message to report.
  return "";
}

// Null both for a reference that leads nowhere and for an object without an Image, so callers need
// one test.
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
  // Without a Player the designer-set difficulty stays, and goes through the same range check.
  if (Player* player = Player::Instance()) difficulty = player->GetDifficulty();
  if (difficulty < 1 || difficulty > 3) {
    // Without the chooser there is no difficulty to play: the largest orders already say 3, so
    // the bar, the stars and the emblem say it too (and the bar never divides by zero).
    runtime().log().warning("GroceryGameScript: difficulty " + std::to_string(difficulty) +
                            " is not 1, 2 or 3; playing as 3");
    difficulty = 3;
  }
  // Comes after the range check, so the congratulations screen gets the corrected value.
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->GetDifficulty(difficulty);
  if (Image* bar = image_of(progressBar)) bar->set_fill_amount(0);
  // Difficulty 1 needs 2 finished orders and difficulty 3 needs 4, so one order fills a half or a
  // quarter of the bar.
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
  if (held) {
    const Vec2 px = input->pointer_position();
    // Without a main camera mousePos keeps its last value.
    if (Camera* camera = main_camera(runtime())) mousePos = camera->screen_to_world({px.x, px.y, 0});
    mousePos2D = mousePos.xy();
    // The hit is frozen during a drag; otherwise whatever lies under the finger on the way would
    // replace it. Until something is picked the test repeats each frame, so a press that begins on
    // empty ground can slide onto an object and pick it.
    if (!isVegMoving) {
      Object* under = world_object_under(runtime(), px);
      hit = under ? under->ref() : ObjectRef{};
    }
  }
  // A press taken over by another finger, or lost to the background, ends like a release
  // (otherwise no hit test would ever be made again), and what it picked is put away: the new
  // finger has picked nothing yet.
  const bool cancelled = input && input->pointer_cancelled();
  // Stands after the hit test and before ClickVegetable. On a plain release `hit` survives, and
  // ClickVegetable below then hides the vegetables because nothing is held. On a cancel `hit` is
  // emptied, so that call is skipped and the hiding has to happen in this loop.
  if (input && (input->pointer_released() || cancelled)) {
    for (const ObjectRef& ref : vegetableList)
      if (Object* veg = ref.get()) {
        // Undoes the invisibility that a delivery leaves on a spent vegetable, so it can be seen
        // and delivered at its next pick.
        if (auto* sprite = veg->get_component<SpriteRenderer>(); sprite && !sprite->visible()) sprite->set_visible(true);
        if (cancelled) veg->set_active(false);
      }
    isVegMoving = false;
    if (cancelled) hit = {};
  }
  // The handle gives null once its object is gone, so a destroyed hit is skipped.
  if (Object* ht = hit.get()) ClickVegetable(*ht);
  UpdateProgressBar();
}

// Mirrors update: it may return true only when another frame would change nothing. Work added to
// update needs its counterpart here.
bool GroceryGameScript::quiet() const {
  const Input* input = runtime().service<Input>();
  if (input && input->pointer_held()) return false;
  // With the finger up, the last hit keeps putting every vegetable away.
  if (hit.get())
    for (const ObjectRef& ref : vegetableList)
      if (const Object* veg = ref.get(); veg && veg->active_self()) return false;
  const Object* bar_object = progressBar.get();
  const Image* bar = bar_object ? bar_object->get_component<Image>() : nullptr;
  if (!bar || maxScore <= 0) return true;
  // Same division as in UpdateProgressBar, so the exact comparison below holds. The clamp covers a
  // score beyond the goal: 3 of 2 compares as 1.
  const float amount = UnitFraction::clamp(static_cast<float>(score) / static_cast<float>(maxScore));
  // A full bar whose win has not started is not quiet, because the next update still has to start
  // the routine.
  return bar->fill_amount() == amount && !(amount == 1.0f && !winStarted_);
}

// Shows the matching vegetables at the finger and hides the others; with no pointer held it hides
// them all. A hit named "Tomato" gives "Tom", which may stand anywhere in a vegetable's name, and
// upper and lower case count as different. A name under three letters leaves the vegetables as
// they are.
void GroceryGameScript::ClickVegetable(Object& ht) {
  log(ht.name());
  if (ht.name().size() < kPickPrefix) return;
  const std::string prefix = ht.name().substr(0, kPickPrefix);
  const Input* input = runtime().service<Input>();
  const bool held = input && input->pointer_held();
  for (const ObjectRef& ref : vegetableList) {
    Object* veg = ref.get();
    if (!veg) continue;
    if (held && veg->name().find(prefix) != std::string::npos) {
      // Moved before it is activated, so it does not appear first at the place where it was last
      // left.
      veg->set_position({mousePos2D.x, mousePos2D.y, 0});
      veg->set_active(true);
      // Set on a match alone: a hit that matches no vegetable does not begin a drag, and hit
      // testing goes on.
      isVegMoving = true;
    } else {
      veg->set_active(false);
    }
  }
}

// ---- progress and the win ----

void GroceryGameScript::UpdateProgressBar() {
  Image* bar = image_of(progressBar);
  if (!bar || maxScore <= 0) return;
  bar->set_fill_amount(static_cast<float>(score) / static_cast<float>(maxScore));
  // The exact comparison works because equal whole numbers divide to exactly 1, as in 3 / 3. The
  // flag is set before the routine starts, since this method runs each frame while the bar stays
  // full.
  if (bar->fill_amount() == 1.0f && !winStarted_) {
    winStarted_ = true;
    runtime().start_routine(*this, WinGame());
  }
}

// The score is not looked at again after the wait: once started, the win goes through.
Routine GroceryGameScript::WinGame() {
  co_await wait(kWinDelay);
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->ActivateCongrats();
  gameWon = true;
  RotateAnimals(true);
}

// ---- orders and animals ----

void GroceryGameScript::GroceryOrders() {
  Object* holder = speechContent.get();
  if (!holder || speechPrefabs.empty()) return;
  // D is the index of the last item, so the loop runs until D + 1 items are counted.
  const int D = order_size(difficulty) - 1;
  Random& random = runtime().random();
  int n = 0;
  while (n <= D) {
    const int k = random.range(0, static_cast<int>(speechPrefabs.size()));
    // c is how many copies of the drawn kind are placed. With four items D is 3, so the first draw
    // takes 1 or 2 copies (the upper end is excluded) and later draws take 1: 2+1+1 or 1+1+1+1.
    // With two or three items D - n never exceeds 2, so each draw places one. The total therefore
    // cannot overshoot.
    const int c = D - n > 2 ? random.range(1, D - n) : 1;
    for (int i = 0; i < c; ++i) {
      Object* item = runtime().instantiate(speechPrefabs[k], holder);
      // A failed copy still counts in n, so the order comes out shorter and the loop still ends.
      if (!item) continue;
      spawned.push_back(item->ref());
      item->set_position(holder->position());
      item->set_active(true);
    }
    n += c;
  }
}

// Without `stop` it shows one animal and hides none; the one that left must already have hidden
// itself. The draw comes before the test of `stop`, so a stopping call also takes a number from
// the shared random source.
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
