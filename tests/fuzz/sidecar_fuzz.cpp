// Sprite sidecars: each input is the <name>.sprite.json beside a small picture, read by the
// sprite library's scan.
#include <filesystem>

#include "engine/render/sprite_library.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  static const std::string root = [] {
    std::string dir = fuzz::scratch_dir("sidecar");
    std::filesystem::create_directories(dir + "/sprites/UI");
    fuzz::write_file(dir + "/sprites/UI/dot.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
    return dir;
  }();
  fuzz::write_file(root + "/sprites/UI/dot.sprite.json", fuzz::as_text(data, size));
  AssetFiles files(root);
  SpriteLibrary library(files);
  return 0;
}
