// game/farm/chicken_coop_script.h — the chicken coop: clucks and the disco tune on its own audio
// source, the disco's spotlights, troupe and turning stands, and the farm's music volume.
//
// Every frame, while the disco is on: the music is silent, the troupe (`chickenRegularsWrapper`)
// is out, its dance starts `delayDanceTimer` (2.5 s) in, and every `spotlightTimer` (0.5 s) the
// spotlights are shown and a colour change and a half turn of every stand are scheduled
// `invoketime` (2.5 s) later. Otherwise the music is at `farmMusicVolume` (0.3), the spotlights
// and their lights are hidden and the dance stops. Either way, once the coop's source has gone
// quiet the disco is over and the troupe goes in.
//
// The music volume the coop found when it first set one is put back when the coop goes with its
// scene, so a farm left during the disco does not leave the next scenes silent.
// Lists checked at load: at least one cluck, and at least as many spotlight colours as spotlights
// (each light's colour is drawn from the first N colours, N the number of spotlights).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;
class Animator;
class AudioSource;

class ChickenCoopScript : public Component {
 public:
  static void describe(ClassBuilder<ChickenCoopScript>& c);

  /// One cluck drawn from the whole list, once on the coop's source.
  void PlayChickenSoundOnClick();
  /// The disco tune, once on the coop's source.
  void PlayDiscoOnClick();
  void TurnOnDisco(bool disco) { isDiscoOn = disco; }
  /// Shows every spotlight and schedules ChangeDiscoBlinking.
  void Spotlights();
  /// Shows every spotlight's light in a random colour.
  void ChangeDiscoBlinking();
  /// Turns every stand half a turn about its vertical axis.
  void ChickenStandDance();
  void ActivateChickenRegular();

  std::vector<AudioClipRef> chickenBawkList;
  AudioClipRef chickenDiscoo;
  Ref<AudioSource> chickenAudio;
  std::vector<SpriteRef> spotlightColorList;
  std::vector<ObjectRef> spotlightList;
  std::vector<ObjectRef> chickenStandList;
  ObjectRef chickenRegularsWrapper;
  Ref<Animator> anim;
  float delayDanceTimer = 2.5f;
  float resetDanceTimer = 0;
  bool isDiscoOn = false;
  float spotlightTimer = 0.5f;
  float resetSpotlightTimer = 0;
  float invoketime = 2.5f;
  /// The music volume of the farm outside the disco.
  float farmMusicVolume = 0.3f;

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void set_music_volume(float volume);
  bool found_volume_ = false;
  float volume_found_ = 1;
};

}  // namespace tf
