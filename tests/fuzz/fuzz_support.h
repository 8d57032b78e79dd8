// What the fuzz targets share: the libFuzzer entry point, and a game on the headless backend
// whose asset tree is a private copy of the shipped one, so a target may write the file it is
// fed into it (a scene, a template, a controller) and load it through the game's own loaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace tf::fuzz {

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A folder of its own under the temporary folder, made empty; removed at exit.
std::string scratch_dir(const std::string& name);

/// Writes `bytes` to `path` (its folder must exist).
void write_file(const std::string& path, std::string_view bytes);

/// The game, started once at the title on a private copy of the asset tree, its log kept quiet.
class World {
 public:
  static World& get();
  GameHost& host() { return *host_; }
  Runtime& rt() { return host_->runtime(); }
  /// The root of the private asset tree.
  const std::string& assets() const { return assets_; }

 private:
  World();
  std::string assets_;
  std::unique_ptr<GameHost> host_;
};

}  // namespace tf::fuzz
