/*
 * Turns float audio into 16-bit PCM WAV bytes and back. Writing builds the whole file image in
 * memory with the little-endian put helpers, then saves it in one go. Reading loads the whole file
 * and walks its chunks with the matching get helpers, which do no bounds checks, so the reader
 * checks sizes before calling them. The helpers assemble values byte by byte, so the result does
 * not depend on the host's byte order.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace tf::synth {
namespace {

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

void put_tag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
  // The top byte is widened to unsigned first, since shifting 0x80 or more left by 24 would not
  // fit a signed int.
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}

uint16_t get16(const std::vector<uint8_t>& in, size_t at) {
  return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

bool tag_is(const std::vector<uint8_t>& in, size_t at, const char* tag) {
  return std::equal(tag, tag + 4, in.begin() + static_cast<std::ptrdiff_t>(at));
}

std::vector<uint8_t> encode(const Audio& audio) {
  const uint32_t data_bytes = static_cast<uint32_t>(audio.samples.size() * 2);
  const uint16_t block = static_cast<uint16_t>(audio.channels * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + data_bytes);
  put_tag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8.
  put32(out, 36 + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, static_cast<uint16_t>(audio.channels));
  put32(out, kSampleRate);
  put32(out, kSampleRate * block);
  put16(out, block);
  put16(out, 16);
  put_tag(out, "data");
  put32(out, data_bytes);
  for (float x : audio.samples) {
    // Halves round away from zero: 0.5 gives 16383.5, stored as 16384, which reads back as exactly
    // 0.5. Full scale 1.0 is stored as 32767 and reads back just under 1.
    long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

}  // namespace

std::string write_wav(const std::string& path, const Audio& audio) {
  std::vector<uint8_t> bytes = encode(audio);
  std::string temp = path + ".part";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) return path + ": cannot open for writing";
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings buffered write errors to light before the rename can replace an existing
    // file.
    if (!file.flush()) {
      std::remove(temp.c_str());
      return path + ": write failed";
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return path + ": cannot move the finished file into place";
  }
  return {};
}

// `error` is set only on failure. The first usable data chunk ends the walk.
std::optional<WavFile> read_wav(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::vector<uint8_t> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < 12 || !tag_is(in, 0, "RIFF") || !tag_is(in, 8, "WAVE")) {
    error = path + ": not a RIFF/WAVE file";
    return std::nullopt;
  }
  WavFile wav;
  for (size_t at = 12; at + 8 <= in.size();) {
    uint32_t size = get32(in, at + 4);
    size_t body = at + 8;
    // A chunk that claims more bytes than remain ends the search, so a truncated data chunk yields
    // an error, not partial audio.
    if (body + size > in.size()) break;
    if (tag_is(in, at, "fmt ") && size >= 16) {
      wav.channels = get16(in, body + 2);
      wav.sample_rate = static_cast<int>(get32(in, body + 4));
      wav.bits = get16(in, body + 14);
    } else if (tag_is(in, at, "data") && wav.bits == 16 && wav.channels > 0) {
      wav.audio.channels = wav.channels;
      wav.audio.samples.resize(size / 2);
      for (size_t i = 0; i < size / 2; ++i) {
        wav.audio.samples[i] = static_cast<int16_t>(get16(in, body + 2 * i)) / 32768.0f;
      }
      return wav;
    }
    // Chunks are padded to even length: a 5-byte body at 20 puts the next header at 26.
    at = body + size + (size & 1);
  }
  error = path + ": no 16-bit PCM data chunk";
  return std::nullopt;
}

}  // namespace tf::synth
