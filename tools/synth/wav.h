// tools/synth/wav.h — 16-bit PCM WAV files: writing finished audio, and reading it back (for
// checks and tests). Only the plain RIFF/WAVE layout with one "fmt " and one "data" chunk.
#pragma once

#include <optional>
#include <string>

#include "render.h"

namespace tf::synth {

/// Writes `audio` as 16-bit PCM at kSampleRate to `path`, through a temporary file beside it that
/// is renamed into place, so a failed run never leaves a half-written file. Values are rounded
/// and held within -32767..32767. Returns an empty string, or a message naming the path.
std::string write_wav(const std::string& path, const Audio& audio);

/// A 16-bit PCM file as read back: samples scaled to -1..1 (full scale 32768).
struct WavFile {
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  Audio audio;
};

/// Reads a 16-bit PCM WAV file; nullopt (and a message in `error`) when it is missing or not one.
std::optional<WavFile> read_wav(const std::string& path, std::string& error);

}  // namespace tf::synth
