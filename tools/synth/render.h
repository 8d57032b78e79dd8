// tools/synth/render.h — turns a checked Sound recipe into finished samples: voices placed in time
// and panned, track echoes, the loop seam, then one gain and the soft limiter to the recipe's peak.
#pragma once

#include <cstddef>
#include <vector>

#include "recipe.h"

namespace tf::synth {

/// Finished audio: interleaved frames, values in -1..1, at kSampleRate.
struct Audio {
  int channels = 1;
  std::vector<float> samples;

  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  /// Sample of `channel` in `frame`.
  float at(size_t frame, int channel) const { return samples[frame * channels + channel]; }
  /// Length in seconds.
  double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

/// Renders `sound`. One-shots end once their last voice is silent. Wrap loops are exactly
/// sound.beats beats long; Crossfade loops exactly sound.length seconds; both join seamlessly when
/// played again from the start. The peak lands just under sound.peak_db dBFS.
/// The same recipe always renders the same samples.
Audio render_sound(const Sound& sound);

/// Seconds from the start of `sound` until its last voice and echo are silent, before any loop
/// folding or trimming.
double content_seconds(const Sound& sound);

/// Seconds of rendered sound a Crossfade loop of `sound` needs: the crossfade before its start,
/// the search for a quiet first sample, and the loop itself.
double crossfade_needs_seconds(const Sound& sound);

/// Frames of a Wrap loop: beats at the sound's tempo, rounded to the nearest frame.
size_t loop_frames(const Sound& sound);

}  // namespace tf::synth
