// The length of an Ogg Vorbis file from its first and last pages: files built page by page, whole,
// cut short, ending in another stream or in bytes that only look like a page, and other streams.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ogg_length.h"

namespace tf {
namespace {

std::string le32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string le64(uint64_t v) { return le32(static_cast<uint32_t>(v)) + le32(static_cast<uint32_t>(v >> 32)); }

// The page checksum bit by bit (polynomial 0x04C11DB7, not reflected, from 0).
uint32_t crc(const std::string& bytes) {
  uint32_t r = 0;
  for (char c : bytes) {
    r ^= static_cast<uint32_t>(static_cast<uint8_t>(c)) << 24;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
  }
  return r;
}

constexpr uint8_t kFirst = 0x02;
constexpr uint8_t kLast = 0x04;
constexpr uint32_t kSerial = 0x1234abcd;

/// A page holding whole `packets`, with its checksum.
std::string page(uint8_t flags, uint64_t granule, uint32_t sequence, const std::vector<std::string>& packets,
                 uint32_t serial = kSerial) {
  std::string lacing, body;
  for (const std::string& p : packets) {
    lacing.append(p.size() / 255, '\xff');
    lacing += static_cast<char>(p.size() % 255);
    body += p;
  }
  std::string out = "OggS" + std::string(1, '\0') + static_cast<char>(flags) + le64(granule) + le32(serial) +
                    le32(sequence) + le32(0) + static_cast<char>(lacing.size()) + lacing + body;
  const std::string sum = le32(crc(out));
  out.replace(22, 4, sum);
  return out;
}

std::string id_header(uint8_t channels, uint32_t rate, const std::string& magic = "\x01vorbis") {
  return magic + le32(0) + static_cast<char>(channels) + le32(rate) + le32(0) + le32(64000) + le32(0) + "\xb8\x01";
}

std::string audio(size_t n, char fill = 'a') { return std::string(n, fill); }

// The head of a stream: its identification page and a page of the other headers.
std::string stream_head(uint8_t channels = 2, uint32_t rate = 22050) {
  return page(kFirst, 0, 0, {id_header(channels, rate)}) + page(0, 0, 1, {"\x03vorbis comments", "\x05vorbis setup"});
}

struct Case {
  const char* name;
  std::string file;
  size_t tail_bytes;  // the last bytes handed over as the tail (all when larger than the file)
  std::optional<double> seconds;
  const char* error;
};

void check(const Case& c) {
  SCOPED_TRACE(c.name);
  const std::string head = c.file.substr(0, 4096);
  const std::string tail = c.file.substr(c.file.size() > c.tail_bytes ? c.file.size() - c.tail_bytes : 0);
  OggParse p = parse_ogg_length(head, tail, c.file.size());
  if (c.seconds) {
    ASSERT_TRUE(p.info) << p.error;
    EXPECT_NEAR(p.info->seconds, *c.seconds, 1e-9);
  } else {
    EXPECT_FALSE(p.info) << "measured " << p.info->seconds << " s";
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
  }
}

TEST(OggLength, FromTheRateOfTheFirstPageAndThePositionOfTheLast) {
  const std::string body = stream_head() + page(0, 44100, 2, {audio(3000), audio(3000)}) +
                           page(0, 88200, 3, {audio(4000)});
  const std::string whole = body + page(kLast, 150000, 4, {audio(900)});
  // Bytes in the last page's audio that read as a page header ending at the file's end, with a
  // checksum that is not its own: the position in them is not the file's.
  std::string lookalike = "OggS" + std::string(1, '\0') + static_cast<char>(kLast) + le64(999999999) + le32(kSerial) +
                          le32(9) + le32(0x12345678) + std::string(1, '\x01') + std::string(1, '\x00');
  const std::string tricked = body + page(kLast, 150000, 4, {audio(100) + lookalike});
  // A page longer than a whole segment table's worth of short packets (lacing values of 255).
  const std::string long_page = stream_head(1, 48000) + page(kLast, 48000 * 30, 2, {audio(255 * 40), audio(10)});
  const std::vector<Case> cases = {
      {"the whole file", whole, 1 << 16, 150000 / 22050.0, ""},
      {"its last bytes, cut within a page", whole, 2500, 150000 / 22050.0, ""},
      {"a lookalike page in the audio", tricked, 1 << 16, 150000 / 22050.0, ""},
      {"a long last page, mono at 48 kHz", long_page, 1 << 16, 30.0, ""},
      {"cut within the last page", whole.substr(0, whole.size() - 300), 1 << 16, std::nullopt, "truncated"},
      {"cut at a page's end, no last page", body, 1 << 16, std::nullopt, "truncated"},
      {"the last page not within the tail", whole, 600, std::nullopt, "truncated"},
      {"a second stream chained on", whole + page(kFirst, 0, 0, {id_header(2, 22050)}, 77) + page(kLast, 5000, 1, {audio(50)}, 77),
       1 << 16, std::nullopt, "another stream"},
      {"another codec in Ogg", page(kFirst, 0, 0, {"OpusHead" + audio(11, '\1')}) + page(kLast, 48000, 1, {audio(40)}),
       1 << 16, std::nullopt, "not a Vorbis stream"},
      {"a zero rate", page(kFirst, 0, 0, {id_header(2, 0)}) + page(kLast, 48000, 1, {audio(40)}), 1 << 16, std::nullopt,
       "zero"},
      {"a damaged first page", whole.substr(0, 30) + "x" + whole.substr(31), 1 << 16, std::nullopt, "damaged"},
      {"the first page not the stream's first", page(0, 0, 0, {id_header(2, 22050)}) + page(kLast, 9, 1, {audio(9)}),
       1 << 16, std::nullopt, "does not begin"},
      {"a WAVE file", "RIFF" + le32(36) + "WAVEfmt " + audio(40), 1 << 16, std::nullopt, "not an Ogg file"},
      {"garbage after the pattern", "OggS" + audio(200, '\x7f'), 1 << 16, std::nullopt, "first page"},
      {"empty", "", 1 << 16, std::nullopt, "not an Ogg file"},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
}  // namespace tf
