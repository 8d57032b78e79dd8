// A reset is one change on disk. A child process opens the parents' corner and holds the reset
// button, and is killed at varying moments around the frame whose end writes the reset; after
// every kill the save file holds all of the old progress or none of it, never a part.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/automation_driver.h"
#include "app/game_host.h"
#include "engine/platform/files.h"
#include "engine/save/save_store.h"
#include "game_fixture.h"
#include "kill_after_reports.h"

namespace tf::test {
namespace {

constexpr const char* kProgress =
    R"({"format": 1, "values": {"Stars": {"int": 37}, "FirstTime": {"bool": false}, "BG": {"string": "bg_night"},
        "GR": {"string": "ground_2"}, "savedBuSpawnPos": {"map": [["SP0", "BU_house"], ["SP1", "0"]]},
        "StarsByGame": {"map": [["MemoryScene", "20"], ["GrowScene", "17"]]}, "StarsShown": {"int": 37},
        "FarmOwned": {"map": [["bg_night", "sky"], ["BU_house", "building"]]}}})";

// Frames the hold takes before the reset (2 s at 60 frames a second), and how many before its end
// the child says it is ready.
constexpr int kHoldFrames = 120;
constexpr int kReadyBefore = 4;

// Holds the reset; reports 'r' a few frames before the hold is complete, then 'w' per frame.
[[noreturn]] void reset_until_killed(const std::string& save_dir, int report_fd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::string error;
  auto host = headless_game("MainScene", save_dir, error);
  if (!host) ::_exit(2);
  host->runtime().log().set_echo_level(LogLevel::Error);
  AutomationDriver driver(*host);
  driver.execute("frames 2");
  driver.execute("tap ParentBtn");
  driver.execute("frames 1");
  std::string answer = driver.execute("get ParentGate ParentGateScript answer").front().substr(3);
  for (int i = 1; i <= 4; ++i)
    if (driver.execute("get Answer" + std::to_string(i) + " Text text").front() == "ok \"" + answer + "\"")
      driver.execute("tap Answer" + std::to_string(i));
  driver.execute("frames 1");
  std::string at = driver.execute("find ResetProgress").front();
  auto s = at.find(" screen=");
  if (s == std::string::npos) ::_exit(3);
  std::string xy = at.substr(s + 8, at.find(' ', s + 8) - s - 8);
  xy[xy.find(',')] = ' ';
  driver.execute("down " + xy);
  driver.execute("frames " + std::to_string(kHoldFrames - kReadyBefore));
  if (::write(report_fd, "r", 1) != 1) ::_exit(4);
  for (;;) {
    driver.execute("frames 1");
    if (::write(report_fd, "w", 1) != 1) ::_exit(5);
  }
}

TEST(ParentsResetKillTest, AKilledResetLeavesTheOldProgressOrNone) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("tinyfarm-reset-kill-" + std::to_string(::getpid()))).string();
  constexpr int kRounds = 24;
  int none_seen = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/save.json") << kProgress;
    // Kill from a few frames before the reset's frame to a few after it, at varying moments within.
    const int frames = 1 + round % (2 * kReadyBefore);
    const std::string reports = run_and_kill(frames, static_cast<useconds_t>((round * 1237) % 9000),
                                             [&](int fd) { reset_until_killed(folder, fd); });
    ASSERT_EQ(reports, "r" + std::string(static_cast<size_t>(frames), 'w')) << "the child failed early";

    Log log;
    log.set_echo_level(LogLevel::Error);
    NativeFileSystem files;
    SaveStore store(files, log, folder, "save.json");
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    const bool none = !store.has_key("Stars") && !store.has_key("FirstTime") && !store.has_key("BG") &&
                      !store.has_key("GR") && !store.has_key("savedBuSpawnPos") && !store.has_key("StarsByGame") &&
                      !store.has_key("StarsShown") && !store.has_key("FarmOwned");
    const bool old = store.get_int("Stars") == 37 && store.get_bool("FirstTime") == false &&
                     store.get_string("BG") == "bg_night" && store.get_string("GR") == "ground_2" &&
                     store.get_map("savedBuSpawnPos") == SaveMap{{"SP0", "BU_house"}, {"SP1", "0"}} &&
                     store.get_map("StarsByGame") == SaveMap{{"MemoryScene", "20"}, {"GrowScene", "17"}} &&
                     store.get_int("StarsShown") == 37 &&
                     store.get_map("FarmOwned") == SaveMap{{"bg_night", "sky"}, {"BU_house", "building"}};
    EXPECT_TRUE(none || old) << "a part of the progress is left";
    none_seen += none;
  }
  // Half the rounds are killed only after the reset's frame has ended: those find no progress.
  EXPECT_GE(none_seen, kRounds / 2) << "a finished reset was lost";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tf::test
