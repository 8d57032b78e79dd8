// game/games/grow/plant_pref_script.h — the root of a plant in the Grow game: from seedling to
// grown under the water, then removed once its fruit has been picked. It reports to the
// controller (the object tagged "Game"): created (before its first frame), grown (PlantPrefHarvest,
// when the grown stage first shows) and removed (the frame after the fruit asked for it).
//
// Watering: a contact with an object tagged "Watersprinkle" starts the timer, which keeps running
// after the water has moved on; a contact with anything else pauses it. The time adds up across
// contacts and is never reset: after `_collisionTimer` seconds of it, stage 0 (the seedling) hides
// and stage 1 (the grown plant) shows. The template gives at least two stages (checked at load).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class AudioSource;
class GrowGameScript;

class PlantPrefScript : public Component {
 public:
  static constexpr const char* kGameTag = "Game";

  static void describe(ClassBuilder<PlantPrefScript>& c);

  void DestroyPrefab(bool destroy) { _destroy = destroy; }
  void SprinklerHasCollided(bool collided) { _hasCollided = collided; }
  void PlayGrowSound();
  void PlayHarvestSound();
  /// Told by the grown stage when it has reported the plant as grown.
  void MarkCountedAsGrown() { _countedAsGrown = true; }

  AudioClipRef GrowSound;
  AudioClipRef HarvestSound;
  std::vector<ObjectRef> PlantStages;
  float _collisionTimer = 1;
  int _countIndex = 0;
  bool _keepGrowing = true;
  bool _destroy = false;
  /// Designer-set; without one the root's own AudioSource plays.
  Ref<AudioSource> audioSource;
  bool _hasCollided = false;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  GrowGameScript* game() const;
  void play(const AudioClipRef& clip);

  ObjectRef _game;
  bool _removed = false;
  bool _countedAsGrown = false;
};

}  // namespace tf
