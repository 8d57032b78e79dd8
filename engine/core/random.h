// engine/core/random.h — the one seedable random source of a runtime.
// Its own generator and mapping (not <random>'s distributions), so a seed gives the same numbers on
// every standard library and platform.
#pragma once

#include <cstdint>

namespace tf {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { reseed(seed); }
  void reseed(uint64_t seed);

  /// An integer in [a, b); when b <= a, returns a.
  int range(int a, int b);
  /// A float in [a, b], both ends included.
  float range(float a, float b);
  /// The raw next 64 bits.
  uint64_t next();
  /// How many times the generator has moved on: a frame that drew a number is not a still one.
  uint64_t draws() const { return draws_; }

 private:
  uint64_t s_[4];
  uint64_t draws_ = 0;
};

}  // namespace tf
