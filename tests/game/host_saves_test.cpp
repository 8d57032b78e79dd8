// The host and its save folder: one copy of the game writes, a second copy on the same folder
// plays and saves nothing, a folder that cannot be written is said at start-up and its lost
// session reported at the end, a last save that cannot be written is reported as the game ends,
// and a damaged save costs only what is damaged.
#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>
#include <string>

#include "engine/platform/files.h"
#include "game/shell/player.h"
#include "game_fixture.h"
#include "read_only_view.h"

namespace tf::test {
namespace {

class HostSavesTest : public GameTest {
 protected:
  std::unique_ptr<GameHost> second_copy() { return another_game(save_dir()); }
  std::unique_ptr<GameHost> another_game(const std::string& folder) {
    std::string error;
    auto copy = headless_game("MainScene", folder, error);
    EXPECT_TRUE(copy) << error;
    return copy;
  }
  std::optional<int32_t> stars_on_disk() {
    Log log;
    NativeFileSystem files;
    return SaveStore(files, log, save_dir(), "save.json").get_int("Stars");
  }
  // Plays a game on `folder` that wins stars, then ends it: what the log said at start-up and
  // what the end reported, one per line.
  std::string play_and_end(const std::string& folder) {
    auto game = another_game(folder);
    if (!game) return "did not start";
    const bool said = game->runtime().log().contains("save folder " + folder + " cannot be written (");
    const bool blamed_a_copy = game->runtime().log().contains("another copy");
    game->frame();
    const int32_t stars = Player::Instance() ? Player::Instance()->StarAmount() : -1;
    game->stores().game.set_int("Stars", 9);
    game->frame();
    return std::string(said ? "said" : "silent") + (blamed_a_copy ? " blamed a copy" : "") + "\nstars " +
           std::to_string(stars) + "\n" + game->shutdown();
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

// Not another copy: the folder itself. Every case holds when the tests run as root.
TEST_F(HostSavesTest, AFolderThatCannotBeWrittenIsSaidAtStartUpAndTheLostSessionReportedAtTheEnd) {
  struct Case {
    const char* what;
    void (*lay)(const std::string& folder);
    const char* why;  // in the start-up line and in the end's report
  };
  const Case cases[] = {
      {".lock is a folder", [](const std::string& f) { std::filesystem::create_directory(f + "/.lock"); },
       ".lock: it is a folder"},
      {".lock is a link", [](const std::string& f) { std::filesystem::create_symlink("/dev/null", f + "/.lock"); },
       ".lock: it is a link"},
  };
  const auto first_game = [&] {
    start("MainScene");
    host().stores().game.set_int("Stars", 5);
    ok("frames 1");
    EXPECT_EQ(host().shutdown(), "");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    first_game();
    std::filesystem::remove(save_dir() + "/.lock");
    c.lay(save_dir());
    const std::string seen = play_and_end(save_dir());
    EXPECT_EQ(seen.substr(0, seen.find('\n')), "said");
    EXPECT_NE(seen.find("stars 5\n"), std::string::npos) << "it plays with what was saved: " << seen;
    EXPECT_NE(seen.find("could not save " + save_dir() + "/save.json ("), std::string::npos) << seen;
    EXPECT_NE(seen.find(c.why), std::string::npos) << seen;
    EXPECT_NE(seen.find("the progress of this session is lost"), std::string::npos) << seen;
    EXPECT_EQ(stars_on_disk(), 5);
    stop_and_forget_saves();
  }

  first_game();
  const auto seen = test::in_read_only_view(save_dir(), [&] { return play_and_end(save_dir()); });
  if (!seen) GTEST_SKIP() << "this machine gives a process no mount namespace of its own";
  EXPECT_EQ(seen->substr(0, seen->find('\n')), "said") << *seen;
  EXPECT_NE(seen->find("Read-only file system"), std::string::npos) << *seen;
  EXPECT_NE(seen->find("the progress of this session is lost"), std::string::npos) << *seen;
  EXPECT_EQ(stars_on_disk(), 5);
}

TEST_F(HostSavesTest, ASaveFolderThatIsALinkToNothingNamesTheLink) {
  const std::string link = save_dir();
  std::filesystem::create_symlink(link + ".gone", link);
  const std::string seen = play_and_end(link);
  EXPECT_EQ(seen.substr(0, seen.find('\n')), "said") << seen;
  EXPECT_NE(seen.find(link + " is a link to " + link + ".gone, which does not exist"), std::string::npos) << seen;
  EXPECT_FALSE(std::filesystem::exists(link + ".gone"));
  std::filesystem::remove(link);
}

// The game on a damaged save: what is damaged is logged and copied aside, and the child keeps the
// rest of their progress.
TEST_F(HostSavesTest, ADamagedSaveCostsOnlyWhatIsDamaged) {
  struct Case {
    const char* what;
    std::string values;  // the members of "values", beside FirstTime (false)
    int stars;           // what the game shows
    const char* logged;
  };
  const Case cases[] = {
      {"stars saved as a string", R"("Stars": {"string": "17"})", 0, "\"Stars\" holds a string where the game reads an int"},
      {"a number beyond a double", R"("Stars": {"int": 12}, "Coins": {"int": 1e400})", 12, "dropped the unreadable value under \"Coins\""},
      {"invalid UTF-8 in a string", "\"Stars\": {\"int\": 12}, \"GR\": {\"string\": \"ground\xff\"}", 12,
       "dropped the unreadable value under \"GR\""},
      {"stars beyond the range", R"("Stars": {"int": -2147483640})", 0, "saved star count Stars = -2147483640 is outside"},
      {"a file of 2 MB", R"("Stars": {"int": 12}, "junk": {"string": ")" + std::string(2 << 20, 'j') + R"("})", 12,
       "far more than the game writes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(save_dir());
    std::ofstream(save_dir() + "/save.json", std::ios::binary)
        << R"({"format": 1, "values": {"FirstTime": {"bool": false}, )" << c.values << "}}";
    start("MainScene");
    ok("wait 1");
    EXPECT_EQ(Player::Instance()->StarAmount(), c.stars);
    EXPECT_FALSE(Player::Instance()->GetFirstTimeStatus()) << "the rest of the file is kept";
    EXPECT_TRUE(rt().log().contains(c.logged)) << c.logged;
    if (std::string(c.what) != "stars beyond the range") {
      EXPECT_TRUE(std::filesystem::exists(save_dir() + "/save.json.broken-1")) << "the damaged bytes are kept aside";
    }
    ok("quit");
    EXPECT_EQ(host().shutdown(), "");
    EXPECT_LT(std::filesystem::file_size(save_dir() + "/save.json"), 4096u) << "the file the game rewrites is small";
    EXPECT_EQ(stars_on_disk(), c.stars);
    stop_and_forget_saves();
  }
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
