// game/farm/garden_grow_regular_script.h — the farm garden's controller, on "Garden" beside its
// companions SeedBag, PlantsToGrow, ObjectsToHarvest and GrowSound. A receiver of the click relay:
// it reads the relayed name as the last thing the child touched.
//
// A round: a touched bag is selected (and lit, its seedling shown, the watering can inviting from
// the next frame); another bag touched before watering takes over. The can's spray touching the
// bed starts the clock (StartGrowTimer): the middle stage at `growSproutToMiddle` (1.2 s), the
// final stage at `growMiddleToFinal` (3.0 s), the fruits at `growFinalToFruit` (4.5 s), from when
// on the can is told to stop every frame. A touched fruit glides to the basket; once every fruit
// is in, the garden resets: bags unlit and touchable, plant hidden, clock back, can at rest.
//
// The round's flags (`bagsDisabled`, `startGrow`) are shared with the can and the spray as static
// flags. They are cleared when a garden is created, so every visit starts idle however the last
// one ended. The reset also makes the click relay (and the garden) forget the last name touched,
// so nothing touched in one round acts in the next. A fruit counts as in the basket when its life has fallen, or when its mover hid it on
// touching the basket while gliding (its solid box can report before the trigger area does).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/behaviours/i_clicked_object.h"

namespace tf {

template <class T>
class ClassBuilder;
class SeedBag;
class PlantsToGrow;
class ObjectsToHarvest;
class GrowSound;

class GrowRegularScript : public Component, public IClickedObject {
 public:
  static void describe(ClassBuilder<GrowRegularScript>& c);

  void ClickedObject(std::string name) override;
  bool HasClickedObject(const std::string& name) const override { return clickedGrowItem == name; }
  /// The garden of the loaded farm (nullptr: none). It is quiet (the engine's word) while its
  /// frames change nothing: at rest, or a round waiting for the child (the fruits to be picked),
  /// as the grow time stops counting at the last stage.
  static const GrowRegularScript* Instance() { return instance_.get(); }
  /// The round's flags, shared with the can and the spray; a change is one the frame loop hears of.
  static void StartGrowTimer(bool startTimer);
  static void CanDisableBags(bool canDisable);
  const std::string& ClickedGrowItem() const { return clickedGrowItem; }
  void ClickedGrowItem(std::string name) { clickedGrowItem = std::move(name); }

  static bool bagsDisabled;
  static bool startGrow;

  std::string clickedGrowItem;
  std::string clickedSeedBagName;
  std::string activePlantName;
  std::vector<std::string> seedNames;
  float growTimer = 0;
  float growTimerReset = 0;
  float growSproutToMiddle = 1.2f;
  float growMiddleToFinal = 3.0f;
  float growFinalToFruit = 4.5f;
  Ref<SeedBag> seedBag;
  Ref<PlantsToGrow> plantsToGrow;
  Ref<ObjectsToHarvest> objectsToHarvest;
  Ref<GrowSound> growSound;
  std::vector<ObjectRef> growingPlant;
  std::vector<ObjectRef> harvestObjects;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  static Ref<GrowRegularScript> instance_;

  void ClickedSeedBag();
  void GetActivePlantName();
  void DeClickSeedBag();
  void ClickedSeedbagName();
  static void HighlightClickedBag(const std::vector<ObjectRef>& clicked, const std::vector<ObjectRef>& notClicked1,
                                  const std::vector<ObjectRef>& notClicked2);
  static void DeHighlightClickedBag(const std::vector<ObjectRef>& a, const std::vector<ObjectRef>& b,
                                    const std::vector<ObjectRef>& c);
  static void ShowSeedling(const std::vector<ObjectRef>& showSeedling, const std::vector<ObjectRef>& hideSeedling1,
                           const std::vector<ObjectRef>& hideSeedling2);
  static void HideSeedling(const std::vector<ObjectRef>& a, const std::vector<ObjectRef>& b,
                           const std::vector<ObjectRef>& c);
  /// Seed name `k`, or nullptr when the scene tagged fewer bags.
  const std::string* seed_name(size_t k) const { return k < seedNames.size() ? &seedNames[k] : nullptr; }
  void harvest();
  void reset_garden();
  void forget_last_touch();

  /// The fruits were shown in an earlier frame of this round.
  bool fruitsShown_ = false;
};

}  // namespace tf
