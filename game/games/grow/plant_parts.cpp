/*
 * Passes what happens to a plant's parts on to the script at its root: contacts, the first showing
 * of the grown stage, and the events of the fruit's animation. Each part finds the root through
 * plant_root at the moment of the call, and the call is skipped when that gives nullptr.
 */
#include "game/games/grow/plant_parts.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/games/grow/grow_game_script.h"
#include "game/games/grow/plant_pref_script.h"

namespace tf {

PlantPrefScript* plant_root(const ObjectRef& root) {
  Object* o = root.get();
  return o ? o->get_component<PlantPrefScript>() : nullptr;
}

void PlantPrefCollision::describe(ClassBuilder<PlantPrefCollision>& c) {
  c.field("PrefabWrapper", &PlantPrefCollision::PrefabWrapper).required("PrefabWrapper", &PlantPrefCollision::PrefabWrapper);
}

void PlantPrefCollision::touched(Object& other) {
  log("PLANT COLLIDED WITH: " + other.name());
  // Only the start of a contact is handled, so water moving away sends nothing and the root's flag
  // stays as it was until the next contact.
  if (PlantPrefScript* root = plant_root(PrefabWrapper)) root->SprinklerHasCollided(other.tag() == kWaterTag);
}

void PlantPrefHarvest::describe(ClassBuilder<PlantPrefHarvest>& c) {
  c.field("Fruit", &PlantPrefHarvest::Fruit)
      .field("PrefabSource", &PlantPrefHarvest::PrefabSource)
      .required("Fruit", &PlantPrefHarvest::Fruit)
      .required("PrefabSource", &PlantPrefHarvest::PrefabSource);
}

void PlantPrefHarvest::start() {
  PlantPrefScript* root = plant_root(PrefabSource);
  if (root) root->PlayGrowSound();
  Object* g = runtime().find_with_tag(PlantPrefScript::kGameTag);
  _game = g ? g->ref() : ObjectRef{};
  if (auto* game = g ? g->get_component<GrowGameScript>() : nullptr) {
    game->AddInstantiatedPlantStage2Count();
    // Marked only once the controller has counted the plant, so that removal takes back exactly
    // what was added here. Without the mark the grown count would stay one too high after the
    // pick.
    if (root) root->MarkCountedAsGrown();
  }
}

void PlantPrefHarvest::on_pointer_tap(const PointerEvent&) {
  object().set_active(false);
  Fruit.set_active(true);
}

void PlantPrefAnim::describe(ClassBuilder<PlantPrefAnim>& c) {
  c.field("PrefabSource", &PlantPrefAnim::PrefabSource)
      .required("PrefabSource", &PlantPrefAnim::PrefabSource)
      .op("PlayHarvestSound", &PlantPrefAnim::PlayHarvestSound)
      .op("DestroyPrefab", &PlantPrefAnim::DestroyPrefab);
}

void PlantPrefAnim::PlayHarvestSound() {
  if (PlantPrefScript* root = plant_root(PrefabSource)) root->PlayHarvestSound();
}

void PlantPrefAnim::DestroyPrefab() {
  // This only raises a flag; the root's update does the removal and corrects the controller's
  // counts.
  if (PlantPrefScript* root = plant_root(PrefabSource)) root->DestroyPrefab(true);
}

}  // namespace tf
