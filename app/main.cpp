// tinyfarm — the game's executable: reads the command line, starts the host on a backend, runs
// frames (or the automation driver) and exits with the game's exit code.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/automation_driver.h"
#include "app/game_host.h"

namespace {

bool parse_size(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = a;
  h = b;
  return true;
}

int run_automation(tf::GameHost& host) {
  tf::AutomationDriver driver(host);
  std::string line;
  while (!driver.finished() && std::getline(std::cin, line)) {
    for (const auto& reply : driver.execute(line)) std::cout << reply << '\n';
    std::cout.flush();
  }
  return host.runtime().exit_code();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Tiny Farm: a farm of little games for small children."};
  tf::HostOptions options;
  std::string size = "1280x720";
  std::string screenshot;
  uint64_t frames = 0;
  bool automate = false;
  cli.add_flag("--headless", options.headless, "Run without a window or sound device, at a fixed frame time");
  cli.add_flag("--fullscreen", options.fullscreen, "Start full screen");
  cli.add_option("--scene", options.first_scene, "Start at this scene")->capture_default_str();
  cli.add_option("--frames", frames, "Stop after this many frames");
  cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to this file");
  cli.add_option("--save-dir", options.save_dir, "Keep saves in this folder");
  cli.add_option("--assets", options.asset_dir, "Read the game's assets from this folder");
  cli.add_option("--seed", options.seed, "Seed of the random source");
  cli.add_option("--size", size, "Screen size in pixels, WxH (headless screen or first window size)")
      ->capture_default_str();
  cli.add_flag("--automate", automate, "Read driver commands on standard input, one reply line each");
  cli.add_flag("--verbose", options.verbose, "Echo the game's log lines to standard error");
  CLI11_PARSE(cli, argc, argv);

  if (!parse_size(size, options.width, options.height)) {
    std::cerr << "tinyfarm: --size wants WxH in pixels, like 1280x720 (got \"" << size << "\")\n";
    return 2;
  }
  std::string error;
  auto host = tf::GameHost::create(options, error);
  if (!host) {
    std::cerr << "tinyfarm: " << error << '\n';
    return 1;
  }
  if (automate) return run_automation(*host);
  host->run(frames);
  if (!screenshot.empty() && !host->screenshot(screenshot)) {
    std::cerr << "tinyfarm: could not write the screenshot " << screenshot << " (see the log above)\n";
    return 1;
  }
  return host->runtime().exit_code();
}
