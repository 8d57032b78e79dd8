// app/game_host.h — puts the game together: asset tree, scene library, save stores, a backend,
// the runtime with every engine module installed and the game's classes registered; and runs
// frames. The executable, the automation driver and the play-through tests all use it, so a test
// plays exactly the game that a child plays.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/host_options.h"
#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"
#include "engine/data/scene_library.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/save/save_store.h"
#include "engine/save/save_stores.h"

namespace tf {

class HeadlessPlatform;

class GameHost {
 public:
  /// Builds everything and loads the first scene. nullptr and `error` set when the game cannot
  /// start (no assets, no display, a first scene that does not load).
  static std::unique_ptr<GameHost> create(const HostOptions& options, std::string& error);
  ~GameHost();

  /// Runs one frame: time, the runtime's frame, presenting the picture.
  void frame();
  /// One turn of a window's loop: a frame, or a rest while the screen is still. After a frame
  /// that leaves the picture still with nothing due for a while (Runtime::next_change), the host
  /// rests: on the desktop it sleeps until input comes or a frame before the due time; in the
  /// browser, which calls each animation frame, it returns at once until then. Waking, it moves
  /// game time on by the time rested (Runtime::skip_time) and runs the frame, so everything due
  /// runs at its time. Headless, it is frame().
  void tick();
  /// Ticks until the runtime asks to quit or `max_frames` (0: no limit) frames have run.
  void run(uint64_t max_frames);
  /// Ends the game: both stores write what is left, then the runtime is torn down. Returns "" or
  /// a message saying which save could not be written (the caller reports it and exits with an
  /// error), also when the save folder could not be written from the start and the session changed
  /// something; a second copy of the game that keeps memory only is no error. Nothing but stores()
  /// may be used afterwards; the destructor calls it when not done.
  std::string shutdown();

  Runtime& runtime() { return *runtime_; }
  Platform& platform() { return *platform_; }
  /// The headless backend, or nullptr when a window runs.
  HeadlessPlatform* headless() { return headless_; }
  const AssetFiles& assets() const { return *assets_; }
  SaveStores& stores() { return *stores_; }
  /// The current frame's picture as a draw list (built now if the frame skipped it).
  const DrawList& draw_list();
  /// Writes a PNG of what the screen shows now.
  bool screenshot(const std::string& file);
  const HostOptions& options() const { return options_; }

  /// Where the assets are when no --assets is given: beside the executable (build tree or installed).
  static std::string find_asset_dir();

 private:
  GameHost() = default;
  bool build(const HostOptions& options, std::string& error);
  /// Opens both stores on `save_dir`, taking the folder's lock.
  void open_saves(const std::string& save_dir);

  HostOptions options_;
  std::unique_ptr<AssetFiles> assets_;
  std::unique_ptr<SceneLibrary> library_;
  NativeFileSystem files_;
  std::unique_ptr<SaveStore> game_store_;
  std::unique_ptr<SaveStore> preferences_;
  std::unique_ptr<SaveStores> stores_;
  std::unique_ptr<Platform> platform_;
  HeadlessPlatform* headless_ = nullptr;
  void begin_rest();
  bool resting();

  double last_time_ = 0;
  bool first_frame_ = true;
  // A rest (platform clock): from when, how much game time may be skipped, until when.
  double rest_from_ = 0, rest_span_ = 0, rest_until_ = 0;
  bool rest_ = false;
  std::string shutdown_error_;
  bool second_copy_ = false;  // another copy of the game holds the save folder
  // Declared last: destroyed first, while everything its components use still exists.
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tf
