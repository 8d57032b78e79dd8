// engine/platform/wav_header.h — reads the header of a RIFF/WAVE file: its sample format and how long
// it sounds. Works on the file's bytes only (no file access, no decoding of samples), so it serves
// any device that needs a clip's length without mixing it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

/// What the header of a WAVE file says.
struct WavInfo {
  uint16_t format = 0;       // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 0;
  uint32_t sample_rate = 0;  // frames per second
  uint16_t bits_per_sample = 0;
  uint32_t data_bytes = 0;   // size of the sample data
  /// Length in seconds: data bytes / (channels × bytes per sample × sample rate).
  double seconds = 0;
};

/// The result of reading a header: the info, or a message saying what is wrong with the bytes.
struct WavParse {
  std::optional<WavInfo> info;
  std::string error;  // "" when info is set
};

/// Reads the RIFF chunks of `bytes` (fmt and data, skipping any other chunk, with the pad byte of
/// odd-sized chunks). Fails for anything that is not a complete PCM or float WAVE file: wrong
/// magic, a missing or short fmt chunk, an unsupported format, zero channels, rate or sample size,
/// no data chunk, or a data chunk that runs past the end of the bytes.
WavParse parse_wav_header(std::string_view bytes);

/// The same from the first bytes of a file `file_bytes` long (the header and the start of the
/// samples: a few kilobytes are plenty): the chunks up to the data chunk must lie within `head`,
/// the data chunk within the file. For a long clip (music) that is streamed, not read whole.
WavParse parse_wav_head(std::string_view head, uint64_t file_bytes);

}  // namespace tf
