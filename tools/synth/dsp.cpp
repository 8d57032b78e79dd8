#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace tf::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinAttack = 0.001;
// Steepness of the decay and release curves: e^-kCurve of the way is left when the curve is
// pulled down to land on its target.
constexpr double kCurve = 5.0;

// An exponential fall from 1 at u = 0 to exactly 0 at u = 1.
double falling_curve(double u) {
  if (u >= 1.0) return 0.0;
  const double floor = std::exp(-kCurve);
  return (std::exp(-kCurve * u) - floor) / (1.0 - floor);
}

// The polynomial correction that rounds off a jump of a saw within a sample of it.
double blep(double phase, double step) {
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The level a held note has reached at time t, before any release.
double held_level(const Envelope& env, double t) {
  double attack = std::max(env.attack, kMinAttack);
  if (t < attack) return t / attack;
  t -= attack;
  if (env.decay <= 0.0 || t >= env.decay) return env.sustain;
  return env.sustain + (1.0 - env.sustain) * falling_curve(t / env.decay);
}

}  // namespace

double wave_value(Wave wave, double phase, double step, double hardness) {
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * p);
    case Wave::Triangle:  // rising through zero at phase 0, like the sine
      if (p < 0.25) return 4.0 * p;
      return p < 0.75 ? 2.0 - 4.0 * p : 4.0 * p - 4.0;
    case Wave::Square: {
      double h = std::max(hardness, 0.1);
      return std::tanh(h * std::sin(2.0 * kPi * p)) / std::tanh(h);
    }
    case Wave::Saw: {  // half a cycle on, so it too starts at zero and jumps at phase 0.5
      double q = p + 0.5 - std::floor(p + 0.5);
      return 2.0 * q - 1.0 - blep(q, std::clamp(step, 1e-9, 0.5));
    }
    case Wave::Noise:
      return 0.0;  // noise has no phase; the voice draws it from a Noise source
  }
  return 0.0;
}

double Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_ / 2147483647.5 - 1.0;
}

double envelope_level(const Envelope& env, double t, double held) {
  if (t < 0.0) return 0.0;
  if (t < held) return held_level(env, t);
  if (env.release <= 0.0) return 0.0;
  return held_level(env, held) * falling_curve((t - held) / env.release);
}

double envelope_end(const Envelope& env, double held) {
  double attack = std::max(env.attack, kMinAttack);
  // A note whose level has fallen to nothing while still held is silent from then on.
  if (env.sustain <= 0.0 && held >= attack + env.decay) return attack + env.decay;
  return held + std::max(env.release, 0.0);
}

void StateVariableFilter::set(double cutoff, double q) {
  double fc = std::clamp(cutoff, 10.0, 0.45 * kSampleRate);
  double g = std::tan(kPi * fc / kSampleRate);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

double StateVariableFilter::process(double in) {
  double v3 = in - ic2_;
  double v1 = a1_ * ic1_ + a2_ * v3;
  double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  switch (type_) {
    case FilterType::Lowpass:
      return v2;
    case FilterType::Highpass:
      return in - k_ * v1 - v2;
    case FilterType::Bandpass:
      return v1;
    case FilterType::None:
      return in;
  }
  return in;
}

void apply_echo(const Echo& echo, std::vector<double>& buffer) {
  auto delay = static_cast<size_t>(std::lround(echo.delay * kSampleRate));
  if (delay == 0 || echo.mix <= 0.0) return;
  // wet[n] = dry[n - d] + feedback · wet[n - d], kept apart from the dry signal.
  std::vector<double> wet(buffer.size(), 0.0);
  for (size_t n = delay; n < buffer.size(); ++n) {
    wet[n] = buffer[n - delay] + echo.feedback * wet[n - delay];
  }
  for (size_t n = 0; n < buffer.size(); ++n) buffer[n] += echo.mix * wet[n];
}

double echo_tail_seconds(const Echo& echo) {
  if (echo.delay <= 0.0 || echo.mix <= 0.0) return 0.0;
  if (echo.feedback <= 0.0) return echo.delay;
  double repeats = std::log(0.001) / std::log(echo.feedback);
  return echo.delay * (std::ceil(repeats) + 1.0);
}

double soft_limit(double x, double ceiling) {
  const double knee = 0.85 * ceiling;
  double magnitude = std::fabs(x);
  if (magnitude <= knee) return x;
  double bent = knee + (ceiling - knee) * std::tanh((magnitude - knee) / (ceiling - knee));
  return x < 0.0 ? -bent : bent;
}

}  // namespace tf::synth
