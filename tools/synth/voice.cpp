#include "voice.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace tf::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A wobble's sine at time t, faded in over its delay after waiting for it.
double wobble_at(const Wobble& w, double t) {
  if (w.rate <= 0.0 || w.depth <= 0.0 || t < w.delay) return 0.0;
  double fade = w.delay > 0.0 ? std::min((t - w.delay) / w.delay, 1.0) : 1.0;
  return fade * w.depth * std::sin(2.0 * kPi * w.rate * (t - w.delay));
}

// The playing frequency at time t: the sweep, then the vibrato on top.
double frequency_at(const Voice& v, double base, double t) {
  double f = base;
  if (v.sweep.ratio != 1.0) {
    double u = v.sweep.time > 0.0 ? std::min(t / v.sweep.time, 1.0) : 1.0;
    f *= std::pow(v.sweep.ratio, u);
  }
  double semitones = wobble_at(v.vibrato, t);
  if (semitones != 0.0) f *= std::pow(2.0, semitones / 12.0);
  return f;
}

// Sum of the partials of a periodic wave; partials above the Nyquist limit are left out.
double tone_value(const Voice& v, double phase, double freq) {
  const double step = freq / kSampleRate;
  double sum = 0.0;
  for (const Partial& p : v.partials) {
    if (freq * p.ratio >= 0.45 * kSampleRate) continue;
    sum += p.amplitude * wave_value(v.wave, phase * p.ratio, step * p.ratio, v.hardness);
  }
  return sum;
}

class FilterSweep {
 public:
  FilterSweep(const Filter& f, double held) : filter_(f), held_(held), svf_(f.type) {
    svf_.set(f.cutoff, f.q);
  }
  double process(double in, double t) {
    if (filter_.type == FilterType::None) return in;
    if (filter_.cutoff_end) {
      double u = held_ > 0.0 ? std::min(t / held_, 1.0) : 1.0;
      svf_.set(filter_.cutoff * std::pow(*filter_.cutoff_end / filter_.cutoff, u), filter_.q);
    }
    return svf_.process(in);
  }

 private:
  const Filter& filter_;
  double held_;
  StateVariableFilter svf_;
};

}  // namespace

double voice_length(const Voice& voice, double held) { return envelope_end(voice.envelope, held); }

std::vector<double> render_voice(const Voice& voice, double freq, double held, uint32_t seed) {
  auto frames = static_cast<size_t>(std::ceil(voice_length(voice, held) * kSampleRate)) + 1;
  std::vector<double> out(frames, 0.0);
  Noise noise(seed);
  FilterSweep filter(voice.filter, held);
  const double detune = std::pow(2.0, voice.detune_cents / 1200.0);
  double phase = 0.0;
  double detuned_phase = 0.25;  // a quarter cycle apart, so the pair does not start doubled
  for (size_t n = 0; n < frames; ++n) {
    double t = static_cast<double>(n) / kSampleRate;
    double value;
    if (voice.wave == Wave::Noise) {
      value = noise.next();
    } else {
      double f = frequency_at(voice, freq, t);
      value = tone_value(voice, phase, f);
      phase += f / kSampleRate;
      if (voice.detune_cents != 0.0) {
        value = 0.5 * (value + tone_value(voice, detuned_phase, f * detune));
        detuned_phase += f * detune / kSampleRate;
      }
    }
    value = filter.process(value, t);
    double level = envelope_level(voice.envelope, t, held);
    level *= 1.0 - 0.5 * voice.tremolo.depth + 0.5 * wobble_at(voice.tremolo, t);
    out[n] = voice.gain * level * value;
  }
  return out;
}

}  // namespace tf::synth
