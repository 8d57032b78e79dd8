// The sprite pictures' size table: each input is sprites/picture-sizes.txt beside two small
// pictures, read by the sprite library's scan (which also looks its entries up).
#include <filesystem>

#include "engine/render/picture_size_table.h"
#include "engine/render/sprite_library.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tf;
  static const std::string root = [] {
    std::string dir = fuzz::scratch_dir("size_table");
    std::filesystem::create_directories(dir + "/sprites/UI");
    fuzz::write_file(dir + "/sprites/UI/dot.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
    fuzz::write_file(dir + "/sprites/UI/wide.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 10"><rect width="10" height="10"/></svg>)");
    return dir;
  }();
  std::string error;
  parse_picture_size_table(fuzz::as_text(data, size), error);
  fuzz::write_file(root + "/" + std::string(PictureSizeTable::kFile), fuzz::as_text(data, size));
  AssetFiles files(root);
  SpriteLibrary library(files);
  return 0;
}
