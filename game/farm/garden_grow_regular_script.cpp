/*
 * Runs the garden's rounds, moved on once a frame by update. The relay leaves the last touched
 * name in clickedGrowItem; a bag's name is copied to clickedSeedBagName, which lights the bag,
 * shows its seedling and starts the can. While startGrow is set, the grow timer drives the plant's
 * stages and then the fruits, and harvest sends touched fruits off and counts those that have
 * arrived. When the count is full, reset_garden puts the state back for the next round.
 */
#include "game/farm/garden_grow_regular_script.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/behaviours/click_controller.h"
#include "game/behaviours/move_to_location.h"
#include "game/farm/garden_grow_sound.h"
#include "game/farm/garden_objects_to_harvest.h"
#include "game/farm/garden_plants_to_grow.h"
#include "game/farm/garden_seed_bag.h"
#include "game/farm/watercan_animate_controller.h"

namespace tf {
namespace {

const char* bool_text(bool v) { return v ? "True" : "False"; }
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// "carrot_bag" has 10 characters and gives the first 7, "carrot_". The length is tested first
// because size() is unsigned: for 2 characters, 2 - 3 would wrap to a huge count.
std::string without_last_three(const std::string& s) { return s.size() > 3 ? s.substr(0, s.size() - 3) : ""; }
MoveToLocation* mover_of(const ObjectRef& fruit) {
  Object* o = fruit.get();
  return o ? o->get_component<MoveToLocation>() : nullptr;
}

}  // namespace

bool GrowRegularScript::bagsDisabled = false;
bool GrowRegularScript::startGrow = false;

void GrowRegularScript::describe(ClassBuilder<GrowRegularScript>& c) {
  c.field("clickedGrowItem", &GrowRegularScript::clickedGrowItem)
      .field("clickedSeedBagName", &GrowRegularScript::clickedSeedBagName)
      .field("activePlantName", &GrowRegularScript::activePlantName)
      .field("seedNames", &GrowRegularScript::seedNames)
      .field("growTimer", &GrowRegularScript::growTimer)
      .field("growSproutToMiddle", &GrowRegularScript::growSproutToMiddle)
      .field("growMiddleToFinal", &GrowRegularScript::growMiddleToFinal)
      .field("growFinalToFruit", &GrowRegularScript::growFinalToFruit)
      .field("growingPlant", &GrowRegularScript::growingPlant)
      .field("harvestObjects", &GrowRegularScript::harvestObjects);
  c.check([](const GrowRegularScript& g) -> std::string {
    const Object& o = g.object();
    if (!o.get_component<SeedBag>() || !o.get_component<PlantsToGrow>() || !o.get_component<ObjectsToHarvest>() ||
        !o.get_component<GrowSound>())
      return "needs SeedBag, PlantsToGrow, ObjectsToHarvest and GrowSound on its own object";
    return "";
  });
}

Ref<GrowRegularScript> GrowRegularScript::instance_;

void GrowRegularScript::awake() {
  instance_ = ref<GrowRegularScript>();
  // The value growTimer has on creation, not a fixed zero, is where each round starts;
  // reset_garden returns to it.
  growTimerReset = growTimer;
  // A new visit starts idle, however the last one ended (mid-watering, mid-growth).
  bagsDisabled = false;
  startGrow = false;
}

void GrowRegularScript::start() {
  const Object& o = object();
  // Each companion is kept as a handle and tested at each use, so a missing one only skips its
  // step. The order of seedNames matters: ClickedSeedBag pairs name 0 with SeedBag1 and Plant1,
  // name 1 with the second pair and name 2 with the third.
  if (auto* s = o.get_component<SeedBag>()) {
    seedBag = s->ref<SeedBag>();
    seedNames = s->GetSeedNames();
  }
  if (auto* s = o.get_component<PlantsToGrow>()) plantsToGrow = s->ref<PlantsToGrow>();
  if (auto* s = o.get_component<ObjectsToHarvest>()) objectsToHarvest = s->ref<ObjectsToHarvest>();
  if (auto* s = o.get_component<GrowSound>()) growSound = s->ref<GrowSound>();
}

void GrowRegularScript::ClickedObject(std::string name) {
  clickedGrowItem = std::move(name);
  log("CLIKEDGROWITEM: " + clickedGrowItem);
}

void GrowRegularScript::StartGrowTimer(bool startTimer) {
  Runtime* rt = Runtime::current();
  // Compared before the assignment, so only a real change is reported; a repeated call with the
  // same value is not.
  if (rt && startGrow != startTimer) rt->note_unseen_change();
  startGrow = startTimer;
  if (rt) rt->log().info(std::string("START GROW BOOL: ") + bool_text(startTimer));
}

void GrowRegularScript::CanDisableBags(bool canDisable) {
  if (Runtime* rt = Runtime::current(); rt && bagsDisabled != canDisable) rt->note_unseen_change();
  bagsDisabled = canDisable;
}

void GrowRegularScript::update() {
  log(std::string("BOOL STARTGROW: ") + bool_text(startGrow));
  // Works on the bag chosen in an earlier frame, because the touch is read further down: a bag
  // touched before frame 10 is stored in frame 10 and lit in frame 11.
  if (!clickedSeedBagName.empty()) {
    ClickedSeedBag();
    GetActivePlantName();
    WatercanAnimateController::StartWatercanAnimation(true);
  }
  ClickedSeedbagName();
  if (SeedBag* bags = seedBag.get()) bags->ToggleBagsCollider(bagsDisabled);
  if (startGrow) {
    // Past the last stage the time tells nothing more: the round waits for the child, still.
    if (growTimer < std::max({growSproutToMiddle, growMiddleToFinal, growFinalToFruit})) growTimer += runtime().delta_time();
    // Looked up once and then kept until the reset. GrowPlant accepts only a plant whose seedling
    // is shown, so asking again after the middle stage has hidden it would fall back to Plant1.
    if (growingPlant.empty())
      if (PlantsToGrow* plants = plantsToGrow.get()) growingPlant = plants->GrowPlant(activePlantName);
    if (harvestObjects.empty())
      if (ObjectsToHarvest* fruits = objectsToHarvest.get()) harvestObjects = fruits->GetObjects(activePlantName);
    PlantsToGrow::ActivateGrowthStages(growingPlant, growTimer, growSproutToMiddle, growMiddleToFinal);
    // A fruit its mover hid on touching the basket, before its life fell, is in the basket too;
    // shown again below, it would touch the box again and again and never count.
    if (fruitsShown_)
      for (const ObjectRef& fruit : harvestObjects)
        if (MoveToLocation* m = mover_of(fruit); m && m->IsMoving() && !fruit.get()->active_self() && m->GetLife() > 0)
          m->SetLife(0);
    // Shows the fruits before harvest deals with those already in. fruitsShown_ is set only after
    // this call, so the check above first looks for hidden fruits in the next frame.
    ObjectsToHarvest::ActivateHarvestObjects(harvestObjects, growTimer, growFinalToFruit);
    if (growTimer >= growFinalToFruit && !harvestObjects.empty()) fruitsShown_ = true;
    // An empty list must not reach harvest: 0 fruits in out of 0 would count as complete and reset
    // the garden.
    if (!harvestObjects.empty()) harvest();
  }
  // Comes after harvest so that a reset in this frame is not undone: growTimer is back at its
  // start by then, for example 0 against 4.5, and the can is not told to stop again.
  if (growTimer >= growFinalToFruit) WatercanAnimateController::StopWatercanAnimation(true);
}

void GrowRegularScript::harvest() {
  int in_basket = 0;
  for (const ObjectRef& fruit : harvestObjects) {
    MoveToLocation* m = mover_of(fruit);
    if (!m) continue;
    // The touched name is searched for inside the fruit's name, so a part shared by several fruits
    // moves them all, and an empty name would match every fruit.
    if (contains(fruit.get()->name(), clickedGrowItem)) m->CanMove(true);
    if (m->GetLife() <= 0) m->DeactivateObject();
  }
  // Entries without a mover are not counted, yet they are part of size(), so each harvest object
  // needs a MoveToLocation for the round to end. With 3 fruits, counts of 1 and 2 go on and 3
  // clears the bag's name.
  for (const ObjectRef& fruit : harvestObjects)
    if (MoveToLocation* m = mover_of(fruit); m && m->GetLife() <= 0) ++in_basket;
  log("HARVEST OBJECT ACTIVE FALSE: " + std::to_string(in_basket));
  if (in_basket == static_cast<int>(harvestObjects.size())) clickedSeedBagName.clear();
  if (clickedSeedBagName.empty()) reset_garden();
}

// The two lists are cleared only after the plant's stages are hidden and the movers' lives reset,
// since both loops need them. With startGrow false again, the growth block in update stays shut
// until StartGrowTimer is next called with true.
void GrowRegularScript::reset_garden() {
  for (const ObjectRef& o : growingPlant) o.set_active(false);
  DeClickSeedBag();
  bagsDisabled = false;
  for (const ObjectRef& fruit : harvestObjects)
    if (MoveToLocation* m = mover_of(fruit)) m->ResetLife();
  growingPlant.clear();
  harvestObjects.clear();
  fruitsShown_ = false;
  WatercanAnimateController::StartWatercanAnimation(false);
  WatercanAnimateController::StopWatercanAnimation(false);
  growTimer = growTimerReset;
  startGrow = false;
  forget_last_touch();
}

void GrowRegularScript::forget_last_touch() {
  // The relay hands on the last name touched for ever: the round's last fruit, or the can tapped
  // while it flew, would act again in the next round.
  clickedGrowItem.clear();
  for (Object* o : runtime().scene_order(true))
    if (auto* relay = o->get_component<ClickController>()) {
      const auto& gos = relay->Gos();
      // Only relays that have this garden's object among their targets are blanked; others keep
      // their last name.
      if (std::find(gos.begin(), gos.end(), object().ref()) != gos.end()) relay->ClickedObject("");
    }
}

void GrowRegularScript::ClickedSeedBag() {
  SeedBag* bags = seedBag.get();
  PlantsToGrow* plants = plantsToGrow.get();
  if (!bags || !plants) return;
  // The plant growing past its seedling hides the seedling itself: showing it again every frame,
  // to be hidden again at once, would wake it and put it to sleep on every frame of the round.
  const bool grown = startGrow && growingPlant.size() >= 3 && growTimer >= growSproutToMiddle;
  auto show = [&](const std::vector<ObjectRef>& plant, const std::vector<ObjectRef>& other1,
                  const std::vector<ObjectRef>& other2) {
    if (!(grown && plant == growingPlant)) ShowSeedling(plant, other1, other2);
  };
  if (const std::string* s = seed_name(0); s && contains(clickedSeedBagName, *s)) {
    HighlightClickedBag(bags->SeedBag1, bags->SeedBag2, bags->SeedBag3);
    show(plants->Plant1, plants->Plant2, plants->Plant3);
  } else if (const std::string* s1 = seed_name(1); s1 && contains(clickedGrowItem, *s1)) {
    HighlightClickedBag(bags->SeedBag2, bags->SeedBag1, bags->SeedBag3);
    show(plants->Plant2, plants->Plant1, plants->Plant3);
  } else if (const std::string* s2 = seed_name(2); s2 && contains(clickedGrowItem, *s2)) {
    HighlightClickedBag(bags->SeedBag3, bags->SeedBag1, bags->SeedBag2);
    show(plants->Plant3, plants->Plant1, plants->Plant2);
  }
}

void GrowRegularScript::GetActivePlantName() {
  activePlantName = without_last_three(clickedSeedBagName);
  log("ACTIVE PLANT NAME: " + activePlantName);
}

void GrowRegularScript::ClickedSeedbagName() {
  // Needs both parts: "carrot_bag" holds "bag" and the seed "carrot_" and is chosen, while a fruit
  // name without "bag" leaves the choice as it is.
  if (!contains(clickedGrowItem, "bag")) return;
  for (const std::string& seed : seedNames)
    if (contains(clickedGrowItem, seed)) clickedSeedBagName = clickedGrowItem;
}

void GrowRegularScript::DeClickSeedBag() {
  if (SeedBag* bags = seedBag.get()) DeHighlightClickedBag(bags->SeedBag1, bags->SeedBag2, bags->SeedBag3);
  if (PlantsToGrow* plants = plantsToGrow.get()) HideSeedling(plants->Plant1, plants->Plant2, plants->Plant3);
}

namespace {
// An index past the end is ignored, so a bag or plant with fewer objects needs no test at each
// call.
void show_at(const std::vector<ObjectRef>& list, size_t i, bool on) {
  if (i < list.size()) list[i].set_active(on);
}
}  // namespace

void GrowRegularScript::HighlightClickedBag(const std::vector<ObjectRef>& clicked,
                                            const std::vector<ObjectRef>& notClicked1,
                                            const std::vector<ObjectRef>& notClicked2) {
  show_at(clicked, 0, false);
  show_at(clicked, 1, true);
  // Both other bags are put back to their normal look every time, so choosing a second bag
  // unlights the first.
  for (const auto* other : {&notClicked1, &notClicked2}) {
    show_at(*other, 1, false);
    show_at(*other, 0, true);
  }
}

void GrowRegularScript::DeHighlightClickedBag(const std::vector<ObjectRef>& a, const std::vector<ObjectRef>& b,
                                              const std::vector<ObjectRef>& c) {
  for (const auto* bag : {&a, &b, &c}) {
    show_at(*bag, 1, false);
    show_at(*bag, 0, true);
  }
}

void GrowRegularScript::ShowSeedling(const std::vector<ObjectRef>& showSeedling,
                                     const std::vector<ObjectRef>& hideSeedling1,
                                     const std::vector<ObjectRef>& hideSeedling2) {
  show_at(showSeedling, 0, true);
  show_at(hideSeedling1, 0, false);
  show_at(hideSeedling2, 0, false);
}

void GrowRegularScript::HideSeedling(const std::vector<ObjectRef>& a, const std::vector<ObjectRef>& b,
                                     const std::vector<ObjectRef>& c) {
  for (const auto* plant : {&a, &b, &c}) show_at(*plant, 0, false);
}

}  // namespace tf
