// engine/platform/sdl/internal/sdl_audio_device.h — the sound device on SDL2_mixer: every voice is a
// decoded clip (Mix_Chunk) on one of kChannels mixer channels, so many effects sound at once and
// music is a voice that loops. The master volume is folded into each channel's volume, also for
// voices already playing. Pausing has two causes that do not undo each other: the game's own
// set_paused() and the app going to the background.
// A long looping clip (the music) is streamed from its file (Mix_Music) rather than decoded whole,
// one such voice at a time: a WAVE file of at least kStreamBytes, its length from its header, or an
// Ogg Vorbis file (the browser's sounds) of at least kStreamSeconds, its length from its first and
// last pages. Another
// long loop while one streams, or a long clip played once, is decoded as any other clip.
// Without a sound device (Mix_OpenAudio fails) the game runs silent: the log says so once, and the
// device keeps time on the frame clock (advance()) so that is_playing stays true for exactly a
// clip's length, as on a real device.
// A device made with Start::Later opens the sound device only when open() is called (in a browser,
// making the AudioContext costs 60-300 ms, which the first frame need not wait for). Until then it
// keeps time as the silent one does, measuring clips without decoding them; open() then starts the
// voices that still sound (the title's tune) on the mixer, from their beginning. A clip that cannot
// be measured so opens the device at once.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "engine/data/asset_files.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/internal/sdl_handles.h"

namespace tf {
class Log;
}

namespace tf::sdl {

class SdlAudioDevice : public AudioDevice {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kRate = 44100;
  /// Frames per mixing buffer: about 23 ms at kRate, short enough that a tap sounds at once.
  static constexpr int kBufferFrames = 1024;
  /// A looping clip whose file has at least this many bytes is streamed from the file.
  static constexpr uint64_t kStreamBytes = 1u << 20;
  /// A looping Ogg Vorbis clip at least this long is streamed from the file. By length, not bytes:
  /// what a clip costs to decode goes with its length, while its compressed size goes with the
  /// packer's quality and rate (a minute of music packs to about 128 KB). As long as kStreamBytes
  /// of 16-bit stereo at kRate (about 6 s), so the same clips stream in both builds.
  static constexpr double kStreamSeconds = static_cast<double>(kStreamBytes) / (kRate * 4.0);

  /// When the sound device opens: in the constructor, or at the first open().
  enum class Start { Now, Later };

  /// Opens the sound device (starting SDL's audio part if needed), at once or at open().
  /// `assets` and `log` must outlive the device. Only one device may be open at a time.
  SdlAudioDevice(const AssetFiles& assets, Log& log, Start start = Start::Now);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// True when no sound device is open (none opened, or not yet): nothing is heard, time is kept
  /// by advance().
  bool silent() const { return !open_; }
  /// True until a device made with Start::Later has tried to open.
  bool waiting() const { return waiting_; }
  /// Opens the sound device of a device made with Start::Later, and starts on it every voice that
  /// still sounds; without a device it goes on silent. Does nothing once it has tried.
  void open();

  /// Seconds of the decoded clip (or of its WAVE data when silent); nullopt when it cannot be read
  /// (one log line per clip).
  std::optional<float> clip_length(const std::string& clip) override;
  /// Starts a voice on a free channel; when all are busy, the oldest one-shot voice gives up its
  /// channel. 0 when the clip cannot be read or every channel holds a looping voice.
  VoiceId play(const std::string& clip, float volume, bool loop) override;
  void stop(VoiceId voice) override;
  /// The voice's own volume 0..1 (clamped); heard as volume × master volume.
  void set_volume(VoiceId voice, float volume) override;
  /// True while the voice's channel still plays it (a paused voice counts as playing).
  bool is_playing(VoiceId voice) override;
  void set_master_volume(float volume) override;
  /// The game's pause of every voice.
  void set_paused(bool paused) override;
  /// Moves the silent device's clock; a device that mixes keeps its own time and ignores it.
  void advance(float seconds) override;

  /// The app went to (true) or came back from (false) the background: pauses every voice,
  /// independently of set_paused().
  void set_backgrounded(bool backgrounded);

  // ---- what tests read ----
  /// The mixer volume of the channel that plays `voice`, 0..1; nullopt when it does not play.
  std::optional<float> channel_volume(VoiceId voice) const;
  /// True when the channel of `voice` is paused in the mixer.
  bool channel_paused(VoiceId voice) const;
  /// True when `voice` is streamed from its file.
  bool streamed(VoiceId voice) const { return voice != 0 && voice == stream_voice_; }

 private:
  struct Clip {
    ChunkPtr chunk;  // null when silent, and until a long clip is first played otherwise than streamed
    MusicPtr music;  // a long clip's stream, once first streamed
    float seconds = 0;
    bool long_clip = false;  // measured from its header: streamed when looped
  };
  struct Voice {
    std::string clip;
    int channel = -1;  // -1 when silent
    float volume = 1;
    bool loop = false;
    double length = 0;   // silent: seconds of the clip
    double elapsed = 0;  // silent: seconds played, pauses excluded
  };

  Clip* load(const std::string& clip);
  /// A clip's length without decoding it, for a device that mixes nothing (yet): a WAVE file's
  /// from its header, an Ogg Vorbis file's from its pages; nullopt (and `why`) when it cannot be
  /// told so.
  std::optional<Clip> measure(const std::string& bytes, std::string& why);
  /// Starts `voice` (of clip `c`) on the mixer as voice `id`; false (logged) when it cannot sound.
  bool sound(VoiceId id, Clip& c, Voice& voice);
  /// A clip long enough to stream, measured from its WAVE header or its Ogg pages; nullopt for any
  /// other, and for any whose length is not sure.
  std::optional<Clip> measure_long(const std::string& clip);
  /// Decodes a long clip whole, for playing it on a channel; false (logged) when it cannot be.
  bool decode(const std::string& path, Clip& clip);
  /// Plays a long clip's stream as `voice`; false when it cannot be streamed.
  bool start_stream(const std::string& path, Clip& clip, Voice& voice);
  /// Sets the mixer volume of the voice's channel or stream.
  void apply_volume(VoiceId id, const Voice& voice);
  int free_channel();
  bool owns_channel(VoiceId id, const Voice& voice) const;
  int mixer_volume(float volume) const;
  void apply_pause();
  bool paused() const { return game_paused_ || backgrounded_; }

  const AssetFiles& assets_;
  Log& log_;
  bool audio_subsystem_ = false;
  bool open_ = false;
  bool waiting_ = false;  // made with Start::Later, open() not called yet
  int rate_ = kRate, frame_bytes_ = 4;
  std::map<std::string, std::optional<Clip>> clips_;  // nullopt: cannot be read (already logged)
  std::map<VoiceId, Voice> voices_;
  std::array<VoiceId, kChannels> channel_owner_{};
  VoiceId stream_voice_ = 0;  // the voice the music stream plays, or 0
  VoiceId next_voice_ = 1;
  float master_volume_ = 1;
  bool game_paused_ = false, backgrounded_ = false;
};

}  // namespace tf::sdl
