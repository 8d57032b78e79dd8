// A fresh game on the headless backend for each test: the real scenes and assets, a save folder
// of its own, and the automation driver to play it as a child would; with the steps many tests
// share, so each is written once: a game opened through its chooser, frames run until something
// holds, numbers and screen points read from the driver's answers, the clips and tunes started.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/game_host.h"
#include "engine/audio/audio_system.h"
#include "engine/core/math.h"
#include "engine/platform/headless/headless_platform.h"
#include "game/games/game_table.h"

namespace tf::test {

/// Another game on the real assets and the headless backend, at `first_scene` on the save folder
/// `save_dir`: a second copy of the app, or one in a child process. Null, with `error`, when it
/// cannot start.
inline std::unique_ptr<GameHost> headless_game(const std::string& first_scene, const std::string& save_dir,
                                               std::string& error) {
  HostOptions o;
  o.headless = true;
  o.first_scene = first_scene;
  o.asset_dir = TINYFARM_TEST_ASSET_DIR;
  o.save_dir = save_dir;
  return GameHost::create(o, error);
}

class GameTest : public ::testing::Test {
 protected:
  /// Starts the game at `scene` on a `width` x `height` screen. Call again to "restart the app"
  /// on the same save folder.
  void start(const std::string& scene = "Title", int width = 1280, int height = 720, uint64_t seed = 1) {
    driver_.reset();
    host_.reset();
    HostOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.seed = seed;
    o.first_scene = scene;
    o.asset_dir = asset_dir_.empty() ? TINYFARM_TEST_ASSET_DIR : asset_dir_;
    o.save_dir = save_dir();
    std::string error;
    host_ = GameHost::create(o, error);
    ASSERT_TRUE(host_) << error;
    driver_ = std::make_unique<AutomationDriver>(*host_);
  }

  /// Closes the game (its saves are written) and forgets its save folder, so that the next start()
  /// is a first start on a new device.
  void stop_and_forget_saves() {
    driver_.reset();
    host_.reset();
    std::error_code ec;
    if (!save_dir_.empty()) std::filesystem::remove_all(save_dir_, ec);
  }

  /// From the next start() on, the game's assets with the scene and template files changed by
  /// `edit` (called on each, parsed; true when it changed it); everything else is the real files.
  /// Returns how many files were changed.
  int edit_scene_data(const std::function<bool(nlohmann::ordered_json&)>& edit) {
    namespace fs = std::filesystem;
    const fs::path real = TINYFARM_TEST_ASSET_DIR;
    const fs::path root = fs::path(save_dir()).string() + "-assets";
    fs::remove_all(root);
    fs::create_directories(root);
    asset_dir_ = root.string();
    int changed = 0;
    for (const auto& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      if (name != "scenes" && name != "templates") {
        fs::create_directory_symlink(fs::absolute(entry.path()), root / name);
        continue;
      }
      for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
        const fs::path to = root / fs::relative(file.path(), real);
        if (file.is_directory()) {
          fs::create_directories(to);
          continue;
        }
        fs::create_directories(to.parent_path());
        nlohmann::ordered_json data;
        if (file.path().extension() == ".json") {
          std::ifstream in(file.path());
          data = nlohmann::ordered_json::parse(in, nullptr, false, true);
        }
        if (data.is_object() && edit(data)) {
          std::ofstream(to) << data.dump(1);
          ++changed;
        } else {
          fs::create_symlink(fs::absolute(file.path()), to);
        }
      }
    }
    return changed;
  }
  /// Every reply line of one driver command.
  std::vector<std::string> replies(const std::string& command) { return driver_->execute(command); }
  /// Runs one driver command and returns its first reply line.
  std::string run(const std::string& command) { return driver_->execute(command).front(); }
  /// Runs a command that must succeed; fails the test otherwise.
  void ok(const std::string& command) {
    std::string reply = run(command);
    EXPECT_EQ(reply.rfind("ok", 0), 0u) << command << " -> " << reply;
  }
  /// The words of a reply after its "ok" ("ok Tile1 Tile2" → Tile1, Tile2), as `list` answers.
  static std::vector<std::string> words(const std::string& reply) {
    std::istringstream in(reply);
    std::vector<std::string> out;
    std::string w;
    in >> w;  // "ok"
    while (in >> w) out.push_back(w);
    return out;
  }
  /// The main menu and every game's scenes (its chooser first), from the table of games: the
  /// scenes a child reaches from the menu.
  static std::vector<std::string> menu_and_game_scenes() {
    std::vector<std::string> out = {"MainScene"};
    for (const GameRow& game : game_table()) {
      if (game.chooser_scene) out.push_back(game.chooser_scene);
      out.push_back(game.game_scene);
    }
    return out;
  }
  /// The value of `key=` in a reply line like "ok name=a sprite=b".
  static std::string field(const std::string& reply, const std::string& key) {
    auto at = reply.find(" " + key + "=");
    if (at == std::string::npos) return "";
    auto start = at + key.size() + 2;
    return reply.substr(start, reply.find(' ', start) - start);
  }

  /// "X Y": the screen pixel (bottom-left origin) at the centre of an active object, as `find`
  /// gives it, ready for `down` and `move`; "" when there is none.
  std::string screen_of(const std::string& name) {
    std::string at = field(run("find " + name), "screen");
    auto comma = at.find(',');
    return comma == std::string::npos ? "" : at.substr(0, comma) + " " + at.substr(comma + 1);
  }

  /// A finger's slide through `waypoints` (screen pixels, bottom-left origin) in straight
  /// stretches at `speed` pixels a second, its position sampled 120 times a second as a touch
  /// screen reports it, played at `fps` frames a second: each frame's poll takes the samples of
  /// its span together (`steps`). `fps` 0 puts the whole slide, lift included, into one poll.
  /// Runs a few frames more, so everything queued is handled; the frame rate stays set.
  void slide(const std::vector<Vec2>& waypoints, int fps, float speed = 1500) {
    struct Sample {
      double t;
      Vec2 at;
    };
    std::vector<Sample> samples{{0, waypoints.front()}};
    for (size_t i = 1; i < waypoints.size(); ++i) {
      const Vec2 a = waypoints[i - 1], b = waypoints[i];
      const float length = std::hypot(b.x - a.x, b.y - a.y);
      const int n = std::max(1, static_cast<int>(std::ceil(length / speed * 120)));
      for (int k = 1; k <= n; ++k)
        samples.push_back({samples.back().t + 1.0 / 120, {a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n}});
    }
    if (fps > 0) ok("fps " + std::to_string(fps));
    std::string batch;
    long long span = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      const long long frame = fps > 0 ? static_cast<long long>(samples[i].t * fps) : 0;
      if (!batch.empty() && frame != span) {
        ok("steps" + batch);
        batch.clear();
      }
      span = frame;
      batch += (i == 0 ? " down " : " move ") + std::to_string(samples[i].at.x) + " " + std::to_string(samples[i].at.y);
    }
    ok("steps" + batch + " up");
    ok("frames 3");
  }

  /// Starts the app at the main menu and opens the game of `menu_button` ("PairGameBtn") at
  /// `difficulty` through its chooser, as a child does, two frames after each step.
  void open_from_menu(const std::string& menu_button, int difficulty, int width = 1280, int height = 720,
                      uint64_t seed = 1) {
    ASSERT_NO_FATAL_FAILURE(start("MainScene", width, height, seed));
    ok("frames 2");
    ASSERT_NO_FATAL_FAILURE(enter_chooser(menu_button));
    choose_difficulty(difficulty);
  }
  /// On the main menu: taps the game's button, runs `settle` (a driver command) and checks that
  /// the game's difficulty chooser is shown.
  void enter_chooser(const std::string& menu_button, const std::string& settle = "frames 2") {
    const GameRow* game = game_with_menu_button(menu_button);
    ASSERT_TRUE(game && game->chooser_scene) << menu_button << " opens no difficulty chooser";
    ok("tap " + menu_button);
    ok(settle);
    ASSERT_EQ(run("scene"), "ok " + std::string(game->chooser_scene)) << "after tap " << menu_button;
  }
  /// On a difficulty chooser: taps the button of `difficulty`, runs `settle` ("frames 0" runs
  /// none) and checks that the chooser's game is shown.
  void choose_difficulty(int difficulty, const std::string& settle = "frames 2") {
    const std::string chooser = rt().scene_name();
    const GameRow* game = game_with_chooser(chooser);
    ASSERT_TRUE(game) << chooser << " is not a difficulty chooser";
    const std::string button = "Diff" + std::to_string(difficulty) + "Btn";
    ok("tap " + button);
    ok(settle);
    ASSERT_EQ(run("scene"), "ok " + std::string(game->game_scene)) << "after tap " << button << " on " << chooser;
  }

  /// Whether an active object of this name is in the scene (as the driver's `find` sees it).
  bool shown(const std::string& name) { return rt().find(name) != nullptr; }
  /// Game time in seconds.
  double now() { return rt().time(); }
  /// Runs frames until `done` holds, for at most `seconds` of play (counted in frames as the
  /// driver's `wait` counts them); the failure says how long it waited, the caller's line what for.
  ::testing::AssertionResult until(const std::function<bool()>& done, double seconds = 20) {
    float frame = host_->headless() ? host_->headless()->frame_time() : host_->options().frame_time;
    frame = std::min(frame, rt().max_frame_time());
    const long long budget = static_cast<long long>(std::ceil(seconds / frame - 1e-9));
    for (long long i = 0; i < budget && !done(); ++i) host_->frame();
    if (done()) return ::testing::AssertionSuccess();
    std::ostringstream limit;
    limit << seconds;
    return ::testing::AssertionFailure() << "not so within " << limit.str() << " s of play";
  }
  /// The game time of the frame in which `done` first held, for a timetable; fails the test
  /// naming `what` it waited for when it never held within `seconds`.
  double time_when(const std::string& what, const std::function<bool()>& done, double seconds = 20) {
    EXPECT_TRUE(until(done, seconds)) << "waited for " << what;
    return now();
  }

  /// The number a driver command answers: a value ("ok 0.5") or a label's text ("ok \"6\""). When
  /// the answer holds no number, the test fails naming the command, and the result is NaN.
  double number(const std::string& command) {
    const std::string reply = run(command);
    std::string text = reply.rfind("ok ", 0) == 0 ? reply.substr(3) : "";
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    char* end = nullptr;
    const double value = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) {
      ADD_FAILURE() << command << " -> " << reply << ": not a number";
      return std::nan("");
    }
    return value;
  }
  /// The screen pixel (bottom-left origin) at the centre of an active object, as `find` gives it;
  /// the test fails, and the point is (0, 0), when there is none.
  Vec2 screen_point(const std::string& name) {
    const std::string at = field(run("find " + name), "screen");
    const auto comma = at.find(',');
    if (comma == std::string::npos) {
      ADD_FAILURE() << "no screen point for " << name;
      return {0, 0};
    }
    return {std::stof(at.substr(0, comma)), std::stof(at.substr(comma + 1))};
  }

  /// How many times `clip` ("sounds/click") was started.
  size_t plays(const std::string& clip) { return rt().service<AudioSystem>()->plays_of(clip); }
  /// The last tune the sound manager started ("sounds/music_main"), or "" before any.
  std::string last_tune() {
    std::string last;
    for (const auto& p : rt().service<AudioSystem>()->recent_plays())
      if (p.clip.find("music") != std::string::npos) last = p.clip;
    return last;
  }

  Runtime& rt() { return host_->runtime(); }
  GameHost& host() { return *host_; }

  std::string save_dir() {
    if (save_dir_.empty()) {
      static int counter = 0;
      save_dir_ = (std::filesystem::temp_directory_path() /
                   ("tinyfarm-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                      .string();
      std::filesystem::remove_all(save_dir_);
    }
    return save_dir_;
  }

  void TearDown() override {
    driver_.reset();
    host_.reset();
    std::error_code ec;
    if (!save_dir_.empty()) std::filesystem::remove_all(save_dir_, ec);
    if (!asset_dir_.empty()) std::filesystem::remove_all(asset_dir_, ec);
  }

 private:
  std::string save_dir_;
  std::string asset_dir_;  // empty: the real assets
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<AutomationDriver> driver_;
};

}  // namespace tf::test
