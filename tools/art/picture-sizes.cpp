// tinyfarm-picture-sizes ASSET_DIR — writes the size table of the asset tree's sprite pictures
// (tools/art/picture_size_writer.h), so that a start reads one file instead of opening every picture.
#include <cstdio>
#include <string>

#include "picture_size_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tinyfarm-picture-sizes ASSET_DIR\n");
    return 2;
  }
  std::string error;
  auto written = tf::art::write_picture_size_table(tf::AssetFiles(argv[1]), error);
  if (!written) {
    std::fprintf(stderr, "tinyfarm-picture-sizes: %s\n", error.c_str());
    return 1;
  }
  std::printf("tinyfarm-picture-sizes: %zu pictures in %s/sprites", written->entries, argv[1]);
  if (written->unmeasured) std::printf(" (%zu could not be measured)", written->unmeasured);
  std::printf("\n");
  return 0;
}
