// A fresh game on the headless backend for each test: the real scenes and assets, a save folder
// of its own, and the automation driver to play it as a child would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/game_host.h"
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
    o.asset_dir = TINYFARM_TEST_ASSET_DIR;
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
  }

 private:
  std::string save_dir_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<AutomationDriver> driver_;
};

}  // namespace tf::test
