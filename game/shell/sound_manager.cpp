/*
 * Plays the game's effects on one audio source and its music on another, and keeps volumes and
 * mute in step with the audio system and the preference store. start() settles which copy is live,
 * finds the two sources and applies the kept settings; a play call that finds no source does
 * nothing. Music is asked for through two shared values: update() starts the clip that sceneNr
 * selects whenever toggleBGMusic is false. Services are looked up at each use, so a missing one
 * skips that step or gives a default.
 */
#include "game/shell/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"
#include "engine/data/class_builder.h"
#include "engine/save/save_stores.h"
#include "game/parents/parent_settings.h"

namespace tf {

Ref<SoundManager> SoundManager::instance;

void SoundManager::describe(ClassBuilder<SoundManager>& c) {
  c.field("snd_buttonClick", &SoundManager::snd_buttonClick)
      .field("Snd_gameStars", &SoundManager::Snd_gameStars)
      .field("Snd_updateProgressbar", &SoundManager::Snd_updateProgressbar)
      .field("Snd_correctGuess", &SoundManager::Snd_correctGuess)
      .field("Snd_wrongGuess", &SoundManager::Snd_wrongGuess)
      .field("Snd_rewardStars", &SoundManager::Snd_rewardStars)
      .field("Snd_completeLevel", &SoundManager::Snd_completeLevel)
      .field("Snd_UIOpenInformation", &SoundManager::Snd_UIOpenInformation)
      .field("Snd_UICloseInformation", &SoundManager::Snd_UICloseInformation)
      .field("Snd_UIInformationNextPage", &SoundManager::Snd_UIInformationNextPage)
      .field("Snd_UIInformationPreviousPage", &SoundManager::Snd_UIInformationPreviousPage)
      .field("Snd_bgMusicMain", &SoundManager::Snd_bgMusicMain)
      .field("Snd_bgMusicPairGame", &SoundManager::Snd_bgMusicPairGame)
      .field("Snd_bgMusicNight", &SoundManager::Snd_bgMusicNight)
      .field("sceneNr", &SoundManager::sceneNr)
      .field("toggleBGMusic", &SoundManager::toggleBGMusic);
  // Operations are reached by these exact strings, odd spellings such as "SNDUIOpenformation"
  // included, so changing one breaks the data that calls it.
  c.op("SNDBtnClick", &SoundManager::SNDBtnClick)
      .op("SNDGameStars", &SoundManager::SNDGameStars)
      .op("SNDUpdateProgressbar", &SoundManager::SNDUpdateProgressbar)
      .op("SNDCorrectGuess", &SoundManager::SNDCorrectGuess)
      .op("SNDWrongGuess", &SoundManager::SNDWrongGuess)
      .op("SNDRewardStars", &SoundManager::SNDRewardStars)
      .op("SNDCompleteLevel", &SoundManager::SNDCompleteLevel)
      .op("SNDUIOpenformation", &SoundManager::SNDUIOpenformation)
      .op("SNDUICloseformation", &SoundManager::SNDUICloseformation)
      .op("SNDUIInformationNextPage", &SoundManager::SNDUIInformationNextPage)
      .op("SNDUIInformationPreviousPage", &SoundManager::SNDUIInformationPreviousPage)
      .op("BGMusicMain", &SoundManager::BGMusicMain)
      .op("BGMusicPairGame", &SoundManager::BGMusicPairGame)
      .op("BGMusicNight", &SoundManager::BGMusicNight)
      .op("SetMusicLevel", &SoundManager::SetMusicLevel)
      .op("SetEffectsLevel", &SoundManager::SetEffectsLevel)
      .op("ToggleSceneNr", &SoundManager::ToggleSceneNr)
      .op("ToggleBGMusic", &SoundManager::ToggleBGMusic)
      .op("AdjustBackgroundVolume", &SoundManager::AdjustBackgroundVolume)
      .op("Mute", &SoundManager::Mute)
      .op("MuteAllSounds", &SoundManager::MuteAllSounds)
      .op("UnmuteAllSounds", &SoundManager::UnmuteAllSounds)
      .op("GetActiveScene", &SoundManager::GetActiveScene);
  // Scene data names a clip by its path ("sounds/click").
  auto clip_op = [&c](const char* name, void (SoundManager::*fn)(const AudioClipRef&)) {
    // fn is captured by value because the handler runs after describe() has returned. An argument
    // that is not a string, or a missing AssetFiles service, ends the call silently; a path
    // without a clip is logged.
    c.op_with(name, [fn](SoundManager& sm, const OpArg& a) {
      const auto* path = std::get_if<std::string>(&a);
      const auto* files = sm.runtime().service<AssetFiles>();
      if (!path || !files) return;
      if (auto clip = find_clip(*files, *path)) (sm.*fn)(*clip);
      else sm.runtime().log().warning("SoundManager: no sound clip " + *path);
    });
  };
  clip_op("SNDPlayCustomClip", &SoundManager::SNDPlayCustomClip);
  clip_op("PlayExternalSoundEffect", &SoundManager::PlayExternalSoundEffect);
}

void SoundManager::start() {
  SoundManager* live = instance.get();
  if (live && live != this) {
    // The first sound manager of the run keeps playing; this copy goes with its sources.
    duplicate_ = true;
    object().destroy();
    return;
  }
  // Reached by the first copy, or by the live one itself, so from here on Instance() leads to this
  // component.
  instance = ref<SoundManager>();
  // Both are cleared first, so an object with fewer than two AudioSources leaves the missing one
  // null.
  snd_playClips = {};
  snd_playBGSounds = {};
  if (auto* fx = object().get_component<AudioSource>(0)) snd_playClips = fx->ref<AudioSource>();
  if (auto* bg = object().get_component<AudioSource>(1)) {
    // This must be the channel that SetMusicLevel() changes, or the music would not follow its
    // level.
    bg->set_channel(kMusicChannel);
    snd_playBGSounds = bg->ref<AudioSource>();
  }
  runtime().keep_across_loads(object());
  apply_kept_settings();
}

SaveStore* SoundManager::prefs() const {
  auto* stores = runtime().service<SaveStores>();
  return stores ? &stores->preferences : nullptr;
}

// Needs both services; without either, the levels and isMuted stay as they are. The channels are
// set directly, since SetMusicLevel() and SetEffectsLevel() would write the values just read back
// to the store.
void SoundManager::apply_kept_settings() {
  SaveStore* p = prefs();
  AudioSystem* audio = runtime().service<AudioSystem>();
  if (!p || !audio) return;
  ParentSettings kept = ParentSettings::load(*p, runtime().log());
  audio->set_channel_volume(kMusicChannel, kept.musicLevel);
  audio->set_channel_volume("", kept.effectsLevel);
  set_muted(kept.muted);
  // Reads isMuted, so set_muted() has to come first. A kept mute silences through the master
  // volume alone and leaves both channel levels ready for the unmute.
  set_master_volume(isMuted ? 0.f : 1.f);
}

// The two steps are independent: without an audio system the level is still saved, and without a
// store it still applies. The value is passed on as given, so the caller keeps it within 0 to 1.
void SoundManager::SetMusicLevel(float level) {
  if (auto* audio = runtime().service<AudioSystem>()) audio->set_channel_volume(kMusicChannel, level);
  if (SaveStore* p = prefs()) ParentSettings::save_level(*p, ParentSettings::kMusicLevelKey, level);
}

void SoundManager::SetEffectsLevel(float level) {
  if (auto* audio = runtime().service<AudioSystem>()) audio->set_channel_volume("", level);
  if (SaveStore* p = prefs()) ParentSettings::save_level(*p, ParentSettings::kEffectsLevelKey, level);
}

float SoundManager::MusicLevel() const {
  const auto* audio = runtime().service<AudioSystem>();
  return audio ? audio->channel_volume(kMusicChannel) : 1.f;
}

float SoundManager::EffectsLevel() const {
  const auto* audio = runtime().service<AudioSystem>();
  return audio ? audio->channel_volume("") : 1.f;
}

// Acts only while toggleBGMusic is false, which it is at first, and sets it afterwards so that one
// request starts the clip once. ToggleSceneNr(2) alone changes nothing heard; a following
// ToggleBGMusic(false) starts the lullaby at the next update.
void SoundManager::update() {
  if (duplicate_ || toggleBGMusic) return;
  if (sceneNr == 1) BGMusicPairGame();
  else if (sceneNr == kNightMusic) BGMusicNight();
  else BGMusicMain();
  toggleBGMusic = true;
}

void SoundManager::play_effect(const AudioClipRef& clip, float volume_scale) {
  if (AudioSource* fx = snd_playClips.get()) fx->play_one_shot(clip, volume_scale);
}

void SoundManager::play_music(const AudioClipRef& clip) {
  AudioSource* bg = snd_playBGSounds.get();
  if (!bg) return;
  bg->set_clip(clip);
  bg->play();
}

void SoundManager::AdjustBackgroundVolume(float volume) {
  if (AudioSource* bg = snd_playBGSounds.get()) bg->set_volume(volume);
}

void SoundManager::set_master_volume(float volume) {
  if (auto* audio = runtime().service<AudioSystem>()) audio->set_master_volume(volume);
}

void SoundManager::set_muted(bool muted) {
  // Compared before the assignment, as afterwards the two would be equal and no change would be
  // reported.
  if (muted != isMuted) runtime().note_unseen_change();
  isMuted = muted;
}

// Each call flips the state: from unmuted it saves true and sets the volume to 0, and the next
// call saves false and sets it to 1.
void SoundManager::Mute() {
  set_muted(!isMuted);
  if (SaveStore* p = prefs()) ParentSettings::save_muted(*p, isMuted);
  if (isMuted) {
    set_master_volume(0);
  } else {
    SNDBtnClick();
    set_master_volume(1);
  }
}

void SoundManager::MuteAllSounds() { set_master_volume(0); }

// Does not look at isMuted, so a caller that must respect a mute tests ReturnMuted() first.
void SoundManager::UnmuteAllSounds() { set_master_volume(1); }

void SoundManager::GetActiveScene() { activeScene = runtime().scene_name(); }

}  // namespace tf
