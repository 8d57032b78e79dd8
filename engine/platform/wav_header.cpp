#include "engine/platform/wav_header.h"

namespace tf {
namespace {

uint16_t read_u16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t read_u32(std::string_view b, size_t at) {
  return static_cast<uint32_t>(read_u16(b, at)) | static_cast<uint32_t>(read_u16(b, at + 2)) << 16;
}

WavParse fail(std::string message) { return WavParse{std::nullopt, std::move(message)}; }

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr size_t kRiffHeader = 12;  // "RIFF", size, "WAVE"
constexpr size_t kChunkHeader = 8;  // id, size
constexpr size_t kFmtMin = 16;

}  // namespace

namespace {

// Walks the chunks of a file `file_bytes` long whose first bytes are `bytes`; with `head_only`,
// stops at the data chunk (the samples need not be in `bytes`).
WavParse parse(std::string_view bytes, uint64_t file_bytes, bool head_only) {
  if (bytes.size() < kRiffHeader || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return fail("not a WAVE file");
  WavInfo info;
  bool have_fmt = false;
  bool have_data = false;
  size_t at = kRiffHeader;
  // The RIFF size field is not trusted: writers get it wrong; the chunks and the bytes decide.
  while (at + kChunkHeader <= bytes.size()) {
    std::string_view id = bytes.substr(at, 4);
    uint32_t size = read_u32(bytes, at + 4);
    size_t body = at + kChunkHeader;
    if (size > file_bytes - body) {
      return fail(std::string(id == "data" ? "data" : "a") + " chunk runs past the end of the file (truncated)");
    }
    if (id != "data" && size > bytes.size() - body) {
      return fail("the " + std::string(id) + " chunk ends past the first " + std::to_string(bytes.size()) +
                  " bytes read");
    }
    if (id == "fmt ") {
      if (size < kFmtMin) return fail("fmt chunk too short");
      info.format = read_u16(bytes, body);
      info.channels = read_u16(bytes, body + 2);
      info.sample_rate = read_u32(bytes, body + 4);
      info.bits_per_sample = read_u16(bytes, body + 14);
      have_fmt = true;
    } else if (id == "data") {
      info.data_bytes = size;
      have_data = true;
      if (head_only) break;
    }
    // Chunks are word aligned: an odd-sized chunk is followed by one pad byte.
    at = body + size + (size & 1u);
  }
  if (!have_fmt) return fail("no fmt chunk");
  if (info.format != kPcm && info.format != kFloat && info.format != kExtensible)
    return fail("unsupported sample format " + std::to_string(info.format));
  if (info.channels == 0) return fail("zero channels");
  if (info.sample_rate == 0) return fail("zero sample rate");
  if (info.bits_per_sample == 0 || info.bits_per_sample % 8 != 0)
    return fail("unsupported sample size of " + std::to_string(info.bits_per_sample) + " bits");
  if (!have_data) return fail("no data chunk");
  double frame_bytes = static_cast<double>(info.channels) * (info.bits_per_sample / 8);
  info.seconds = info.data_bytes / (frame_bytes * info.sample_rate);
  return WavParse{info, ""};
}

}  // namespace

WavParse parse_wav_header(std::string_view bytes) { return parse(bytes, bytes.size(), false); }

WavParse parse_wav_head(std::string_view head, uint64_t file_bytes) {
  if (file_bytes < head.size()) return fail("the file is shorter than the bytes read from it");
  return parse(head, file_bytes, true);
}

}  // namespace tf
