// engine/audio/audio_source.h — the "AudioSource" component: a set clip it plays (once or
// looping) and any number of one-shot clips played over it, all at the source's volume.
// Fields: clip (sound clip), volume (0..1, default 1), loop, playOnAwake (default false), mute,
// channel (the AudioSystem channel its voices sound on, whose volume multiplies theirs; "" is the
// default channel).
// A source sounds only while it is active and enabled: hiding, disabling or destroying it stops
// everything it plays. A source on an object kept across scene loads plays on through the loads.
// Without an installed AudioSystem a source plays nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/platform/platform.h"

namespace tf {

class AudioSystem;
template <class T>
class ClassBuilder;

class AudioSource : public Component {
 public:
  ~AudioSource() override;
  /// The class's fields for scene data (see the top of this file) and its data check (volume 0..1).
  static void describe(ClassBuilder<AudioSource>& c);

  /// Plays the set clip from its start, looping or not, stopping what the set clip played before
  /// (one-shots go on). An empty clip only stops. Nothing plays while the source is not active and
  /// enabled.
  void play();
  /// Stops the set clip and every one-shot of this source.
  void stop();
  /// Plays `clip` once over whatever this source plays, at volume × `volume_scale` (0..1); does not
  /// touch the set clip. An empty clip plays nothing.
  void play_one_shot(const AudioClipRef& clip, float volume_scale = 1);
  /// True while the set clip or any one-shot started on this source is still sounding.
  bool is_playing() const;

  /// The set clip (empty: none); the reference stays valid until the clip is set again.
  const AudioClipRef& clip() const { return clip_; }
  /// Sets the clip that play() plays. A different clip stops the set clip that is sounding (the
  /// source no longer holds it); one-shots go on.
  void set_clip(AudioClipRef clip);
  /// The source's volume, 0..1.
  float volume() const { return volume_; }
  /// 0..1 (clamped); applies at once to the set clip and the one-shots sounding on this source.
  void set_volume(float volume);
  /// Whether play() loops the set clip.
  bool loop() const { return loop_; }
  /// Takes effect at the next play(); a voice already sounding keeps the mode it was started with.
  void set_loop(bool loop) { loop_ = loop; }
  /// Whether the source is muted.
  bool mute() const { return mute_; }
  /// A muted source keeps playing (and counts as playing) at volume 0; applies at once.
  void set_mute(bool mute);
  /// The channel of the voices this source starts ("" is the default channel).
  const std::string& channel() const { return channel_; }
  /// Takes effect for the voices started from now on; those sounding keep their channel.
  void set_channel(std::string channel) { channel_ = std::move(channel); }
  /// When true, the set clip plays each time the source becomes active and enabled (on creation
  /// and when shown again).
  bool play_on_awake() const { return play_on_awake_; }
  void set_play_on_awake(bool on) { play_on_awake_ = on; }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  AudioSystem* system() const;
  bool can_sound(const char* what, const AudioClipRef& clip);
  float voice_volume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  void apply_volume();
  void forget_finished_one_shots();
  void stop_voices();

  AudioClipRef clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool play_on_awake_ = false;
  bool mute_ = false;
  std::string channel_;

  AudioSystem* system_ = nullptr;  // the system of the last voice started; outlives the objects
  VoiceId set_voice_ = 0;
  std::vector<OneShot> one_shots_;
};

}  // namespace tf
