// tools/synth/voice.h — one note of one timbre, rendered on its own (mono, at kSampleRate).
// The renderer places these in time and in the stereo field (render.h).
#pragma once

#include <cstdint>
#include <vector>

#include "recipe.h"

namespace tf::synth {

/// Seconds from a note's start until it is silent, for a note of `voice` held `held` seconds.
double voice_length(const Voice& voice, double held);

/// The samples of one note: `freq` Hz (ignored by noise), held `held` seconds, then released.
/// `seed` picks the noise, so the same arguments always give the same samples. The result starts
/// at the note's onset and is voice_length() long; the caller owns it.
std::vector<double> render_voice(const Voice& voice, double freq, double held, uint32_t seed);

}  // namespace tf::synth
