// tinyfarm — the game's executable: reads the command line, starts the host on a backend, runs
// frames (or the automation driver) and exits with the game's exit code.
// In the browser (emscripten) there is no command line: main() opens the save folder in the
// browser's persistent storage, then the browser's animation callback runs one frame at a time, and
// the page reaches the automation driver through tinyfarm_automate() (see web/).
#include <cstdio>
#include <iostream>
#include <string>

#include "app/automation_driver.h"
#include "app/game_host.h"
#include "engine/ui/ui_layout.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <memory>

namespace {

// The save folder: IndexedDB behind it (IDBFS), mounted and loaded by web/saves-early.js before the
// game starts; the file system writes it back after every change (engine/platform/native_files.cpp).
constexpr const char* kWebSaveDir = "/save";
constexpr const char* kWebAssetDir = "/assets";  // the preloaded package (web/CMakeLists.txt)

struct WebGame {
  std::unique_ptr<tf::GameHost> host;
  std::unique_ptr<tf::AutomationDriver> driver;
  std::string reply;  // the last automation reply, valid until the next call
};
WebGame web;

void end_game() {
  emscripten_cancel_main_loop();
  const int code = web.host->runtime().exit_code();
  web.driver.reset();
  web.host.reset();  // flushes both save stores, which the file system then persists
  EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
}

// One frame per animation callback; the browser paces them (no sleeping here).
void web_frame() {
  web.host->tick();
  const double frame = static_cast<double>(web.host->runtime().frame_count());
  EM_ASM({ if (Module.onGameFrame) Module.onGameFrame($0); }, frame);
  if (web.driver->finished()) end_game();
}

}  // namespace

extern "C" {

/// Starts the game once the save folder is loaded; called by main()'s mount callback.
EMSCRIPTEN_KEEPALIVE void tinyfarm_start() {
  tf::HostOptions options;
  options.asset_dir = kWebAssetDir;
  options.save_dir = kWebSaveDir;
  std::string error;
  web.host = tf::GameHost::create(options, error);
  if (!web.host) {
    std::cerr << "tinyfarm: " << error << '\n';
    EM_ASM({ if (Module.onGameError) Module.onGameError(UTF8ToString($0)); }, error.c_str());
    return;
  }
  web.driver = std::make_unique<tf::AutomationDriver>(*web.host);
  EM_ASM({ if (typeof performance !== "undefined" && performance.mark) performance.mark("tinyfarm:game-built"); });
  emscripten_set_main_loop(web_frame, 0, false);
}

/// Runs one automation command between two frames; returns its reply lines joined by "\n".
/// The pointer is valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tinyfarm_automate(const char* line) {
  if (!web.driver) {
    web.reply = web.host ? "error the game has ended" : "error the game is not running";
    return web.reply.c_str();
  }
  web.reply.clear();
  for (const auto& reply : web.driver->execute(line)) web.reply += (web.reply.empty() ? "" : "\n") + reply;
  if (web.driver->finished()) end_game();
  return web.reply.c_str();
}

/// The browser's back gesture: the game's back key, as Escape or Android's back key on a desktop.
EMSCRIPTEN_KEEPALIVE void tinyfarm_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
  }
}

/// The page's turn picture covers the game (1) or is gone (0): the game goes to the background
/// (clock and sound stand still, a held press is let go) and comes back where it was, as when the
/// tab is hidden and shown.
EMSCRIPTEN_KEEPALIVE void tinyfarm_covered(int covered) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = covered ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
  SDL_PushEvent(&event);
}

}  // extern "C"

int main() {
  // web/saves-early.js mounted the save folder and began loading it while the wasm downloaded.
  EM_ASM({
    Module.tinyfarmSavesLoaded(function(err) {
      if (err) console.warn("tinyfarm: the saved games could not be read (" + err + "); starting afresh");
      Module._tinyfarm_start();
    });
  });
  return 0;  // the runtime stays alive: the load's callback and the frames go on
}

#else  // the desktop's command line

#include <CLI/CLI.hpp>
#include "engine/platform/files.h"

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

// A count or a seed: digits only. CLI11 would take "-1" for an unsigned number and wrap it around (a
// run of billions of frames, another seed).
const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
      if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return "";
      return "needs a whole number, 0 or more (got \"" + text + "\")";
    },
    "N");

int run_automation(tf::GameHost& host) {
  tf::AutomationDriver driver(host);
  std::string line;
  while (!driver.finished() && std::getline(std::cin, line)) {
    for (const auto& reply : driver.execute(line)) std::cout << reply << '\n';
    std::cout.flush();
  }
  return host.runtime().exit_code();
}

/// The exit status once the game has ended with `code`: the last save failing turns it into 3.
int finish(tf::GameHost& host, int code) {
  // What the layout passes did, for --verbose (bench/layout_bench.cpp measures what it costs).
  if (const auto* layout = host.runtime().service<tf::LayoutPass>()) host.runtime().log().info(layout->summary());
  const std::string error = host.shutdown();
  if (error.empty()) return code;
  std::cerr << "tinyfarm: " << error << '\n';
  return 3;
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
  cli.add_option("--frames", frames, "Stop after this many frames")->check(kWholeNumber);
  cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to this file");
  cli.add_option("--save-dir", options.save_dir, "Keep saves in this folder");
  std::string cache_dir;
  bool no_cache = false;
  cli.add_option("--cache-dir", cache_dir, "Keep the pictures' rasters in this folder (default: the user's cache folder)");
  cli.add_flag("--no-cache", no_cache, "Rasterise every picture afresh and keep nothing on disk");
  cli.add_option("--assets", options.asset_dir, "Read the game's assets from this folder");
  cli.add_option("--seed", options.seed, "Seed of the random source")->check(kWholeNumber);
  cli.add_option("--size", size, "Screen size in pixels, WxH (headless screen or first window size)")
      ->capture_default_str();
  cli.add_option("--dpi", options.dpi, "The headless screen's pixel density, dots per inch (default: unknown)")
      ->check(CLI::Range(1.0, 10000.0));
  cli.add_flag("--automate", automate, "Read driver commands on standard input, one reply line each");
  cli.add_flag("--verbose", options.verbose, "Echo the game's log lines to standard error");
  cli.add_option("--draw", options.draw,
                 "A window's drawing: auto (in software, only what changed, when there is no graphics card), "
                 "gpu or software")
      ->check(CLI::IsMember({"auto", "gpu", "software"}))
      ->capture_default_str();
  CLI11_PARSE(cli, argc, argv);

  if (!parse_size(size, options.width, options.height)) {
    std::cerr << "tinyfarm: --size wants WxH in pixels, like 1280x720 (got \"" << size << "\")\n";
    return 2;
  }
  if (!no_cache && !options.headless) options.cache_dir = cache_dir.empty() ? tf::user_cache_dir("tinyfarm") : cache_dir;
  std::string error;
  auto host = tf::GameHost::create(options, error);
  if (!host) {
    std::cerr << "tinyfarm: " << error << '\n';
    return 1;
  }
  if (automate) {
    const int code = run_automation(*host);
    return finish(*host, code);
  }
  host->run(frames);
  int code = host->runtime().exit_code();
  if (!screenshot.empty() && !host->screenshot(screenshot)) {
    std::cerr << "tinyfarm: could not write the screenshot " << screenshot << " (see the log above)\n";
    code = 1;
  }
  return finish(*host, code);
}

#endif  // __EMSCRIPTEN__
