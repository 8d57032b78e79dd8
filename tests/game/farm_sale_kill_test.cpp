// A sale is one change on disk. A child process plays the farm through the driver, going through
// every kind of sale as fast as it can (a sky, a ground and a building bought, an owned sky chosen
// again, an owned building moved or placed again), and is killed at varying moments; after every
// kill the save file must hold the stars, the sky, the ground, the placement and the owned set of
// the same number of sales, and no sale the child saw finished may be lost.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation_driver.h"
#include "app/game_host.h"
#include "engine/platform/files.h"
#include "engine/save/save_store.h"
#include "game_fixture.h"
#include "kill_after_reports.h"

namespace tf::test {
namespace {

constexpr int32_t kStartStars = 1000;

// One sale: the driver's taps before the entry, the entry, and what it costs (0: owned, free).
struct Sale {
  const char* openers;  // space-separated objects to tap
  const char* entry;
  int32_t price;
};
const Sale kSales[] = {
    {"ShopBtn", "bg_sunset", 2},             // a sky bought
    {"addBUbtn1", "bu_house", 2},            // a building bought for SP0
    {"ShopBtn", "bg_day", 0},                // the sky shown from the start, chosen again
    {"addBUbtn2", "bu_house", 0},            // the house moved to SP1
    {"ShopBtn", "bg_night", 4},              // another sky bought
    {"addBUbtn2", "bu_silo", 3},             // a silo bought for SP1: the house goes back to the owned ones
    {"ShopBtn", "bg_sunset", 0},             // an owned sky chosen again
    {"addBUbtn1", "bu_house", 0},            // the kept house placed again, on SP0
    {"ShopBtn ShopGRTab", "ground_sand", 2},  // a ground bought
    {"addBUbtn1", "bu_silo", 0},             // the silo moved onto SP0, the house back to the owned ones
};
constexpr int kSaleCount = static_cast<int>(std::size(kSales));

// What the store holds after `k` sales.
struct Farm {
  int32_t stars = kStartStars;
  std::optional<std::string> sky, ground;
  std::optional<SaveMap> placement, owned;
  friend bool operator==(const Farm&, const Farm&) = default;
};

void own(std::optional<SaveMap>& owned, const std::string& name, const char* kind) {
  if (!owned) owned = SaveMap{{"bg_day", "sky"}, {"ground_grass", "ground"}};
  for (const auto& [n, k] : *owned)
    if (n == name) return;
  owned->emplace_back(name, kind);
}

Farm after_sales(int k) {
  Farm f;
  for (int i = 0; i < k; ++i) {
    const Sale& s = kSales[i];
    const std::string entry = s.entry;
    f.stars -= s.price;
    if (entry.rfind("bg_", 0) == 0) {
      f.sky = entry;
      own(f.owned, entry, "sky");
      continue;
    }
    if (entry.rfind("ground_", 0) == 0) {
      f.ground = entry;
      own(f.owned, entry, "ground");
      continue;
    }
    const std::string building = "BU_" + entry.substr(3);
    SaveMap m = f.placement.value_or(SaveMap{{"SP0", "0"}, {"SP1", "0"}, {"SP2", "0"}});
    for (auto& [key, value] : m)
      if (value == building) value = "0";
    m[std::string(s.openers) == "addBUbtn1" ? 0 : 1].second = building;
    f.placement = m;
    own(f.owned, building, "building");
  }
  return f;
}

Farm read_farm(SaveStore& store) {
  return {store.get_int("Stars").value_or(-1), store.get_string("BG"), store.get_string("GR"),
          store.get_map("savedBuSpawnPos"), store.get_map("FarmOwned")};
}

// The number of sales whose farm the store holds, or -1.
int sales_for(const Farm& found) {
  for (int k = 0; k <= kSaleCount; ++k)
    if (after_sales(k) == found) return k;
  return -1;
}

// Reports 'r' once the farm is open, then one 'w' per sale whose frame has ended; after the last
// sale it waits to be killed.
[[noreturn]] void buy_until_killed(const std::string& save_dir, int report_fd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::string error;
  auto host = headless_game("MyFarm", save_dir, error);
  if (!host) ::_exit(2);
  host->runtime().log().set_echo_level(LogLevel::Error);
  AutomationDriver driver(*host);
  driver.execute("frames 2");
  if (::write(report_fd, "r", 1) != 1) ::_exit(3);
  for (const Sale& s : kSales) {
    std::istringstream openers(s.openers);
    for (std::string opener; openers >> opener;) driver.execute("tap " + opener);
    if (driver.execute(std::string("tap ") + s.entry).front() != "ok") ::_exit(4);
    if (::write(report_fd, "w", 1) != 1) ::_exit(5);
  }
  for (;;) driver.execute("frames 1");
}

TEST(FarmSaleKillTest, EveryRestartFindsTheStarsAndTheFarmOfTheSameSale) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("tinyfarm-sale-kill-" + std::to_string(::getpid()))).string();
  ASSERT_NE(sales_for(after_sales(kSaleCount)), -1);
  for (int k = 0; k <= kSaleCount; ++k) ASSERT_EQ(sales_for(after_sales(k)), k) << "every sale leaves a farm of its own";
  constexpr int kRounds = 27;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/save.json") << R"({"format": 1, "values": {"FirstTime": {"bool": false}, "Stars": {"int": )"
                                         << kStartStars << "}}}";
    // Killed just after sale `wanted` is reported: so in sale wanted + 1, wanted + 2 or so, of every kind.
    const int wanted = 1 + round % (kSaleCount - 1);
    const std::string reports = run_and_kill(wanted, static_cast<useconds_t>((round * 397) % 1500),
                                             [&](int fd) { buy_until_killed(folder, fd); });
    ASSERT_EQ(reports, "r" + std::string(static_cast<size_t>(wanted), 'w')) << "the child failed early";

    Log log;
    log.set_echo_level(LogLevel::Error);
    NativeFileSystem files;
    SaveStore store(files, log, folder, "save.json");
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    const int k = sales_for(read_farm(store));
    EXPECT_GE(k, 0) << "the stars, sky, ground, placement and owned set are of no one number of sales";
    EXPECT_GE(k, wanted) << "a finished sale was lost";
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tf::test
