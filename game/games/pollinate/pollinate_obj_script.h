// game/games/pollinate/pollinate_obj_script.h — one bud of the Pollinate game, through its life:
// bud, flower (the controller opens it), fruit (the bee touches the flower), picked (the harvester
// touches the fruit; it glides to the basket with the MoveToLocation beside it) and delivered (it
// touches the basket: counted once, the progress sound, gone).
//
// The box collider follows the stages: the bee passing a bud switches it off; it is on again while
// the flower waits for the bee, off once the flower is fruit, and the controller switches it on
// for the harvest. The basket's place is read when the fruit is picked and again on every frame of
// its glide, so a basket that moves (a turned phone) still receives it.
//
// A press on the open flower calls the bee to it (BeeFly::CallTo); a press on a bud is handed to
// the SoftAnswer of the tree it grows on (its parent), which wiggles the bud. A fruit's press
// belongs to the harvest (the harvester follows the finger).
//
// Needs the scene objects "PollinateGame" (with PollinateGameScript), "PollinateAudio" (with
// PollinateAudioScript) and one tagged "Basket"; without one of them the step that needs it does
// nothing and the log says which is missing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/pointer_handler.h"
#include "engine/physics/contact_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class PollinateGameScript;
class PollinateAudioScript;

class PollinateObjScript : public Component, public ContactHandler, public PointerHandler {
 public:
  static constexpr const char* kBeeTag = "Pollinate_Bee";
  static constexpr const char* kHarvesterTag = "Harvester";
  static constexpr const char* kBasketTag = "Basket";
  static constexpr const char* kAppleTag = "Apple";

  static void describe(ClassBuilder<PollinateObjScript>& c);

  ObjectRef pollinateGO;
  Ref<PollinateGameScript> pollinateGameScript;
  bool isFlower = false;
  /// Set while the flower has not been pollinated.
  bool collidedOnce = true;
  bool isFruit = false;
  /// The basket's world x and y, read when the fruit is picked and while it glides.
  Vec2 endPos{};
  bool toBasket = false;
  /// Set once the fruit has been counted.
  bool deactivateHarvestScore = false;
  ObjectRef pollinateAudio;
  Ref<PollinateAudioScript> pollinateAudioScript;

  void on_collision_enter(Object& other) override;
  void on_pointer_down(const PointerEvent&) override;

 protected:
  void start() override;
  void update() override;

 private:
  /// Points the glide at the basket where it is now; false when there is no basket.
  bool MoveToBasket();
  void HasCollided();
  void HarvestScore();
  void set_collider(bool on) const;
};

}  // namespace tf
