// Ogg Vorbis lengths: each input is read as the bytes of a sound file, measured from its first and
// last 64 KiB as the sound device measures a long tune.
#include <algorithm>

#include "engine/platform/ogg_length.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kEnd = 64 * 1024;
  const std::string_view file = tf::fuzz::as_text(data, size);
  const size_t ends = std::min(size, kEnd);
  tf::parse_ogg_length(file.substr(0, ends), file.substr(size - ends), size);
  return 0;
}
