// The host and its save folder: one copy of the game writes, a second copy on the same folder
// plays and saves nothing, and a last save that cannot be written is reported as the game ends.
#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <string>

#include "engine/platform/files.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

class HostSavesTest : public GameTest {
 protected:
  std::unique_ptr<GameHost> second_copy() {
    HostOptions o;
    o.headless = true;
    o.first_scene = "MainScene";
    o.asset_dir = TINYFARM_TEST_ASSET_DIR;
    o.save_dir = save_dir();
    std::string error;
    auto copy = GameHost::create(o, error);
    EXPECT_TRUE(copy) << error;
    return copy;
  }
  std::optional<int32_t> stars_on_disk() {
    Log log;
    NativeFileSystem files;
    return SaveStore(files, log, save_dir(), "save.json").get_int("Stars");
  }
};

TEST_F(HostSavesTest, ASecondCopyOnTheSameFolderPlaysButSavesNothing) {
  start("MainScene");
  host().stores().game.set_int("Stars", 5);
  ok("frames 1");
  ASSERT_EQ(stars_on_disk(), 5);

  auto copy = second_copy();
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->runtime().log().contains("in use by another copy"));
  EXPECT_EQ(copy->stores().game.get_int("Stars"), 5) << "it plays with what was saved";
  copy->stores().game.set_int("Stars", 42);
  copy->frame();
  EXPECT_EQ(copy->stores().game.get_int("Stars"), 42) << "its own progress stays in memory";
  EXPECT_EQ(copy->shutdown(), "") << "keeping memory only is no failure";
  copy.reset();
  EXPECT_EQ(stars_on_disk(), 5) << "the first copy's save is untouched";

  host().stores().game.set_int("Stars", 6);
  ok("frames 1");
  EXPECT_EQ(stars_on_disk(), 6) << "the first copy still saves";
  // Once the first copy has ended, the next one saves again.
  EXPECT_EQ(host().shutdown(), "");
  start("MainScene");
  EXPECT_FALSE(rt().log().contains("in use by another copy"));
}

TEST_F(HostSavesTest, ALastSaveThatCannotBeWrittenIsReported) {
  start("MainScene");
  ok("frames 1");
  host().stores().game.set_int("Stars", 9);  // changed after the last frame: only the shutdown saves it
  // The folder's place is taken by a file, which stops the write even for root.
  std::filesystem::rename(save_dir(), save_dir() + ".away");
  { std::ofstream(save_dir()) << "in the way"; }
  const std::string error = host().shutdown();
  EXPECT_NE(error.find("could not save " + save_dir() + "/save.json"), std::string::npos) << error;
  EXPECT_NE(error.find("progress of this session is lost"), std::string::npos) << error;
  std::filesystem::remove(save_dir());
  std::filesystem::rename(save_dir() + ".away", save_dir());
}

}  // namespace
}  // namespace tf::test
