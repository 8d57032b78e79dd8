// game/games/grow/grow_game_script.h — the Grow game's controller, on the object tagged "Game",
// before InstantiateCongrats (its start hands over the 2 stars before the screen is built).
//
// The scene's animations report numbered states through the animation-event relay, whose receiver
// this is; the controller reacts to the current state on every frame it holds:
//   4  an animal is called: drawn once per serving, then "Proceed" = 1 every frame (walks up);
//   1  it stands at the bubble: the bubble shows, the seed bag takes taps (an order, PlantDecider);
//   2  it has walked away: "Proceed" = 3 (to waiting);
//   3  waiting: the seed bag's count goes back to 0 and the next draw is allowed;
//   0  the bubble hides, the seed bag is armed for the next bubble and the seed name is cleared.
// With every seed of the order planted the hose comes out (the bag stops taking taps); once every
// plant left in the bed has grown it lies down again and the serving may be counted; the last
// plant picked sends the animal away and scores one ("SCORECOUNT:n"). Three servings win: the
// congratulations screen shows from the next frame on.
//
// The plants report to it: created, grown, removed. A picked plant leaves both the plant count and
// the grown count, so plants picked while the hose is out neither stall nor double the serving.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/behaviours/animation_event_interfaces.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;
class ClickSeedBag;

class GrowGameScript : public Component, public IRececieveAnimationEvent {
 public:
  static constexpr int kServingsToWin = 3;
  static constexpr int kStars = 2;
  static constexpr const char* kProceed = "Proceed";

  // Quiet by the engine's word: the waiting states (the animal at its bubble waiting for the seed
  // bag, the hose out waiting for the plants to grow, the bed waiting for the picks) change none
  // of the fields below from frame to frame.
  static void describe(ClassBuilder<GrowGameScript>& c);

  void RecieveTriggeredAnimationEvent(int triggeredState) override { _animationTriggeredState = triggeredState; }
  void AddInstantiatedPlantCount() { ++InstantiatedAmount; }
  void SubtractInstantiatedPlantCount() { --InstantiatedAmount; }
  void AddInstantiatedPlantStage2Count() { ++PlantStageAmount; }
  void SubtractInstantiatedPlantStage2Count() { --PlantStageAmount; }
  void ResetInstantiatedPlantStage2() { PlantStageAmount = 0; }
  void CanDeactivateHose(bool canDeactivate) { _canDeactivateHose = canDeactivate; }

  // ---- designer-set ----
  ObjectRef HomeBtn;
  ObjectRef Hose;
  ObjectRef HoseGround;
  ObjectRef SeedBag;
  /// Optional: the progress bar's fill, which shows the servings of the three done.
  ObjectRef progressBar;
  std::vector<ObjectRef> Animals;
  ObjectRef SpeechBubble;

  // ---- state ----
  int _animationTriggeredState = 0;
  bool _winGame = false;
  int _scoreCount = 0;
  int _countScoreState = 0;
  bool _canCountScore = true;
  int _rndAnimal = 0;
  bool _stopRndAnimal = true;
  bool _canActivateHose = true;
  int _activateHose = 0;
  bool _canDeactivateHose = false;
  int InstantiatedAmount = 0;
  int PlantStageAmount = 0;
  bool _enableSeedBag = true;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void late_update() override;

 private:
  /// The servings done, as a share of the three that win.
  float served_share() const;
  Animator* animal_animator(int index) const;
  void SetProceed(int index, int value) const;
  void AnimalMoveForward(int index) const { SetProceed(index, 1); }
  void AnimalMoveBack(int index) const { SetProceed(index, 2); }
  void AnimalToIdle(int index) const { SetProceed(index, 3); }
  void DisplaySpeechBubble(int state);
  // The after-frame steps, in their order.
  void FollowBubbleWithSeedBag();
  void BringOutOrPutAwayHose();
  void CountServing();
  void ReactAfterFrame(int state);
  void ActivateHose();
  void ResetHose();
  void EnableSeedBag() { _enableSeedBag = true; }
  void DisableSeedbag() { _enableSeedBag = false; }
  void PlayBtnClick();
  void HomeScreen();
  ClickSeedBag* seed_bag() const;

};

}  // namespace tf
