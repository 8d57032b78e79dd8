// engine/audio/audio_system.h — the audio module's part of the frame and its one link to the
// platform's AudioDevice: the master volume, pause and resume, the device clock, and a record of
// the sounds started (for tests and the automation driver). AudioSource components play through it.
//
// Step: FrameStep::Input, the first step of the frame. The runtime has just added the frame time
// to its clock, so advancing the device there keeps the device clock equal to the game clock
// for everything that runs after it in the frame: a clip of length L started at game time t reads
// as playing in every step of every frame whose time() is below t + L, and as stopped from the
// first frame at or past it, wherever in the frame a script asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace tf {

/// One sound started through the system.
struct PlayRecord {
  std::string clip;    // clip name as in the data ("sounds/click")
  std::string source;  // name of the source's object
  double time = 0;     // game time of the start, seconds
  bool one_shot = false;
  bool loop = false;
  float volume = 1;    // the voice's volume as started (source volume × scale × channel, 0 when muted)
  VoiceId voice = 0;   // 0: the device could not play it
};

class AudioSystem : public FrameSystem {
 public:
  static constexpr size_t kKeptPlays = 256;

  /// `device` must outlive the runtime this system is installed in. Sets its master volume to 1.
  explicit AudioSystem(AudioDevice& device);

  /// Input step: advances the device clock by the frame time.
  void run_step(FrameStep step, Runtime& rt) override;

  /// The master volume, 0 (silent) to 1 (full), applied to every voice, including those already
  /// playing and those started later. Values outside 0..1 are clamped.
  float master_volume() const { return master_volume_; }
  /// Sets the master volume (clamped to 0..1) on the device at once.
  void set_master_volume(float volume);

  /// The volume of a channel, 0..1; 1 for a channel never set.
  float channel_volume(const std::string& channel) const;
  /// Sets a channel's volume (clamped to 0..1, NaN reads as 0), applied at once to the voices of
  /// that channel that sound and to those started later.
  void set_channel_volume(const std::string& channel, float volume);

  /// Pauses or resumes every voice (the app in the background).
  bool paused() const { return paused_; }
  /// Tells the device to hold (true) or resume (false) every voice; the device clock runs on.
  void set_paused(bool paused);

  /// The sounds started, oldest first, at most kKeptPlays. Valid until the next start or clear.
  const std::deque<PlayRecord>& recent_plays() const { return plays_; }
  /// How many kept records are of clip `name` ("sounds/click").
  size_t plays_of(std::string_view name) const;
  /// Forgets the kept records (plays_started() counts on).
  void clear_recent_plays() { plays_.clear(); }
  /// How many starts were ever recorded: the last (plays_started() - n) kept records are those
  /// started since a reader saw n, when no more than kKeptPlays came between.
  uint64_t plays_started() const { return plays_started_; }

  /// The device this system plays on (not owned).
  AudioDevice& device() { return device_; }

  // ---- for AudioSource ----
  /// Starts `clip` at `volume` (0..1) on `channel` for the object `source` and records it; 0 when
  /// the clip is empty or the device cannot play it (logged).
  VoiceId start(const AudioClipRef& clip, float volume, bool loop, bool one_shot, const Object& source,
                const std::string& channel = {});
  /// Stops a voice; 0 and finished voices are ignored.
  void stop(VoiceId voice);
  /// Sets a voice's own volume, 0..1 (its channel's volume still applies).
  void set_volume(VoiceId voice, float volume);
  /// True while the voice sounds; false for 0.
  bool is_playing(VoiceId voice);

 private:
  AudioDevice& device_;
  struct Voice {
    std::string channel;
    float volume;  // the voice's own volume, before its channel's
  };
  /// Drops the voices that have finished, so the table holds only what may still sound.
  void forget_finished_voices();

  float master_volume_ = 1;
  std::map<std::string, float> channel_volumes_;
  std::map<VoiceId, Voice> voices_;
  bool paused_ = false;
  std::deque<PlayRecord> plays_;
  uint64_t plays_started_ = 0;
};

}  // namespace tf
