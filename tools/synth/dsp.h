// tools/synth/dsp.h — the small signal blocks sounds are made of: oscillator shapes, a noise source,
// the envelope curve, a resonant filter, an echo and the soft limiter. All work on doubles in -1..1
// at kSampleRate; none allocates per sample. Nothing here knows about recipes' text or files.
#pragma once

#include <cstdint>
#include <vector>

#include "recipe.h"

namespace tf::synth {

/// One value of a periodic wave at `phase` (in cycles; only the fraction matters). Every wave is
/// at zero and rising at phase 0, so a note starts without a step.
/// `step` is the phase advance per sample, used to round off the saw's jump so it does not alias.
/// `hardness` shapes the square: tanh(hardness·sin) scaled back to ±1, so its edges stay soft.
double wave_value(Wave wave, double phase, double step, double hardness);

/// A small deterministic white-noise source (xorshift): the same seed gives the same sound on
/// every build, so generated files do not change unless their recipe does.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  /// The next value, uniform in -1..1.
  double next();

 private:
  uint32_t state_;
};

/// The envelope level (0..1) at `t` seconds after the note started, for a note held `held` seconds.
/// Decay and release follow a quick exponential curve that lands exactly on its target, so a note
/// ends at zero and never clicks. Attacks shorter than a millisecond are stretched to one.
double envelope_level(const Envelope& env, double t, double held);

/// Seconds from the note's start until the envelope is silent for good.
double envelope_end(const Envelope& env, double held);

/// A two-pole state-variable filter (trapezoidal form: stable while its cutoff moves).
class StateVariableFilter {
 public:
  explicit StateVariableFilter(FilterType type) : type_(type) {}
  /// Sets cutoff (Hz, kept below the Nyquist limit) and resonance q (0.707 is flat).
  void set(double cutoff, double q);
  /// Filters one sample.
  double process(double in);

 private:
  FilterType type_;
  double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1.414;
  double ic1_ = 0, ic2_ = 0;
};

/// Adds a feedback echo to `buffer` in place (one channel). The buffer must already have room for
/// the tail (see echo_tail_seconds).
void apply_echo(const Echo& echo, std::vector<double>& buffer);

/// Seconds an echo keeps ringing after its input stops (until it is 60 dB down).
double echo_tail_seconds(const Echo& echo);

/// The soft limiter's curve: unchanged below 85% of `ceiling`, then bending smoothly towards
/// `ceiling`, which it never reaches. Memoryless, so a looping signal stays seamless through it.
double soft_limit(double x, double ceiling);

}  // namespace tf::synth
