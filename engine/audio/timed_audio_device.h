// engine/audio/timed_audio_device.h — an audio device that mixes nothing but keeps time.
// A clip's length comes from its WAVE header; a voice is playing for exactly that long after
// play() (a looping voice until it is stopped), measured on the device's own clock, which only
// advance() moves. It records master and per-voice volumes so that tests can read them.
// This is the device of the headless backend and of the tests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/platform/platform.h"

namespace tf {

class TimedAudioDevice : public AudioDevice {
 public:
  /// Receives one line per clip that cannot be read ("sound sounds/x.wav: <why>").
  using LogLine = std::function<void(const std::string&)>;

  /// What the device knows of one voice.
  struct Voice {
    std::string clip;     // asset-relative file
    float volume = 1;     // the voice's own volume, 0..1 (before the master volume)
    bool loop = false;
    double length = 0;    // seconds
    double elapsed = 0;   // seconds of device time since play, paused time excluded
  };

  /// Reads clips from `files`, which must outlive the device. `log` may be empty.
  explicit TimedAudioDevice(const AssetFiles& files, LogLine log = {});

  /// Length in seconds from the clip's WAVE header; nullopt (and one log line per clip) when the
  /// file is missing or malformed. Lengths are read once and kept.
  std::optional<float> clip_length(const std::string& clip) override;
  /// Starts a voice; 0 when the clip's length cannot be read.
  VoiceId play(const std::string& clip, float volume, bool loop) override;
  /// Forgets a voice at once; unknown ids are ignored.
  void stop(VoiceId voice) override;
  /// Sets a voice's own volume (clamped to 0..1); unknown voices are ignored.
  void set_volume(VoiceId voice, float volume) override;
  /// True while a voice has sounded for less than its clip's length, or loops and is not stopped.
  bool is_playing(VoiceId voice) override;
  /// Clamped to 0..1.
  void set_master_volume(float volume) override;
  /// While paused, advance() moves no voice.
  void set_paused(bool paused) override;
  /// Moves the device clock by `seconds`; voices that end are forgotten.
  void advance(float seconds) override;

  // ---- what tests read ----
  /// The master volume last set, 0..1.
  float master_volume() const { return master_volume_; }
  /// True between set_paused(true) and set_paused(false).
  bool paused() const { return paused_; }
  /// The device clock in seconds (paused time included).
  double clock() const { return clock_; }
  /// A voice that is still sounding, or nullopt.
  std::optional<Voice> voice(VoiceId id) const;
  /// What a listener would hear of a voice: master volume × voice volume; 0 when it is not sounding.
  float heard_volume(VoiceId id) const;
  /// Ids of the voices still sounding, in the order they were started.
  std::vector<VoiceId> playing_voices() const;

 private:
  bool sounding(const Voice& v) const;

  const AssetFiles& files_;
  LogLine log_;
  std::map<std::string, std::optional<float>> lengths_;
  std::map<VoiceId, Voice> voices_;
  VoiceId next_voice_ = 1;
  float master_volume_ = 1;
  bool paused_ = false;
  double clock_ = 0;
};

}  // namespace tf
