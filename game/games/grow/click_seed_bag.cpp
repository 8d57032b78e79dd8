/*
 * Turns taps on the bag into plants. update copies the shared seed name, and a tap asks
 * InstantiatePlant for the seed numbered CountInstantiate, so the count is both the tally and the
 * index of the next spot. GrowGameScript polls GetCountInstantiateState to learn that the order is
 * complete.
 */
#include "game/games/grow/click_seed_bag.h"

#include <cctype>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/games/grow/instantiate_plant.h"
#include "game/games/grow/plant_decider.h"
#include "game/shell/sound_manager.h"

namespace tf {

void ClickSeedBag::describe(ClassBuilder<ClickSeedBag>& c) {
  c.field("SeedName", &ClickSeedBag::SeedName)
      .field("CountInstantiate", &ClickSeedBag::CountInstantiate)
      .field("_anim", &ClickSeedBag::_anim);
}

void ClickSeedBag::update() { SeedName = PlantDecider::GetSeedName(); }

void ClickSeedBag::on_pointer_tap(const PointerEvent&) {
  if (SeedName.empty()) return;
  if (CountInstantiate != InstantiatePlant::AmountSeedsToInstantiate) {
    std::string upper = SeedName;
    // std::toupper is undefined for negative values, hence the cast through unsigned char.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Object* plant = InstantiatePlant::InstantiateAPlant(InstantiatePlant::_spawnPointsTransform, upper,
                                                        CountInstantiate, InstantiatePlant::_objectsToInstantiate);
    // Leaving before the increment keeps the same seed number for the next tap.
    if (!plant) return;
    ++CountInstantiate;
  }
  if (Animator* anim = _anim.get()) anim->play(kBounceState);
  if (SoundManager* sound = SoundManager::Instance()) sound->SNDBtnClick();
}

int ClickSeedBag::GetCountInstantiateState() {
  if (CountInstantiate != InstantiatePlant::AmountSeedsToInstantiate) return 0;
  log("GetCountInstantiateState: 1");
  return 1;
}

}  // namespace tf
