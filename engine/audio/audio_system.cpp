/*
 * Passes voice calls from the sources on to the device and keeps a bounded record of the starts.
 * Voice id 0 is filtered out here, so the device is not asked to stop, change or query it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

namespace tf {

AudioSystem::AudioSystem(AudioDevice& device) : device_(device) { device_.set_master_volume(master_volume_); }

void AudioSystem::run_step(FrameStep step, Runtime& rt) {
  if (step == FrameStep::Input) device_.advance(rt.delta_time());
}

void AudioSystem::set_master_volume(float volume) {
  master_volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
  device_.set_master_volume(master_volume_);
}

void AudioSystem::set_paused(bool paused) {
  paused_ = paused;
  device_.set_paused(paused);
}

size_t AudioSystem::plays_of(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(plays_.begin(), plays_.end(), [&](const PlayRecord& r) { return r.clip == name; }));
}

VoiceId AudioSystem::start(const AudioClipRef& clip, float volume, bool loop, bool one_shot, const Object& source) {
  if (clip.empty()) return 0;
  VoiceId voice = device_.play(clip.file, volume, loop);
  Runtime& rt = source.runtime();
  // A failed start is logged but still recorded, with voice 0, so plays_of() counts it too.
  if (voice == 0) rt.log().warning("sound " + clip.name + " on " + source.name() + " could not play");
  plays_.push_back(PlayRecord{clip.name, source.name(), rt.time(), one_shot, loop, volume, voice});
  ++plays_started_;
  // The oldest record goes once there are more than 256, but the counter is not reduced: after 300
  // starts without a clear, plays_started_ is 300 and 256 records remain.
  if (plays_.size() > kKeptPlays) plays_.pop_front();
  return voice;
}

void AudioSystem::stop(VoiceId voice) {
  if (voice != 0) device_.stop(voice);
}

void AudioSystem::set_volume(VoiceId voice, float volume) {
  if (voice != 0) device_.set_volume(voice, volume);
}

bool AudioSystem::is_playing(VoiceId voice) { return voice != 0 && device_.is_playing(voice); }

}  // namespace tf
