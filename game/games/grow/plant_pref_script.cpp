/*
 * Keeps a plant's life in a few flags that its parts set through the public methods and that
 * update acts on, so removal and growth both happen there. The controller is looked up once in
 * awake, told of the plant in start, and told again when it is removed.
 */
#include "game/games/grow/plant_pref_script.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "game/games/grow/grow_game_script.h"

namespace tf {

void PlantPrefScript::describe(ClassBuilder<PlantPrefScript>& c) {
  c.field("GrowSound", &PlantPrefScript::GrowSound)
      .field("HarvestSound", &PlantPrefScript::HarvestSound)
      .field("PlantStages", &PlantPrefScript::PlantStages)
      .field("_collisionTimer", &PlantPrefScript::_collisionTimer)
      .field("_keepGrowing", &PlantPrefScript::_keepGrowing)
      .field("_destroy", &PlantPrefScript::_destroy)
      .field("audioSource", &PlantPrefScript::audioSource)
      .field("_hasCollided", &PlantPrefScript::_hasCollided)
      .min_items("PlantStages", &PlantPrefScript::PlantStages, 2)
      .op("DestroyPrefab", &PlantPrefScript::DestroyPrefab)
      .op("SprinklerHasCollided", &PlantPrefScript::SprinklerHasCollided)
      .op("PlayGrowSound", &PlantPrefScript::PlayGrowSound)
      .op("PlayHarvestSound", &PlantPrefScript::PlayHarvestSound);
}

GrowGameScript* PlantPrefScript::game() const {
  Object* o = _game.get();
  return o ? o->get_component<GrowGameScript>() : nullptr;
}

void PlantPrefScript::awake() {
  Object* g = runtime().find_with_tag(kGameTag);
  _game = g ? g->ref() : ObjectRef{};
}

void PlantPrefScript::start() {
  if (GrowGameScript* g = game()) {
    g->AddInstantiatedPlantCount();
    g->CanDeactivateHose(true);
  }
}

void PlantPrefScript::update() {
  // _removed limits this to one pass, so the counts cannot drop twice for one plant. It also lets
  // quiet return true again while _destroy is still set.
  if (_destroy && !_removed) {
    _removed = true;
    object().destroy();
    if (GrowGameScript* g = game()) {
      // With five plants, all counted as grown, one pick takes both counts to 4; a plant removed
      // before it was counted as grown lowers only this one.
      g->SubtractInstantiatedPlantCount();
      // A picked plant had grown: it leaves both counts, so "every plant in the bed has grown"
      // stays true to the bed even when a plant is picked while the hose is still out.
      if (_countedAsGrown) g->SubtractInstantiatedPlantStage2Count();
    }
  }
  if (_hasCollided && _keepGrowing) {
    // Counts down in frame time: from 1 second, at 0.25 seconds a frame, the stage changes on the
    // fourth watered frame.
    _collisionTimer -= runtime().delta_time();
    if (_collisionTimer <= 0 && PlantStages.size() >= 2) {
      // _countIndex is not advanced, so from its default of 0 this swaps stage 0 for stage 1.
      // Clearing _keepGrowing makes the swap final, and later water has no effect.
      PlantStages[_countIndex].set_active(false);
      PlantStages[_countIndex + 1].set_active(true);
      _keepGrowing = false;
    }
  }
}

void PlantPrefScript::play(const AudioClipRef& clip) {
  AudioSource* source = audioSource.get();
  if (!source) source = object().get_component<AudioSource>();
  // With neither source present the clip is skipped silently.
  if (source) source->play_one_shot(clip);
}

void PlantPrefScript::PlayGrowSound() { play(GrowSound); }
void PlantPrefScript::PlayHarvestSound() { play(HarvestSound); }

}  // namespace tf
