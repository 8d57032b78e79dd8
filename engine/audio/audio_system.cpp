/*
 * Stands between the sources and the audio device, adding channel volumes and a bounded log of
 * starts. Each voice's own volume is kept apart from its channel's, and the device is given their
 * product; the master volume goes to the device separately. Voices that finish by themselves are
 * dropped from the table when another voice starts or a channel volume is set.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

namespace tf {
namespace {
float clamp01(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as silence
}  // namespace

AudioSystem::AudioSystem(AudioDevice& device) : device_(device) { device_.set_master_volume(master_volume_); }

void AudioSystem::run_step(FrameStep step, Runtime& rt) {
  if (step == FrameStep::Input) device_.advance(rt.delta_time());
}

void AudioSystem::set_master_volume(float volume) {
  master_volume_ = clamp01(volume);
  device_.set_master_volume(master_volume_);
}

float AudioSystem::channel_volume(const std::string& channel) const {
  // Uses find() rather than operator[], so asking about an unset channel adds no entry.
  auto it = channel_volumes_.find(channel);
  return it == channel_volumes_.end() ? 1.0f : it->second;
}

void AudioSystem::set_channel_volume(const std::string& channel, float volume) {
  float level = clamp01(volume);
  channel_volumes_[channel] = level;
  forget_finished_voices();
  // Works from the voice's own volume, not the last product, so changes do not pile up: a voice at
  // 0.8 goes to 0.4 on a channel at 0.5, and back to 0.8 when the channel returns to 1.
  for (const auto& [id, voice] : voices_)
    if (voice.channel == channel) device_.set_volume(id, voice.volume * level);
}

void AudioSystem::forget_finished_voices() {
  std::erase_if(voices_, [this](const auto& entry) { return !device_.is_playing(entry.first); });
}

void AudioSystem::set_paused(bool paused) {
  paused_ = paused;
  device_.set_paused(paused);
}

size_t AudioSystem::plays_of(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(plays_.begin(), plays_.end(), [&](const PlayRecord& r) { return r.clip == name; }));
}

VoiceId AudioSystem::start(const AudioClipRef& clip, float volume, bool loop, bool one_shot, const Object& source,
                           const std::string& channel) {
  if (clip.empty()) return 0;
  const float heard = volume * channel_volume(channel);
  VoiceId voice = device_.play(clip.file, heard, loop);
  Runtime& rt = source.runtime();
  if (voice == 0) rt.log().warning("sound " + clip.name + " on " + source.name() + " could not play");
  forget_finished_voices();
  if (voice != 0) voices_[voice] = Voice{channel, volume};
  // A failed start is recorded too, with voice 0, and counts in plays_started_; only an empty clip
  // leaves no record.
  plays_.push_back(PlayRecord{clip.name, source.name(), rt.time(), one_shot, loop, heard, voice});
  ++plays_started_;
  // One record is added per call, so dropping one is enough: the 257th pushes out the oldest.
  if (plays_.size() > kKeptPlays) plays_.pop_front();
  return voice;
}

void AudioSystem::stop(VoiceId voice) {
  if (voice == 0) return;
  device_.stop(voice);
  voices_.erase(voice);
}

void AudioSystem::set_volume(VoiceId voice, float volume) {
  if (voice == 0) return;
  auto it = voices_.find(voice);
  if (it == voices_.end()) {
    device_.set_volume(voice, volume);
    return;
  }
  // Stores the bare volume, so that a later channel change multiplies the right number.
  it->second.volume = volume;
  device_.set_volume(voice, volume * channel_volume(it->second.channel));
}

bool AudioSystem::is_playing(VoiceId voice) { return voice != 0 && device_.is_playing(voice); }

}  // namespace tf
