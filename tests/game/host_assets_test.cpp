// The real game on an asset tree whose folders are links into the built one (as a packager or a
// developer sharing one art folder lays it out): it starts, and every scene loads with its art.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/automation_driver.h"
#include "app/game_host.h"

namespace tf {
namespace {
namespace fs = std::filesystem;

class LinkedAssetTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("tinyfarm-linked-assets-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "assets");
    for (const auto& entry : fs::directory_iterator(TINYFARM_TEST_ASSET_DIR))
      fs::create_directory_symlink(fs::absolute(entry.path()), base_ / "assets" / entry.path().filename());
  }
  void TearDown() override {
    driver_.reset();
    host_.reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  std::string start() {
    HostOptions o;
    o.headless = true;
    o.asset_dir = (base_ / "assets").string();
    o.save_dir = (base_ / "saves").string();
    std::string error;
    host_ = GameHost::create(o, error);
    if (host_) driver_ = std::make_unique<AutomationDriver>(*host_);
    return error;
  }
  std::string run(const std::string& command) { return driver_->execute(command).front(); }

  fs::path base_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<AutomationDriver> driver_;
};

TEST_F(LinkedAssetTreeTest, TheGameStartsAndEverySceneLoadsWithItsArt) {
  ASSERT_EQ(start(), "");
  EXPECT_EQ(run("frames 2"), "ok");
  EXPECT_EQ(run("scene"), "ok Title");
  // A picture found through the linked sprites folder.
  const std::string background = run("find Background");
  EXPECT_EQ(background.rfind("ok ", 0), 0u) << background;
  EXPECT_EQ(background.find(" sprite=-"), std::string::npos) << background;
  for (const auto& entry : fs::directory_iterator(base_ / "assets" / "scenes")) {
    const std::string name = entry.path().stem().string();
    EXPECT_EQ(run("load " + name), "ok") << name;
  }
}

}  // namespace
}  // namespace tf
