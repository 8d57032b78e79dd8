// game/shell/sound_manager.h — every shared sound of the game: one-shot effects on the first
// AudioSource of its object (they overlap), the background music on the second, and the global
// mute (the audio system's master volume). One sound manager lives for the whole run, reached
// through SoundManager::instance; later copies remove themselves, so the music plays on across
// scene loads without a break.
// Levels a grown-up sets (game/parents/parent_settings.h): the music plays on the audio channel
// "music", every other sound on the default channel; each channel has its level, and the mute
// is the master volume. All three come from the preference store at start and are saved when
// changed, so they hold across starts.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class AudioSource;
class SaveStore;

class SoundManager : public Component {
 public:
  static void describe(ClassBuilder<SoundManager>& c);

  /// The live sound manager, or nullptr. Valid until the end of the frame.
  static SoundManager* Instance() { return instance.get(); }
  static Ref<SoundManager> instance;

  // ---- effects: each plays its clip once on the effects source, over whatever plays ----
  void SNDBtnClick() { play_effect(snd_buttonClick); }
  void SNDGameStars() { play_effect(Snd_gameStars); }
  void SNDUpdateProgressbar() { play_effect(Snd_updateProgressbar); }
  void SNDCorrectGuess() { play_effect(Snd_correctGuess); }
  /// The wrong guess is a gentle "not this one": well below the correct chime (kWrongGuessVolume).
  void SNDWrongGuess() { play_effect(Snd_wrongGuess, kWrongGuessVolume); }
  static constexpr float kWrongGuessVolume = 0.45f;
  void SNDRewardStars() { play_effect(Snd_rewardStars); }
  void SNDCompleteLevel() { play_effect(Snd_completeLevel); }
  void SNDUIOpenformation() { play_effect(Snd_UIOpenInformation); }
  void SNDUICloseformation() { play_effect(Snd_UICloseInformation); }
  void SNDUIInformationNextPage() { play_effect(Snd_UIInformationNextPage); }
  void SNDUIInformationPreviousPage() { play_effect(Snd_UIInformationPreviousPage); }
  void SNDPlayCustomClip(const AudioClipRef& customClip) { play_effect(customClip); }
  void PlayExternalSoundEffect(const AudioClipRef& audioClip) { play_effect(audioClip); }
  /// A sound effect at a share (0..1) of the effects source's volume: the small answers to taps.
  void PlaySoftSoundEffect(const AudioClipRef& audioClip, float volumeScale) { play_effect(audioClip, volumeScale); }

  // ---- music ----
  /// The background source plays the main music from its start.
  void BGMusicMain() { play_music(Snd_bgMusicMain); }
  /// The background source plays the Pair game's music from its start.
  void BGMusicPairGame() { play_music(Snd_bgMusicPairGame); }
  /// 1 selects the Pair game's music, anything else the main music, at the next restart.
  void ToggleSceneNr(int sceneNrTmp) { sceneNr = sceneNrTmp; }
  /// false makes the next frame (re)start the selected music.
  void ToggleBGMusic(bool bgmusic) { toggleBGMusic = bgmusic; }
  /// The background source's volume, 0..1.
  void AdjustBackgroundVolume(float volume);
  /// The background source plays the good-night lullaby from its start.
  void BGMusicNight() { play_music(Snd_bgMusicNight); }
  /// sceneNr that selects the lullaby.
  static constexpr int kNightMusic = 2;

  // ---- levels (kept in the preference store) ----
  static constexpr const char* kMusicChannel = "music";
  /// The level of the music, 0..1, on top of the background source's own volume; saved.
  void SetMusicLevel(float level);
  /// The level of every other sound, 0..1; saved.
  void SetEffectsLevel(float level);
  float MusicLevel() const;
  float EffectsLevel() const;

  // ---- mute ----
  /// Mutes (master volume 0) or unmutes (the click, then master volume 1); the state is saved.
  void Mute();
  bool ReturnMuted() const { return isMuted; }
  /// Master volume 0; the mute state is not changed.
  void MuteAllSounds();
  /// Master volume 1; the mute state is not changed.
  void UnmuteAllSounds();

  /// Records the current scene's name in activeScene.
  void GetActiveScene();

  // Designer-set clips.
  AudioClipRef snd_buttonClick, Snd_gameStars, Snd_updateProgressbar, Snd_correctGuess, Snd_wrongGuess,
      Snd_rewardStars, Snd_completeLevel, Snd_UIOpenInformation, Snd_UICloseInformation,
      Snd_UIInformationNextPage, Snd_UIInformationPreviousPage, Snd_bgMusicMain, Snd_bgMusicPairGame, Snd_bgMusicNight;
  std::string activeScene;
  int sceneNr = 0;
  Ref<AudioSource> snd_playClips;
  Ref<AudioSource> snd_playBGSounds;
  bool toggleBGMusic = false;
  bool isMuted = false;

 protected:
  void start() override;
  void update() override;

 private:
  SaveStore* prefs() const;
  void play_effect(const AudioClipRef& clip, float volume_scale = 1);
  void play_music(const AudioClipRef& clip);
  void set_master_volume(float volume);
  /// The mute state, which the sound button's picture follows: a change is one the frame loop hears of.
  void set_muted(bool muted);
  /// Applies the levels and the mute kept in the preference store.
  void apply_kept_settings();
  bool duplicate_ = false;
};

}  // namespace tf
