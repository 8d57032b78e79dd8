#include "engine/platform/ogg_length.h"

#include <array>

namespace tf {
namespace {

constexpr size_t kPageHeader = 27;  // capture pattern to segment count
constexpr uint8_t kContinued = 0x01;
constexpr uint8_t kFirstPage = 0x02;
constexpr uint8_t kLastPage = 0x04;
constexpr size_t kIdHeader = 30;  // packet type, "vorbis", version, channels, rate, bitrates, sizes, framing

OggParse fail(std::string message) { return OggParse{std::nullopt, std::move(message)}; }

uint32_t read_u32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}

uint64_t read_u64(std::string_view b, size_t at) {
  return static_cast<uint64_t>(read_u32(b, at)) | static_cast<uint64_t>(read_u32(b, at + 4)) << 32;
}

// The page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting from 0, taken over
// the page with its own checksum field as zeros.
const std::array<uint32_t, 256>& crc_table() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

uint32_t page_crc(std::string_view page) {
  const auto& table = crc_table();
  uint32_t crc = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    uint8_t byte = (i >= 22 && i < 26) ? 0 : static_cast<uint8_t>(page[i]);
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFFu];
  }
  return crc;
}

// A whole page starting at `at`.
struct Page {
  uint8_t flags = 0;
  uint64_t granule = 0;
  uint32_t serial = 0;
  size_t body = 0;  // offset of the body in the bytes
  size_t end = 0;   // one past the page
  size_t first_packet = 0;  // bytes of the first packet if it ends on this page, else 0
};

// The page at `at` when one lies wholly within `bytes` with a right checksum. The checksum is what
// tells a page from "OggS" that happens to occur in compressed audio.
std::optional<Page> page_at(std::string_view bytes, size_t at) {
  if (at + kPageHeader > bytes.size() || bytes.substr(at, 4) != "OggS" || bytes[at + 4] != 0) return std::nullopt;
  const size_t segments = static_cast<uint8_t>(bytes[at + 26]);
  if (at + kPageHeader + segments > bytes.size()) return std::nullopt;
  Page page;
  page.flags = static_cast<uint8_t>(bytes[at + 5]);
  page.granule = read_u64(bytes, at + 6);
  page.serial = read_u32(bytes, at + 14);
  page.body = at + kPageHeader + segments;
  size_t body_bytes = 0;
  bool first_ended = false;
  for (size_t s = 0; s < segments; ++s) {
    const uint8_t lacing = static_cast<uint8_t>(bytes[at + kPageHeader + s]);
    body_bytes += lacing;
    if (!first_ended && lacing < 255) {
      page.first_packet = body_bytes;
      first_ended = true;
    }
  }
  if (body_bytes > bytes.size() - page.body) return std::nullopt;
  page.end = page.body + body_bytes;
  if (page_crc(bytes.substr(at, page.end - at)) != read_u32(bytes, at + 22)) return std::nullopt;
  return page;
}

}  // namespace

OggParse parse_ogg_length(std::string_view head, std::string_view tail, uint64_t file_bytes) {
  if (head.size() < 4 || head.substr(0, 4) != "OggS") return fail("not an Ogg file");
  if (head.size() > file_bytes || tail.size() > file_bytes) return fail("the file is shorter than the bytes read from it");
  std::optional<Page> first = page_at(head, 0);
  if (!first) return fail("the first page is cut short or damaged");
  if ((first->flags & (kFirstPage | kContinued)) != kFirstPage) return fail("the first page does not begin a stream");
  const std::string_view id = head.substr(first->body, first->first_packet);
  if (id.size() < kIdHeader || id[0] != 1 || id.substr(1, 6) != "vorbis") return fail("not a Vorbis stream");
  if (read_u32(id, 7) != 0) return fail("unknown Vorbis version");
  OggInfo info;
  info.channels = static_cast<uint8_t>(id[11]);
  info.sample_rate = read_u32(id, 12);
  if (info.channels == 0 || info.sample_rate == 0) return fail("zero channels or sample rate");

  // The last page is the one that ends where the file ends; search back from the end for it.
  for (size_t at = tail.size() >= kPageHeader ? tail.size() - kPageHeader + 1 : 0; at-- > 0;) {
    if (tail[at] != 'O') continue;
    std::optional<Page> last = page_at(tail, at);
    if (!last || last->end != tail.size()) continue;
    if (!(last->flags & kLastPage)) return fail("the file ends before its stream does (truncated)");
    if (last->serial != first->serial) return fail("the last page belongs to another stream (chained or multiplexed)");
    if (last->granule == ~uint64_t{0}) return fail("the last page has no position");
    info.samples = last->granule;
    info.seconds = static_cast<double>(info.samples) / info.sample_rate;
    return OggParse{info, ""};
  }
  return fail("no whole page ends the file (truncated)");
}

}  // namespace tf
