// A fresh game on the headless backend for each test: the real scenes and assets, a save folder
// of its own, and the automation driver to play it as a child would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "engine/core/math.h"
#include "game/games/game_table.h"

namespace tf::test {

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
