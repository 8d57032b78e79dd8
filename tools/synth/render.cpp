#include "render.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dsp.h"
#include "voice.h"

namespace tf::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Trailing samples of a one-shot quieter than this (about -80 dBFS) are cut off.
constexpr double kSilence = 1e-4;
// A Crossfade loop starts at the quietest sample within this many seconds of its nominal start.
constexpr double kStartSearch = 0.02;

using Planar = std::vector<std::vector<double>>;

size_t to_frames(double seconds) {
  return static_cast<size_t>(std::llround(std::max(seconds, 0.0) * kSampleRate));
}

uint32_t name_seed(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// Equal-power pan gain of `channel` for pan -1..1; mono sounds ignore pan.
double pan_gain(int channels, int channel, double pan) {
  if (channels == 1) return 1.0;
  double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  return channel == 0 ? std::cos(angle) : std::sin(angle);
}

void add_voice(Planar& out, const std::vector<double>& voice, size_t start, double gain,
               double pan) {
  for (size_t c = 0; c < out.size(); ++c) {
    double g = gain * pan_gain(static_cast<int>(out.size()), static_cast<int>(c), pan);
    auto& channel = out[c];
    size_t n = std::min(voice.size(), channel.size() > start ? channel.size() - start : 0);
    for (size_t i = 0; i < n; ++i) channel[start + i] += g * voice[i];
  }
}

}  // namespace

double content_seconds(const Sound& s) {
  double end = 0.0;
  for (const Layer& l : s.layers) end = std::max(end, l.at + voice_length(l.voice, l.duration));
  for (const Track& t : s.tracks) {
    double track_end = 0.0;
    for (const Note& n : t.notes) {
      if (n.freqs.empty()) continue;
      double held = n.beats * t.gate * s.beat_seconds();
      track_end = std::max(track_end, n.beat * s.beat_seconds() + voice_length(t.voice, held));
    }
    end = std::max(end, track_end + echo_tail_seconds(t.echo));
  }
  return end + echo_tail_seconds(s.echo);
}

double crossfade_needs_seconds(const Sound& s) { return s.crossfade + kStartSearch + s.length; }

namespace {

void render_track(const Sound& s, const Track& t, uint32_t seed, Planar& mix) {
  Planar buffer(mix.size(), std::vector<double>(mix[0].size(), 0.0));
  for (const Note& n : t.notes) {
    double held = n.beats * t.gate * s.beat_seconds();
    size_t start = to_frames(n.beat * s.beat_seconds());
    for (double f : n.freqs) {
      add_voice(buffer, render_voice(t.voice, f, held, seed++), start, t.gain, t.pan);
    }
  }
  for (size_t c = 0; c < mix.size(); ++c) {
    apply_echo(t.echo, buffer[c]);
    for (size_t i = 0; i < mix[c].size(); ++i) mix[c][i] += buffer[c][i];
  }
}

Planar mix_sound(const Sound& s, size_t frames) {
  Planar mix(s.channels, std::vector<double>(frames, 0.0));
  uint32_t seed = name_seed(s.name);
  for (const Layer& l : s.layers) {
    add_voice(mix, render_voice(l.voice, l.freq, l.duration, seed++), to_frames(l.at), 1.0, l.pan);
  }
  for (const Track& t : s.tracks) {
    render_track(s, t, seed, mix);
    seed += 7919;  // a new run of noise seeds per track
  }
  for (auto& channel : mix) apply_echo(s.echo, channel);
  return mix;
}

// Folds everything past `length` back onto the start, as it sounds when the loop plays again.
void wrap_loop(Planar& mix, size_t length) {
  for (auto& channel : mix) {
    for (size_t i = length; i < channel.size(); ++i) channel[i % length] += channel[i];
    channel.resize(length);
  }
}

// The loop begins at a quiet sample just after the pre-roll and ends by fading into the pre-roll,
// so its last sample leads on to its first as the rendered sound did.
void crossfade_loop(Planar& mix, size_t length, size_t fade) {
  size_t search = to_frames(kStartSearch);
  size_t start = fade;
  double quietest = 1e300;
  for (size_t i = fade; i < fade + search; ++i) {
    double level = 0.0;
    for (const auto& channel : mix) level += std::fabs(channel[i]);
    if (level < quietest) quietest = level, start = i;
  }
  for (auto& channel : mix) {
    std::vector<double> loop(channel.begin() + start, channel.begin() + start + length);
    for (size_t j = 0; j < fade; ++j) {
      double w = (j + 0.5) / fade;  // 0 → 1 over the fade; equal power for unlike signals
      double from_end = std::cos(w * kPi / 2.0);
      double from_pre_roll = std::sin(w * kPi / 2.0);
      loop[length - fade + j] =
          from_end * channel[start + length - fade + j] + from_pre_roll * channel[start - fade + j];
    }
    channel = std::move(loop);
  }
}

void trim_silence(Planar& mix) {
  size_t end = mix[0].size();
  auto silent = [&](size_t i) {
    for (const auto& channel : mix) {
      if (std::fabs(channel[i]) >= kSilence) return false;
    }
    return true;
  };
  while (end > 1 && silent(end - 1)) --end;
  for (auto& channel : mix) channel.resize(end);
}

// One gain for all channels so the peak sits at the target pushed up by the drive, then the soft
// limiter with its ceiling at the target.
void finish_levels(Planar& mix, const Sound& s) {
  double peak = 0.0;
  for (const auto& channel : mix) {
    for (double x : channel) peak = std::max(peak, std::fabs(x));
  }
  if (peak <= 0.0) return;
  double ceiling = std::pow(10.0, s.peak_db / 20.0);
  double gain = ceiling * std::pow(10.0, s.drive_db / 20.0) / peak;
  for (auto& channel : mix) {
    for (double& x : channel) x = soft_limit(x * gain, ceiling);
  }
}

}  // namespace

size_t loop_frames(const Sound& sound) { return to_frames(sound.beats * sound.beat_seconds()); }

Audio render_sound(const Sound& s) {
  size_t content = to_frames(content_seconds(s)) + 1;
  size_t length = 0;
  size_t fade = 0;
  size_t frames = content;
  if (s.loop == LoopMode::Wrap) {
    length = loop_frames(s);
    frames = std::max(content, length);
  } else if (s.loop == LoopMode::Crossfade) {
    length = to_frames(s.length);
    fade = to_frames(s.crossfade);
    // The parser checked the voices last this long; the buffer is at least that long either way.
    frames = std::max(content, to_frames(crossfade_needs_seconds(s)));
  }
  Planar mix = mix_sound(s, frames);
  if (s.loop == LoopMode::Wrap) wrap_loop(mix, length);
  if (s.loop == LoopMode::Crossfade) crossfade_loop(mix, length, fade);
  finish_levels(mix, s);
  if (s.loop == LoopMode::None) trim_silence(mix);

  Audio audio;
  audio.channels = s.channels;
  audio.samples.resize(mix[0].size() * s.channels);
  for (size_t i = 0; i < mix[0].size(); ++i) {
    for (int c = 0; c < s.channels; ++c) audio.samples[i * s.channels + c] = static_cast<float>(mix[c][i]);
  }
  return audio;
}

}  // namespace tf::synth
