// game/games/grow/plant_decider.h — chooses the kind of plant an animal wants, shows it (an icon
// on the seed bag and a picture in the speech bubble) and keeps the order's seed name, which the
// rest of the game reads through the shared operations below. Also owns the seed bag's collider,
// which decides whether the bag takes taps.
//
// An icon's name is five characters followed by the seed name ("Seed_carrot" is "carrot");
// `SeedbagIcons` and `OrderPlantIcons` go together by index, so the scene data must give at least
// one seed-bag icon and at least as many bubble pictures (checked at load).
// The shared state belongs to the scene that runs: on creation it starts empty again, so a second
// visit never sees the first visit's seed name or seed bag.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class PlantDecider : public Component {
 public:
  static constexpr const char* kSeedBagName = "seedbag";
  static constexpr size_t kIconPrefixLength = 5;

  static void describe(ClassBuilder<PlantDecider>& c);

  /// Hides all icons, clears the seed name and shows a kind drawn at random.
  void RandomizeSeedIcon();
  /// Hides every seed-bag icon, then every bubble picture.
  void HideSeedIcons();

  /// The seed name of the current order ("" while there is none); writes it to the log.
  static std::string GetSeedName();
  static void ResetSeedName() { SetSeedName(""); }
  /// The seed name of the order, which the bag, its row of seeds and the planting follow: a
  /// change is one the frame loop hears of.
  static void SetSeedName(std::string name);
  /// Enables / disables the box collider of the object named "seedbag".
  static void EnableSeedBag();
  static void DisableSeedBag();
  static std::string GetIconName() { return _iconName; }

  /// Designer-set: one icon per kind on the seed bag, and the bubble's pictures in the same order.
  std::vector<ObjectRef> SeedbagIcons;
  std::vector<ObjectRef> OrderPlantIcons;
  /// While false, `_iconName` is cleared on every frame.
  bool ChangeIcon = false;
  int _maxIcons = 0;
  int rnd = 0;

  static ObjectRef _seedBag;
  static std::string _iconName;
  /// Set through SetSeedName.
  static std::string SeedName;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void ShowSeedIcon(int index);
  void ShowPlantIcon(int index);
  void ExtractIconName(int index);
  static std::string ConvertIconNameToSeedName(const std::string& iconName, size_t countFromIndex);
  static void SetSeedBagCollider(bool enabled);
};

}  // namespace tf
