// engine/platform/ogg_length.h — how long an Ogg Vorbis file sounds, from its first and last bytes
// only: the sample rate in the identification header (the stream's first page) and the granule
// position (samples per channel so far) of the stream's last page. No decoding, no file access, so a
// long clip can be measured without reading it whole. Anything it is not sure of gives no length,
// and the caller decodes the file instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tf {

/// What the head and tail of an Ogg Vorbis file say.
struct OggInfo {
  uint8_t channels = 0;
  uint32_t sample_rate = 0;
  uint64_t samples = 0;  // per channel: the granule position of the last page
  double seconds = 0;    // samples / sample rate
};

/// The result of measuring: the info, or a message saying why the length is unknown.
struct OggParse {
  std::optional<OggInfo> info;
  std::string error;  // "" when info is set
};

/// Measures a file `file_bytes` long from its first bytes `head` and its last bytes `tail` (the two
/// may overlap, or both be the whole file). The first page must be a complete, checksummed
/// beginning-of-stream page holding a Vorbis identification header; the file must end with a
/// complete, checksummed end-of-stream page of the same stream. A file cut short, chained or
/// multiplexed, or anything else in an Ogg container, has no known length.
OggParse parse_ogg_length(std::string_view head, std::string_view tail, uint64_t file_bytes);

}  // namespace tf
