// app/host_options.h — how the game is started: the command line's choices, as plain data.
#pragma once

#include <cstdint>
#include <string>

namespace tf {

struct HostOptions {
  bool headless = false;
  bool fullscreen = false;
  int width = 1280;   // pixels (headless screen, or the desktop window's first size)
  int height = 720;
  float frame_time = 1.0f / 60.0f;  // seconds per frame for the headless backend
  float dpi = 0;  // the headless screen's pixel density, dots per inch; 0: unknown (as a window's may be)
  uint64_t seed = 0;
  std::string first_scene = "Title";
  std::string asset_dir;  // "" = found beside the executable
  std::string save_dir;   // "" = the user's data folder
  std::string cache_dir;  // where a window keeps its pictures' rasters between starts; "" = nowhere
  bool verbose = false;
  std::string draw = "auto";  // a window's drawing: "auto", "gpu" or "software" (SdlOptions::Draw)
};

}  // namespace tf
