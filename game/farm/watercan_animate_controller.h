// game/farm/watercan_animate_controller.h — the garden's watering can, a receiver of the click
// relay. While a bag is selected (StartWatercanAnimation) it invites a touch ("StartClickMe") and
// its collider is on; at any other time it is off, so the can cannot be sent watering without a
// bag. A relayed name containing "Water" sends it over to water ("StartMoveToWater",
// "StartHoldWater"; the bags are disabled while it still invites); in "watercan_holdwater" the
// spray (`Sprinkling`) shows, and its first contact starts the growth. From the fruit time on
// (StopWatercanAnimation) the spray is reset and hidden and the can goes back ("StartMoveBack").
//
// The two flags are static, shared with the garden, and cleared when a can is created: every
// visit starts with the can at rest.
//
// The can acts only on a touch that began on it: the relayed name says what the finger was over
// last, which a slide from a bag, or a tap on the can in the last moments of a round that the
// relay keeps handing on, would also give. A press on its collider (which is on only while it
// invites) marks it touched; it is sent when it is touched and the relayed name is its own, until
// it goes back. From being sent until the garden's reset the bags are disabled; at rest (no bag,
// no fruit time) the touch is forgotten.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/pointer_handler.h"
#include "game/behaviours/i_clicked_object.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;

class WatercanAnimateController : public Component, public IClickedObject, public PointerHandler {
 public:
  static constexpr const char* kInviteState = "watercan_clickMe";
  static constexpr const char* kWaterState = "watercan_holdwater";
  static void describe(ClassBuilder<WatercanAnimateController>& c);

  void ClickedObject(std::string name) override { watercanClick = std::move(name); }
  /// Its name, or a still garden round (which hands it a name and clears it again every frame).
  bool HasClickedObject(const std::string& name) const override;
  /// At rest: no bag chosen, nothing sent watering, no fruit time, the collider off, the spray as
  /// the can's state wants it; or the garden's round is still (the garden is quiet). Told here,
  /// not by the engine: its update follows its animator's state (the spray shows in the watering
  /// state), which moves on without a change the engine sees, and a touch kept outside its fields.
  bool quiet() const override;
  /// The shared flags; a change is one the frame loop hears of.
  static void StartWatercanAnimation(bool start);
  static void StopWatercanAnimation(bool stop);
  const std::string& WatercanClick() const { return watercanClick; }
  void WatercanClick(std::string name) { watercanClick = std::move(name); }

  static bool startIdleAnimation;
  static bool endAnimation;

  std::string watercanClick;
  ObjectRef Sprinkling;
  Ref<Animator> _animator;
  /// A press began on the can since it last went back or rested (read by tests).
  bool touched = false;

  void on_pointer_down(const PointerEvent&) override { touched = true; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace tf
