// The real game on an asset tree whose folders are links into the built one (as a packager or a
// developer sharing one art folder lays it out): it starts, and every scene loads with its art.
// On a damaged tree (files emptied, garbled, replaced by FIFOs or by pictures far too large) it
// starts too, plays, and the log names each damaged file and what stands in for it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// A copy of the built tree made of links, one per file, so that a test can damage any file of it.
class DamagedAssetTreeTest : public LinkedAssetTreeTest {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("tinyfarm-damaged-assets-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    const fs::path built = fs::absolute(TINYFARM_TEST_ASSET_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(built)) {
      const fs::path copy = base_ / "assets" / fs::relative(entry.path(), built);
      if (entry.is_directory()) fs::create_directories(copy);
      else fs::create_symlink(entry.path(), copy);
    }
  }
  // Replaces the file at `relative` (its link) with what `lay` puts at that path.
  void damage(const std::string& relative, void (*lay)(const fs::path&)) {
    const fs::path at = base_ / "assets" / relative;
    fs::remove(at);
    lay(at);
  }
  std::vector<std::string> log_lines() {
    std::vector<std::string> lines;
    for (const auto& line : driver_->execute("log")) lines.push_back(line);
    return lines;
  }
  bool logged(const std::string& text) {
    for (const auto& line : log_lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

void empty_file(const fs::path& at) { std::ofstream(at, std::ios::binary); }
void garbage(const fs::path& at) { std::ofstream(at, std::ios::binary) << std::string("\0\x13garbage\xff", 10); }
void fifo(const fs::path& at) { ::mkfifo(at.c_str(), 0644); }
// A picture whose header gives 20000 × 20000 pixels.
void huge_png(const fs::path& at) {
  std::ofstream out(fs::path(at).replace_extension(".png"), std::ios::binary);
  out << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0\0\0\0\0", 33);
}

TEST_F(DamagedAssetTreeTest, TheGameStartsAndPlaysWithEachDamagedFileLoggedAndReplaced) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    void (*lay)(const fs::path&);
    std::string logged;  // a part of the line that names the file and what stands in
  };
  std::vector<std::string> sounds;
  for (const auto& entry : fs::directory_iterator(base_ / "assets" / "sounds"))
    sounds.push_back("sounds/" + entry.path().filename().string());
  const std::string system_font = "; using /usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf";
  const Case cases[] = {
      {"every sound a FIFO", sounds, fifo, "sound sounds/"},
      {"the label font empty", {"fonts/Quicksand-Regular.ttf"}, empty_file,
       "font fonts/Quicksand-Regular.ttf in the assets is empty" + system_font},
      {"the label font garbage", {"fonts/Quicksand-Regular.ttf"}, garbage,
       "font fonts/Quicksand-Regular.ttf in the assets cannot be opened"},
      {"the label font a FIFO", {"fonts/Quicksand-Regular.ttf"}, fifo,
       "font fonts/Quicksand-Regular.ttf in the assets is not a regular file" + system_font},
      {"the title's sky 20000 x 20000 pixels", {"sprites/Backgrounds/sky_meadow.svg"}, huge_png,
       "picture sprites/Backgrounds/sky_meadow.png: 20000 x 20000 pixels, over the 8192 a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const std::string& file : c.files) damage(file, c.lay);
    ASSERT_EQ(start(), "");
    EXPECT_EQ(run("wait 3"), "ok");
    EXPECT_EQ(run("screenshot " + (base_ / "title.png").string()), "ok") << "labels and pictures are drawn";
    EXPECT_EQ(run("tap StartButton"), "ok");
    EXPECT_EQ(run("wait 2"), "ok");
    EXPECT_EQ(run("scene"), "ok MainScene");
    EXPECT_TRUE(logged(c.logged)) << c.logged;
    driver_.reset();
    host_.reset();
  }
}

}  // namespace
}  // namespace tf
