// game/farm/barn_reg_script.h — the barn's doors and the surprise behind them, on the barn.
//
// Every frame, in this order:
//  1. the idle wiggle: "doorIdle" is true on both doors for exactly one frame every
//     `idleDoorTimer` seconds (3 s), whatever else the doors do;
//  2. a press waiting (PlayerClicked): "doorOpen" on both doors, the closing countdown armed;
//  3. while open, `closeDoorTimer` counts down and "doorClose" is set when it runs out; at rest the
//     timer is back at its start value, "doorReset" is set and a pending "doorOpen" is dropped.
// The surprise is drawn (Randomize, from a door press) only once the previous one was hidden: the
// doors' own animation events show it once open and hide it, re-arming the draw, once closed.
// An index outside `doorObjects` shows and hides nothing; an empty list draws 0 and shows nothing.
// The countdowns count the time a still window rests (rest_clock.h): between two wiggles, and
// while the doors stand open, nothing asks for a frame. Left alone for `idleRestAfter` seconds
// (30: no touch anywhere on the screen, as the nudges) the wiggle rests, the doors closed, until
// the next touch; its countdown then goes on from where it rested.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/behaviours/rest_clock.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;

class BarnRegScript : public Component {
 public:
  /// Only a countdown runs, and the loop wakes when it ends; at rest the doors' triggers are set.
  /// Told here, not by the engine: the countdowns count through rest clocks, so it may rest while
  /// their fields still move.
  bool quiet() const override;
  static void describe(ClassBuilder<BarnRegScript>& c);

  /// Draws the surprise: a random index of `doorObjects` (0 for an empty list).
  void Randomize();
  void ShowObject(int index);
  void HideObject(int index);
  int GetRandomObjectNumber() const { return randomObjectNr; }
  void CanRandomizeObject(bool canRandomize) { randomizeObject = canRandomize; }
  void PlayerClicked(bool clickedDoors) { hasClickedDoors = clickedDoors; }

  float idleDoorTimer = 3;
  float idleDoorTimerReset = 0;
  float idleRestAfter = 30;
  bool playIdleDoorAnim = true;
  bool hasClickedDoors = false;
  ObjectRef LeftDoor, RightDoor;
  Ref<Animator> leftDoorAnim, rightDoorAnim;
  std::vector<ObjectRef> doorObjects;
  bool showDoorObject = false;
  bool closeDoor = false;
  float closeDoorTimer = 3;
  float closeDoorTimerReset = 0;
  bool resetDoor = false;
  bool randomizeObject = true;
  int randomObjectNr = 0;

 protected:
  void start() override;
  void update() override;

 private:
  template <class Fn>
  void both_doors(Fn fn) const;
  void show(int index, bool on) const;
  /// No touch on the screen for idleRestAfter seconds.
  bool left_alone() const;

  double touchedAt_ = 0;  // game time of the last touch (or of the start)
  RestClock idle_clock_, close_clock_;
};

}  // namespace tf
