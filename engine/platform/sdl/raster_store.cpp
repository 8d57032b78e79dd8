/*
 * Keeps rasterised pictures on disk between runs, one file per key of picture path, content hash
 * and asked size. Each file holds a header, the path and the packed pixel rows. load() and save()
 * find it through file_for(), which hashes the header with its result fields zeroed. load() hands
 * back a surface only when every header field, the path, the length and the pixel sum agree, and
 * deletes a file that fails these checks. save() writes under a temporary name and renames; its
 * first success also runs prune(), and its first failure turns saving off for this store.
 */
#include "engine/platform/sdl/internal/raster_store.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tf::sdl {

namespace fs = std::filesystem;

namespace {

// Eight characters with no terminating zero, so sizeof kMagic is the exact count that header()
// writes and load() compares.
constexpr char kMagic[8] = {'T', 'F', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr const char* kSuffix = ".raster";
// In order: magic, format, rasteriser, content, asked width and height, real width and height,
// pixel sum, path length: 52 bytes. It must change together with header() and the offsets in
// load().
constexpr size_t kFixedHeader = 8 + 4 + 4 + 8 + 4 + 4 + 4 + 4 + 8 + 4;
constexpr size_t kMaxPath = 4096;

// The rasteriser's version: another SDL_image may draw the same file differently.
constexpr uint32_t kRasteriser = SDL_IMAGE_MAJOR_VERSION * 10000u + SDL_IMAGE_MINOR_VERSION * 100u + SDL_IMAGE_PATCHLEVEL;

// Lowest byte first whatever the machine: 0x01020304 is stored as 04 03 02 01.
void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put_u64(std::string& out, uint64_t v) {
  put_u32(out, static_cast<uint32_t>(v));
  put_u32(out, static_cast<uint32_t>(v >> 32));
}
uint32_t get_u32(const unsigned char* p) {
  // Each byte is widened before its shift; as a plain int, a high byte of 0x80 or more shifted by
  // 24 would run into the sign bit.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint64_t get_u64(const unsigned char* p) { return uint64_t{get_u32(p)} | uint64_t{get_u32(p + 4)} << 32; }

// A checksum of the pixels, a word at a time (a raster of a full window is several megabytes):
// any one changed bit changes it.
uint64_t pixel_sum(const void* pixels, size_t bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  const auto* p = static_cast<const unsigned char*>(pixels);
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t w;
    // Copied rather than read through a cast pointer, which would need p + i to be aligned for a
    // 64-bit word.
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9e3779b97f4a7c15ull;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h ^ (h >> 31);
}

std::string header(const RasterKey& key, uint32_t width, uint32_t height, uint64_t sum) {
  std::string out(kMagic, sizeof kMagic);
  put_u32(out, RasterStore::kFormat);
  put_u32(out, kRasteriser);
  put_u64(out, key.content);
  put_u32(out, static_cast<uint32_t>(key.width));
  put_u32(out, static_cast<uint32_t>(key.height));
  put_u32(out, width);
  put_u32(out, height);
  put_u64(out, sum);
  put_u32(out, static_cast<uint32_t>(key.picture.size()));
  out += key.picture;
  return out;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

}  // namespace

// Goes byte by byte as unsigned char, so bytes above 127 are not sign-extended. File names are
// built from the result: a change here leaves files already saved unfound.
uint64_t content_hash(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// Touches no disk; the folder is created by the first save().
RasterStore::RasterStore(std::string folder, std::function<void(const std::string&)> warn)
    : folder_(std::move(folder)), warn_(std::move(warn)) {}

std::string RasterStore::file_for(const RasterKey& key) const {
  // Real size and pixel sum are zero because a caller looking for a file doesn't know them yet.
  // Two keys whose hashes collide share a name; load() tells them apart by the stored fields and
  // path.
  std::string id = header(key, 0, 0, 0);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(content_hash(id)));
  return folder_ + "/" + name + kSuffix;
}

SurfacePtr RasterStore::load(const RasterKey& key) {
  const std::string file = file_for(key);
  FilePtr in(std::fopen(file.c_str(), "rb"));
  if (!in) return nullptr;
  // Whatever is wrong with the file, it goes: the picture is rasterised again and saved anew.
  auto reject = [&]() -> SurfacePtr {
    // Closed before the removal, since some systems refuse to delete an open file.
    in.reset();
    std::error_code ec;
    fs::remove(file, ec);
    return nullptr;
  };
  unsigned char fixed[kFixedHeader];
  if (std::fread(fixed, 1, sizeof fixed, in.get()) != sizeof fixed || std::memcmp(fixed, kMagic, sizeof kMagic) != 0)
    return reject();
  const unsigned char* p = fixed + sizeof kMagic;
  const uint32_t format = get_u32(p), rasteriser = get_u32(p + 4);
  const uint64_t content = get_u64(p + 8);
  const uint32_t asked_w = get_u32(p + 16), asked_h = get_u32(p + 20), width = get_u32(p + 24),
                 height = get_u32(p + 28);
  const uint64_t sum = get_u64(p + 32);
  const uint32_t path_size = get_u32(p + 40);
  // The asked size must match the key, while the real size only has to lie in 1..kMaxSide. These
  // limits are checked before anything is allocated from numbers in the file.
  if (format != kFormat || rasteriser != kRasteriser || content != key.content ||
      asked_w != static_cast<uint32_t>(key.width) || asked_h != static_cast<uint32_t>(key.height) || width == 0 ||
      height == 0 || width > kMaxSide || height > kMaxSide || path_size != key.picture.size() || path_size > kMaxPath)
    return reject();
  std::string path(path_size, '\0');
  if (std::fread(path.data(), 1, path.size(), in.get()) != path.size() || path != key.picture) return reject();
  SurfacePtr raster(
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888));
  // No surface is no fault of the file, so it stays for a later try.
  if (!raster) return nullptr;
  const size_t row = size_t{width} * 4;
  auto* pixels = static_cast<unsigned char*>(raster->pixels);
  for (uint32_t y = 0; y < height; ++y)
    if (std::fread(pixels + y * static_cast<size_t>(raster->pitch), 1, row, in.get()) != row) return reject();
  // Nothing may follow the pixels, and they must be the ones written.
  if (std::fgetc(in.get()) != EOF) return reject();
  uint64_t got = 0xcbf29ce484222325ull;
  if (raster->pitch == static_cast<int>(row)) {
    got = pixel_sum(pixels, row * height);
  } else {
    // The sum covers rows without padding, as save() wrote them: with 12-byte rows and a pitch of
    // 16, the last 4 bytes of each row are left out.
    std::vector<unsigned char> packed(row * height);
    for (uint32_t y = 0; y < height; ++y) std::memcpy(packed.data() + y * row, pixels + y * size_t(raster->pitch), row);
    got = pixel_sum(packed.data(), packed.size());
  }
  if (got != sum) return reject();
  in.reset();
  // Read now: the least recently read files are the first to go when the folder is pruned.
  std::error_code ec;
  fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
  ++loads_;
  return raster;
}

void RasterStore::save(const RasterKey& key, SDL_Surface* raster) {
  // The same limits as in load(), so no file is written that would be rejected for its size when
  // read.
  if (unwritable_ || !raster || raster->w <= 0 || raster->h <= 0 || raster->w > kMaxSide || raster->h > kMaxSide ||
      key.picture.size() > kMaxPath)
    return;
  SurfacePtr argb(SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return;
  const size_t row = size_t(argb->w) * 4;
  std::string pixels(row * size_t(argb->h), '\0');
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(pixels.data() + y * row, static_cast<const char*>(argb->pixels) + y * size_t(argb->pitch), row);
  const std::string head =
      header(key, uint32_t(argb->w), uint32_t(argb->h), pixel_sum(pixels.data(), pixels.size()));

  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string file = file_for(key);
  // Process id and counter keep two writers off the same temporary file. The name no longer ends
  // in kSuffix, so prune() passes over it.
  const std::string temp = file + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(temp_counter_++);
  FilePtr out(std::fopen(temp.c_str(), "wb"));
  bool written = out && std::fwrite(head.data(), 1, head.size(), out.get()) == head.size() &&
                 std::fwrite(pixels.data(), 1, pixels.size(), out.get()) == pixels.size() &&
                 std::fflush(out.get()) == 0;
  // Closed by hand because fclose can still report a failed write, which FileCloser would drop.
  if (out && std::fclose(out.release()) != 0) written = false;
  if (!written || std::rename(temp.c_str(), file.c_str()) != 0) {
    // Taken before fs::remove, which may overwrite errno.
    const std::string why = std::strerror(errno);
    fs::remove(temp, ec);
    unwritable_ = true;
    if (warn_) warn_("raster cache " + folder_ + ": cannot be written (" + why + "); pictures are rasterised at every start");
    return;
  }
  ++saves_;
  if (!pruned_) {
    pruned_ = true;
    prune();
  }
}

void RasterStore::prune() {
  struct Kept {
    fs::path path;
    fs::file_time_type read;
    uint64_t bytes;
  };
  std::vector<Kept> kept;
  uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != kSuffix) continue;
    // Separate from ec, so a file that vanishes during the scan is skipped without ending the
    // loop.
    std::error_code e;
    uint64_t bytes = it->file_size(e);
    if (e) continue;
    fs::file_time_type read = it->last_write_time(e);
    if (e) continue;
    kept.push_back({it->path(), read, bytes});
    total += bytes;
  }
  if (total <= kMaxBytes) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.read < b.read; });
  for (const Kept& k : kept) {
    // Goes down to three quarters of the limit, not just below it, to leave room for new files: a
    // limit of 400 would be pruned to 300 or less. A file that can't be removed still counts, so
    // the next oldest goes instead.
    if (total <= kMaxBytes / 4 * 3) break;
    if (fs::remove(k.path, ec)) total -= k.bytes;
  }
}

}  // namespace tf::sdl
