#include "app/game_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/setup/engine_setup.h"
#include "game/game_module.h"

namespace tf {
namespace fs = std::filesystem;

std::string GameHost::find_asset_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  fs::path bin = exe.parent_path();
  // The build tree keeps bin/ beside assets/; an installed game keeps them under share/tinyfarm.
  for (const fs::path& candidate : {bin.parent_path() / "assets", bin.parent_path() / "share" / "tinyfarm" / "assets"})
    if (fs::is_directory(candidate / "scenes", ec)) return candidate.string();
  return (bin.parent_path() / "assets").string();
}

std::unique_ptr<GameHost> GameHost::create(const HostOptions& options, std::string& error) {
  std::unique_ptr<GameHost> host(new GameHost());
  if (!host->build(options, error)) return nullptr;
  return host;
}

GameHost::~GameHost() {
  if (runtime_) shutdown();
}

std::string GameHost::shutdown() {
  if (!runtime_) return shutdown_error_;
  // Whatever was not saved yet gets its chance while the runtime (whose log the stores write to)
  // still exists; then the runtime goes. A second copy's progress is meant to stay in memory; any
  // other store that could not write has lost this session's changes.
  runtime_->make_current();
  for (SaveStore* store : {game_store_.get(), preferences_.get()}) {
    if (store->flush() || second_copy_) continue;
    const std::string why = store->keeps_memory_only() ? store->memory_only_reason() : files_.last_error();
    shutdown_error_ += (shutdown_error_.empty() ? "" : "; ") + std::string("could not save ") + store->path() +
                       " (" + why + "): the progress of this session is lost";
  }
  runtime_.reset();
  return shutdown_error_;
}

namespace {
// The preferences that remember how the window draws on this machine (SdlOptions::remembered).
constexpr const char* kDrawingMachine = "drawing.machine";
constexpr const char* kDrawingInSoftware = "drawing.software";
}  // namespace

void GameHost::open_saves(const std::string& save_dir) {
  Log& log = runtime_->log();
  // One copy of the game per save folder writes: a second copy plays with what was saved, keeps
  // its own progress in memory only, and says so (merging two children's stars is not guessed at).
  // A folder that cannot be written is said at once, not at the first save: the game plays with
  // what was saved, and its end reports what could not be kept.
  std::string unwritable;
  if (!files_.create_directories(save_dir)) {
    unwritable = files_.last_error();
  } else {
    switch (files_.lock_folder(save_dir)) {
      case FileSystem::FolderLock::Held: break;
      case FileSystem::FolderLock::HeldElsewhere:
        second_copy_ = true;
        log.warning("save folder " + save_dir + " is in use by another copy of the game (" + files_.last_error() +
                    "): this copy plays, but saves nothing");
        break;
      case FileSystem::FolderLock::Unwritable: unwritable = files_.last_error(); break;
    }
  }
  if (!unwritable.empty())
    log.warning("save folder " + save_dir + " cannot be written (" + unwritable +
                "): the game plays, but nothing of this session is saved");
  game_store_ = std::make_unique<SaveStore>(files_, log, save_dir, "save.json");
  preferences_ = std::make_unique<SaveStore>(files_, log, save_dir, "preferences.json");
  for (SaveStore* store : {game_store_.get(), preferences_.get()}) {
    if (second_copy_) store->keep_in_memory_only("another copy of the game saves here");
    if (!unwritable.empty()) store->keep_in_memory_only("the save folder cannot be written: " + unwritable);
  }
}

bool GameHost::build(const HostOptions& options, std::string& error) {
  options_ = options;
  std::string asset_dir = options.asset_dir.empty() ? find_asset_dir() : options.asset_dir;
  std::error_code ec;
  if (!fs::is_directory(fs::path(asset_dir) / "scenes", ec)) {
    error = "no game assets in " + asset_dir + " (build the game first, or pass --assets DIR)";
    return false;
  }
  assets_ = std::make_unique<AssetFiles>(asset_dir);
  library_ = std::make_unique<SceneLibrary>(*assets_);
  runtime_ = std::make_unique<Runtime>(options.seed);
  Runtime& rt = *runtime_;
  rt.log().set_echo_level(options.verbose ? LogLevel::Debug : LogLevel::Warning);

  std::string save_dir = options.save_dir.empty() ? user_data_dir("tinyfarm") : options.save_dir;
  open_saves(save_dir);
  stores_ = std::make_unique<SaveStores>(SaveStores{*game_store_, *preferences_});

  if (options.headless) {
    auto hp = std::make_unique<HeadlessPlatform>(*assets_, rt.log(), options.width, options.height, options.frame_time);
    headless_ = hp.get();
    if (options.dpi > 0) hp->set_pixels_per_mm(options.dpi / 25.4f);
    platform_ = std::move(hp);
  } else {
    SdlOptions sdl;
    sdl.title = "Tiny Farm";
    sdl.width = options.width;
    sdl.height = options.height;
    sdl.fullscreen = options.fullscreen;
    sdl.raster_cache = options.cache_dir.empty() ? std::string() : options.cache_dir + "/rasters";
    sdl.draw = options.draw == "software" ? SdlOptions::Draw::Software
               : options.draw == "gpu"    ? SdlOptions::Draw::Gpu
                                          : SdlOptions::Draw::Auto;
    // How this machine draws, once found, is kept with the preferences: later starts skip the try.
    sdl.remembered = [this](const std::string& key) -> std::optional<bool> {
      if (preferences_->get_string(kDrawingMachine) != key) return std::nullopt;
      return preferences_->get_bool(kDrawingInSoftware);
    };
    sdl.remember = [this](const std::string& key, bool software) {
      preferences_->set_string(kDrawingMachine, key);
      preferences_->set_bool(kDrawingInSoftware, software);
      preferences_->commit();
    };
    platform_ = create_sdl_platform(sdl, *assets_, rt.log(), error);
    if (!platform_) return false;
  }

  register_engine_classes();
  register_game_classes();
  rt.set_scene_source(library_.get());
  EngineSystems engine = install_engine(rt, *platform_, *assets_, *stores_);
  // The headless backend draws only when a picture is asked for.
  engine.render.set_build_every_frame(!options.headless);

  if (auto err = rt.load_scene_now(options.first_scene)) {
    error = "cannot start at scene " + options.first_scene + ": " + *err;
    return false;
  }
  return true;
}

namespace {
// One line for the start-up benchmark: the wall-clock moment of the first presented frame (so a
// script can subtract the moment it started the process) and the memory then in use.
void log_first_frame(Log& log) {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  double unix_seconds = std::chrono::duration<double>(since_epoch).count();
  std::string rss = "?";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) rss = line.substr(6);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", unix_seconds);
  log.info(std::string("first frame presented at ") + buf + " resident" + rss);
}
}  // namespace

void GameHost::frame() {
  Runtime& rt = *runtime_;
  float dt = options_.frame_time;
  if (headless_) {
    headless_->tick();
    dt = headless_->frame_time();
  } else {
    double now = platform_->now();
    dt = first_frame_ ? options_.frame_time : static_cast<float>(now - last_time_);
    last_time_ = now;
  }
  first_frame_ = false;
  rt.run_frame(dt);
  if (!headless_) {
    platform_->present(rt.service<RenderSystem>()->last_draw_list());
    if (rt.frame_count() == 1) log_first_frame(rt.log());
    platform_->wait_for_next_frame();
  }
}

void GameHost::tick() {
  if (rest_ && resting()) return;
  frame();
  if (!headless_) begin_rest();
}

void GameHost::begin_rest() {
  const double due = runtime_->next_change();
  const double frame_seconds = options_.frame_time;
  if (due < 2 * frame_seconds) return;
  rest_ = true;
  rest_from_ = platform_->now();
  // Waking a frame early: the frame that runs then is the one that reaches the due time.
  rest_span_ = due - frame_seconds;
  rest_until_ = rest_from_ + rest_span_;
}

bool GameHost::resting() {
  double now = platform_->now();
  if (now < rest_until_ && !platform_->input_waiting()) {
    platform_->wait_for_input(rest_until_ - now);
    now = platform_->now();
    if (now < rest_until_ && !platform_->input_waiting()) return true;
  }
  rest_ = false;
  const double skipped = std::min(now - rest_from_, rest_span_);
  runtime_->skip_time(skipped);
  last_time_ += skipped;  // the next frame's time is the real time since the rest ended
  return false;
}

void GameHost::run(uint64_t max_frames) {
  const uint64_t start = runtime_->frame_count();
  while ((max_frames == 0 || runtime_->frame_count() - start < max_frames) && !runtime_->quit_requested()) tick();
}

const DrawList& GameHost::draw_list() {
  RenderSystem* render = runtime_->service<RenderSystem>();
  if (render->last_built_frame() != runtime_->frame_count() || runtime_->frame_count() == 0)
    return render->build_draw_list(*runtime_);
  return render->last_draw_list();
}

bool GameHost::screenshot(const std::string& file) {
  runtime_->make_current();
  return platform_->screenshot(draw_list(), file);
}

}  // namespace tf
