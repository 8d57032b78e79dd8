// Picture-size sniffing: each input is measured as an SVG document and as a PNG header.
#include "engine/render/picture_size.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  tf::svg_size(tf::fuzz::as_text(data, size), error);
  tf::png_size(tf::fuzz::as_text(data, size), error);
  return 0;
}
