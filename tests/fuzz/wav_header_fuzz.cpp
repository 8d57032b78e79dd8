// WAVE headers: each input is read as the bytes of a sound file.
#include "engine/platform/wav_header.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tf::parse_wav_header(tf::fuzz::as_text(data, size));
  return 0;
}
