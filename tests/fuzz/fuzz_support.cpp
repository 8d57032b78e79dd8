#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace tf::fuzz {
namespace {

std::vector<fs::path>& scratch_dirs() {
  static std::vector<fs::path> dirs;
  return dirs;
}

void remove_scratch_dirs() {
  std::error_code ec;
  for (const auto& d : scratch_dirs()) fs::remove_all(d, ec);
}

}  // namespace

std::string scratch_dir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("tinyfarm-fuzz-" + name + "-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  if (scratch_dirs().empty()) std::atexit(remove_scratch_dirs);
  scratch_dirs().push_back(dir);
  return dir.string();
}

void write_file(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

World& World::get() {
  static World world;
  return world;
}

World::World() {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  assets_ = scratch_dir("assets");
  // Links, not copies: the sounds alone are megabytes. Symbolic ones, as a hard link changes the
  // status time of the build's own files, and the sprites' size table then vouches for none.
  std::error_code ec;
  fs::copy(TINYFARM_FUZZ_ASSET_DIR, assets_, fs::copy_options::recursive | fs::copy_options::create_symlinks, ec);
  if (ec) {
    fs::remove_all(assets_);
    fs::create_directories(assets_);
    fs::copy(TINYFARM_FUZZ_ASSET_DIR, assets_, fs::copy_options::recursive);
  }
  fs::create_directories(fs::path(assets_) / "templates" / "Fuzz");
  HostOptions o;
  o.headless = true;
  o.asset_dir = assets_;
  o.save_dir = scratch_dir("saves");
  o.first_scene = "Title";
  std::string error;
  host_ = GameHost::create(o, error);
  if (!host_) {
    std::fprintf(stderr, "fuzz: the game does not start: %s\n", error.c_str());
    std::abort();
  }
  // Every bad input logs a line or two; echoing them would be most of what the fuzzer does. A
  // level above every real one echoes nothing (the lines are still kept).
  rt().log().set_echo_level(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
}

}  // namespace tf::fuzz
