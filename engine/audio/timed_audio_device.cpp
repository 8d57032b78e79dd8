/*
 * Simulates playback by adding up time against clip lengths, without producing sound. Starting a
 * voice looks up its clip's length, and each advance adds to the elapsed time of the voices and
 * erases those that have ended. One test decides whether a voice still sounds, and the queries
 * share it with the clock step, so they agree.
 */
#include "engine/audio/timed_audio_device.h"

#include <algorithm>

#include "engine/platform/wav_header.h"

namespace tf {
namespace {

// Frame times are floats; 30 frames of 1/60 s must end a 0.5 s clip, not leave it a hair short.
constexpr double kTimeTolerance = 1e-6;

float clamp_volume(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN reads as 0

}  // namespace

TimedAudioDevice::TimedAudioDevice(const AssetFiles& files, LogLine log) : files_(files), log_(std::move(log)) {}

std::optional<float> TimedAudioDevice::clip_length(const std::string& clip) {
  auto known = lengths_.find(clip);
  // A stored nullopt is returned as well, so a bad clip is neither read nor logged twice.
  if (known != lengths_.end()) return known->second;
  std::optional<float> length;
  std::string why;
  if (auto bytes = files_.read(clip)) {
    WavParse parsed = parse_wav_header(*bytes);
    if (parsed.info) length = static_cast<float>(parsed.info->seconds);
    else why = parsed.error;
  } else {
    why = "missing or unreadable";
  }
  if (!length && log_) log_("sound " + clip + ": " + why);
  lengths_[clip] = length;
  return length;
}

VoiceId TimedAudioDevice::play(const std::string& clip, float volume, bool loop) {
  std::optional<float> length = clip_length(clip);
  if (!length) return 0;
  // Ids count up from 1, which keeps 0 free to mean failure.
  VoiceId id = next_voice_++;
  voices_[id] = Voice{clip, clamp_volume(volume), loop, *length, 0};
  return id;
}

void TimedAudioDevice::stop(VoiceId voice) { voices_.erase(voice); }

void TimedAudioDevice::set_volume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = clamp_volume(volume);
}

// With length 0.5 and elapsed 0.4999995, the sum 0.5000005 is past the end, so the voice counts as
// finished.
bool TimedAudioDevice::sounding(const Voice& v) const { return v.loop || v.elapsed + kTimeTolerance < v.length; }

bool TimedAudioDevice::is_playing(VoiceId voice) {
  auto it = voices_.find(voice);
  return it != voices_.end() && sounding(it->second);
}

void TimedAudioDevice::set_master_volume(float volume) { master_volume_ = clamp_volume(volume); }

void TimedAudioDevice::set_paused(bool paused) { paused_ = paused; }

void TimedAudioDevice::advance(float seconds) {
  if (seconds <= 0) return;
  // The clock moves before the pause test, so paused time counts here but not in any voice's
  // elapsed time.
  clock_ += seconds;
  if (paused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    it->second.elapsed += seconds;
    if (sounding(it->second)) ++it;
    else it = voices_.erase(it);
  }
}

std::optional<TimedAudioDevice::Voice> TimedAudioDevice::voice(VoiceId id) const {
  auto it = voices_.find(id);
  // The test is still needed for stored voices: a clip of length 0 stays in the map until the next
  // advance but never sounds.
  if (it == voices_.end() || !sounding(it->second)) return std::nullopt;
  return it->second;
}

float TimedAudioDevice::heard_volume(VoiceId id) const {
  auto v = voice(id);
  return v && !paused_ ? master_volume_ * v->volume : 0.0f;
}

std::vector<VoiceId> TimedAudioDevice::playing_voices() const {
  std::vector<VoiceId> out;
  // The map is sorted by id and ids only grow, which gives the order of starting.
  for (const auto& [id, v] : voices_)
    if (sounding(v)) out.push_back(id);
  return out;
}

}  // namespace tf
