/*
 * Plays one set clip and overlapping one-shots for a scene object, keeping the voice ids that the
 * AudioSystem hands out. Both ways of playing first pass a common check, which also stores the
 * system pointer that later stops, queries and volume changes use. Until that check has found a
 * system the pointer is null and those calls do nothing to the device. Disabling and destruction
 * both end in the same routine that stops every voice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/data/class_builder.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace tf {
namespace {
// NaN fails v > 0 and so becomes 0; the order of the test matters.
float clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }
}  // namespace

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip_)
      .field("volume", &AudioSource::volume_)
      .field("loop", &AudioSource::loop_)
      .field("playOnAwake", &AudioSource::play_on_awake_)
      .field("mute", &AudioSource::mute_)
      .field("channel", &AudioSource::channel_)
      .check([](const AudioSource& s) -> std::string {
        // A NaN volume fails both comparisons and is refused too.
        return s.volume_ >= 0 && s.volume_ <= 1 ? "" : "field volume: must be between 0 and 1";
      });
}

// The runtime tears down objects (and so their sources) before its systems, so the system is still
// there; this covers a sound started after the source's own on_disable during a destroy.
AudioSource::~AudioSource() { stop_voices(); }

AudioSystem* AudioSource::system() const { return runtime().service<AudioSystem>(); }

bool AudioSource::can_sound(const char* what, const AudioClipRef& clip) {
  if (clip.empty()) return false;
  if (!active_and_enabled()) {
    runtime().log().debug(std::string(what) + " " + clip.name + " on " + object().name() +
                          ": the source is not active, nothing plays");
    return false;
  }
  // Looked up again for each start that gets this far; callers may use system_ without a null test
  // once this returns true.
  system_ = system();
  if (!system_) runtime().log().debug(std::string(what) + " " + clip.name + ": no audio system, nothing plays");
  return system_ != nullptr;
}

void AudioSource::play() {
  runtime().note_unseen_change();  // a sound started (or stopped) is a frame that did something
  // Stops the old voice before the checks below, so play() silences it even when the clip is empty
  // or the source is inactive. A zero id is ignored by the system.
  if (system_) system_->stop(set_voice_);
  set_voice_ = 0;
  if (!can_sound("play", clip_)) return;
  set_voice_ = system_->start(clip_, voice_volume(1), loop_, false, object(), channel_);
}

void AudioSource::play_one_shot(const AudioClipRef& clip, float volume_scale) {
  runtime().note_unseen_change();  // a sound started is a frame that did something
  if (!can_sound("one-shot", clip)) return;
  // Pruning before each new one-shot keeps the list from growing with every sound played.
  forget_finished_one_shots();
  float scale = clamp01(volume_scale);
  VoiceId voice = system_->start(clip, voice_volume(scale), false, true, object(), channel_);
  // The scale is kept so that later volume changes can be worked out afresh: volume 0.5 with scale
  // 0.5 starts at 0.25, and set_volume(1) then gives 0.5.
  if (voice != 0) one_shots_.push_back({voice, scale});
}

void AudioSource::stop() { stop_voices(); }

void AudioSource::stop_voices() {
  if (system_) {
    system_->stop(set_voice_);
    for (const OneShot& s : one_shots_) system_->stop(s.voice);
  }
  // Clearing the ids makes a second call harmless, as when the destructor follows on_disable().
  set_voice_ = 0;
  one_shots_.clear();
}

bool AudioSource::is_playing() const {
  if (!system_) return false;
  if (system_->is_playing(set_voice_)) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(),
                     [&](const OneShot& s) { return system_->is_playing(s.voice); });
}

void AudioSource::forget_finished_one_shots() {
  one_shots_.erase(std::remove_if(one_shots_.begin(), one_shots_.end(),
                                  [&](const OneShot& s) { return !system_->is_playing(s.voice); }),
                   one_shots_.end());
}

void AudioSource::set_clip(AudioClipRef clip) {
  // Setting an equal clip leaves the sounding voice alone instead of cutting it off.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (system_) system_->stop(set_voice_);
  set_voice_ = 0;
}

void AudioSource::set_volume(float volume) {
  volume_ = clamp01(volume);
  apply_volume();
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  apply_volume();
}

void AudioSource::apply_volume() {
  if (!system_) return;
  system_->set_volume(set_voice_, voice_volume(1));
  for (const OneShot& s : one_shots_) system_->set_volume(s.voice, voice_volume(s.scale));
}

void AudioSource::on_enable() {
  if (play_on_awake_) play();
}

void AudioSource::on_disable() { stop_voices(); }

}  // namespace tf
