/*
 * Runs the serving cycle from one animation state number and a handful of flags. update reads the
 * seed bag's progress, draws the animal and checks for the win; late_update then moves the bubble,
 * bag, hose and score along, so it works with flags set in the same frame. Plants change the two
 * counts from outside, and the hose and scoring steps compare them. The steps of late_update hand
 * flags to one another, so their order matters.
 */
#include "game/games/grow/grow_game_script.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/games/grow/click_seed_bag.h"
#include "game/games/grow/hose_movement.h"
#include "game/games/grow/plant_decider.h"
#include "game/rewards/instantiate_congrats.h"
#include "game/shell/home_button.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {

void GrowGameScript::describe(ClassBuilder<GrowGameScript>& c) {
  c.field("HomeBtn", &GrowGameScript::HomeBtn)
      .field("Hose", &GrowGameScript::Hose)
      .field("HoseGround", &GrowGameScript::HoseGround)
      .field("SeedBag", &GrowGameScript::SeedBag)
      .field("progressBar", &GrowGameScript::progressBar)
      .field("Animals", &GrowGameScript::Animals)
      .field("SpeechBubble", &GrowGameScript::SpeechBubble)
      .field("_animationTriggeredState", &GrowGameScript::_animationTriggeredState)
      .field("_winGame", &GrowGameScript::_winGame)
      .field("_scoreCount", &GrowGameScript::_scoreCount)
      .field("_countScoreState", &GrowGameScript::_countScoreState)
      .field("_canCountScore", &GrowGameScript::_canCountScore)
      .field("_rndAnimal", &GrowGameScript::_rndAnimal)
      .field("_stopRndAnimal", &GrowGameScript::_stopRndAnimal)
      .field("_canActivateHose", &GrowGameScript::_canActivateHose)
      .field("_activateHose", &GrowGameScript::_activateHose)
      .field("_canDeactivateHose", &GrowGameScript::_canDeactivateHose)
      .field("InstantiatedAmount", &GrowGameScript::InstantiatedAmount)
      .field("PlantStageAmount", &GrowGameScript::PlantStageAmount)
      .field("_enableSeedBag", &GrowGameScript::_enableSeedBag)
      .min_items("Animals", &GrowGameScript::Animals, 1)
      .check([](const GrowGameScript& g) -> std::string {
        // Stops at the first animal without an Animator and names it. An unset entry is passed
        // over here, and SetProceed likewise does nothing for it.
        for (size_t i = 0; i < g.Animals.size(); ++i) {
          Object* animal = g.Animals[i].get();
          if (animal && !animal->get_component<Animator>())
            return "field Animals: entry " + std::to_string(i) + " (" + animal->name() + ") has no Animator";
        }
        return "";
      })
      .required("SeedBag", &GrowGameScript::SeedBag)
      .op("AddInstantiatedPlantCount", &GrowGameScript::AddInstantiatedPlantCount)
      .op("SubtractInstantiatedPlantCount", &GrowGameScript::SubtractInstantiatedPlantCount)
      .op("AddInstantiatedPlantStage2Count", &GrowGameScript::AddInstantiatedPlantStage2Count)
      .op("ResetInstantiatedPlantStage2", &GrowGameScript::ResetInstantiatedPlantStage2)
      .op("CanDeactivateHose", &GrowGameScript::CanDeactivateHose)
      .op("RecieveTriggeredAnimationEvent", &GrowGameScript::RecieveTriggeredAnimationEvent);
}

void GrowGameScript::awake() {
  SpeechBubble.set_active(false);
  Hose.set_active(false);
}

// DisableSeedBag takes effect only once PlantDecider's awake has stored the bag; moved to an awake
// that runs earlier, the call would be lost.
void GrowGameScript::start() {
  wire_home_button(*this, HomeBtn, &GrowGameScript::PlayBtnClick, &GrowGameScript::HomeScreen);
  PlantDecider::DisableSeedBag();
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->GetDifficulty(kStars);
  for (int i = 0; i < static_cast<int>(Animals.size()); ++i) SetProceed(i, 0);
}

// The casts keep the fraction: one serving of three gives about 0.33, where integer division would
// give 0. The clamp holds the bar full if the count passes three.
float GrowGameScript::served_share() const {
  return std::clamp(static_cast<float>(_scoreCount) / static_cast<float>(kServingsToWin), 0.0f, 1.0f);
}

void GrowGameScript::update() {
  if (Object* bar = progressBar.get())
    if (auto* fill = bar->get_component<Image>(); fill && fill->fill_amount() != served_share()) fill->set_fill_amount(served_share());
  // The score rises in late_update, so this test first meets it a frame later. _winGame is not
  // cleared here, so ActivateCongrats is called again on each following frame.
  if (_scoreCount == kServingsToWin) _winGame = true;
  if (_winGame)
    if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->ActivateCongrats();
  // Both flags take the same answer, 1 once the order is fully planted. One drives the hose, the
  // other the scoring, and they are cleared separately.
  if (_canActivateHose)
    if (ClickSeedBag* bag = seed_bag()) {
      _activateHose = bag->GetCountInstantiateState();
      _countScoreState = bag->GetCountInstantiateState();
    }
  if (_animationTriggeredState == 4) {
    // Here true means that a draw is due. Clearing it keeps the same animal for as long as state 4
    // lasts; state 3 sets it again.
    if (_stopRndAnimal) {
      _rndAnimal = runtime().random().range(0, static_cast<int>(Animals.size()));
      log("_rndAnimal " + std::to_string(_rndAnimal));
      _stopRndAnimal = false;
    }
    AnimalMoveForward(_rndAnimal);
  }
}

void GrowGameScript::late_update() {
  // One copy serves the first and the last step, so both react to the same state even if an event
  // changes the field in between.
  const int state = _animationTriggeredState;
  DisplaySpeechBubble(state);
  FollowBubbleWithSeedBag();
  BringOutOrPutAwayHose();
  CountServing();
  if (_activateHose == 0) ResetHose();
  ReactAfterFrame(state);
}

// With the bubble hidden and _enableSeedBag true, the collider is left as it is; the flag only
// arms the bag for when the bubble shows.
void GrowGameScript::FollowBubbleWithSeedBag() {
  if (SpeechBubble.active()) {
    if (_enableSeedBag) PlantDecider::EnableSeedBag();
    else PlantDecider::DisableSeedBag();
  } else if (!_enableSeedBag) {
    PlantDecider::DisableSeedBag();
  }
}

// Nothing happens until CanDeactivateHose(true) has been called: despite its name, the flag gates
// bringing the hose out as well as putting it away.
void GrowGameScript::BringOutOrPutAwayHose() {
  if (_activateHose != 1 || !_canDeactivateHose) return;
  _enableSeedBag = false;
  // At once, not from the next frame's seed-bag step: the bag takes no tap from the hose's first frame.
  PlantDecider::DisableSeedBag();
  ActivateHose();
  // With 5 plants and 3 grown the hose stays; at 5 and 5 it goes. Clearing _activateHose lets
  // late_update call ResetHose in this same frame. update may set it to 1 again next frame, but
  // the cleared _canDeactivateHose then keeps the hose down.
  if (InstantiatedAmount == PlantStageAmount) {  // every plant left in the bed has grown
    _activateHose = 0;
    _canDeactivateHose = false;
    _canCountScore = true;
  }
}

// Scores when the order was fully planted, the bed is empty and counting is allowed. Clearing
// _canCountScore is what prevents a second point: _countScoreState can return to 1 on the next
// update while the bag's count is still full, and the bed is still empty.
void GrowGameScript::CountServing() {
  if (_countScoreState != 1 || InstantiatedAmount != 0 || !_canCountScore) return;
  AnimalMoveBack(_rndAnimal);
  ++_scoreCount;
  log("SCORECOUNT:" + std::to_string(_scoreCount));
  PlantStageAmount = 0;
  _countScoreState = 0;
  _canActivateHose = true;
  _canCountScore = false;
}

void GrowGameScript::ReactAfterFrame(int state) {
  if (state == 0) {
    _enableSeedBag = true;
    PlantDecider::ResetSeedName();
  } else if (state == 2) {
    AnimalToIdle(_rndAnimal);
  } else if (state == 3) {
    // Without this the next order would start at the old seed number, past its first spots.
    if (ClickSeedBag* bag = seed_bag()) bag->CountInstantiate = 0;
    _canActivateHose = true;
    _stopRndAnimal = true;
  }
}

Animator* GrowGameScript::animal_animator(int index) const {
  if (index < 0 || index >= static_cast<int>(Animals.size())) return nullptr;
  Object* animal = Animals[index].get();
  return animal ? animal->get_component<Animator>() : nullptr;
}

void GrowGameScript::SetProceed(int index, int value) const {
  if (Animator* a = animal_animator(index)) a->set_int(kProceed, value);
}

// States other than 0 and 1 leave the bubble as it was, so it stays up through 2, 3 or 4 until a 0
// arrives.
void GrowGameScript::DisplaySpeechBubble(int state) {
  if (state == 1) {
    SpeechBubble.set_active(true);
  } else if (state == 0) {
    SpeechBubble.set_active(false);
    _enableSeedBag = true;
  }
}

void GrowGameScript::ActivateHose() {
  Hose.set_active(true);
  HoseGround.set_active(false);
}

// Runs on each frame that ends with _activateHose at 0, not just when watering stops, so whatever
// is added here must bear repeating.
void GrowGameScript::ResetHose() {
  Hose.set_active(false);
  if (Object* hose = Hose.get())
    if (auto* movement = hose->get_component<HoseMovement>()) movement->ResetToDefaultPosition();
  HoseGround.set_active(true);
}

ClickSeedBag* GrowGameScript::seed_bag() const {
  Object* bag = SeedBag.get();
  return bag ? bag->get_component<ClickSeedBag>() : nullptr;
}

void GrowGameScript::PlayBtnClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->SNDBtnClick();
}

void GrowGameScript::HomeScreen() { SceneHandler::LoadHomeScene(); }

}  // namespace tf
