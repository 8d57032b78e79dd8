// A sale is one change on disk. A child process plays the farm through the driver, buying skies
// and moving a house between two spots as fast as it can, and is killed at varying moments; after
// every kill the save file must hold the stars, the sky and the placement of the same number of
// sales, and no sale the child saw finished may be lost.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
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

constexpr int32_t kStartStars = 1000000;

// The four sales of one cycle: the driver's taps and the price.
struct Sale {
  const char* opener;
  const char* entry;
  int32_t price;
};
const Sale kCycle[] = {{"ShopBtn", "bg_sunset", 2}, {"addBUbtn1", "bu_house", 2}, {"ShopBtn", "bg_night", 4},
                       {"addBUbtn2", "bu_house", 2}};

// What the store holds after `k` sales.
struct Farm {
  int32_t stars = kStartStars;
  std::optional<std::string> sky;
  std::optional<SaveMap> placement;
  friend bool operator==(const Farm&, const Farm&) = default;
};

Farm after_sales(int k) {
  Farm f;
  for (int i = 0; i < k; ++i) {
    const Sale& s = kCycle[i % 4];
    f.stars -= s.price;
    if (std::string(s.entry).rfind("bg_", 0) == 0) {
      f.sky = s.entry;
      continue;
    }
    SaveMap m = f.placement.value_or(SaveMap{{"SP0", "0"}, {"SP1", "0"}, {"SP2", "0"}});
    for (auto& [key, value] : m)
      if (value == "BU_house") value = "0";
    m[std::string(s.opener) == "addBUbtn1" ? 0 : 1].second = "BU_house";
    f.placement = m;
  }
  return f;
}

Farm read_farm(SaveStore& store) {
  return {store.get_int("Stars").value_or(-1), store.get_string("BG"), store.get_map("savedBuSpawnPos")};
}

// The sales made when the stars read `stars`, or -1.
int sales_for(int32_t stars) {
  for (int k = 0; k < 100000; ++k) {
    int32_t s = after_sales(k).stars;
    if (s == stars) return k;
    if (s < stars) break;
  }
  return -1;
}

// Reports 'r' once the farm is open, then one 'w' per sale whose frame has ended.
[[noreturn]] void buy_until_killed(const std::string& save_dir, int report_fd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  HostOptions o;
  o.headless = true;
  o.first_scene = "MyFarm";
  o.asset_dir = TINYFARM_TEST_ASSET_DIR;
  o.save_dir = save_dir;
  std::string error;
  auto host = GameHost::create(o, error);
  if (!host) ::_exit(2);
  host->runtime().log().set_echo_level(LogLevel::Error);
  AutomationDriver driver(*host);
  driver.execute("frames 2");
  int k = sales_for(host->stores().game.get_int("Stars").value_or(-1));
  if (k < 0 || ::write(report_fd, "r", 1) != 1) ::_exit(3);
  for (;; ++k) {
    const Sale& s = kCycle[k % 4];
    driver.execute(std::string("tap ") + s.opener);
    if (driver.execute(std::string("tap ") + s.entry).front() != "ok") ::_exit(4);
    if (::write(report_fd, "w", 1) != 1) ::_exit(5);
  }
}

TEST(FarmSaleKillTest, EveryRestartFindsTheStarsAndTheFarmOfTheSameSale) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("tinyfarm-sale-kill-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/save.json") << R"({"format": 1, "values": {"FirstTime": {"bool": false}, "Stars": {"int": )"
                                       << kStartStars << "}}}";
  constexpr int kRounds = 24;
  int last_seen = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int wanted = 1 + round % 4;
    const std::string reports = run_and_kill(wanted, static_cast<useconds_t>((round * 1237) % 9000),
                                             [&](int fd) { buy_until_killed(folder, fd); });
    ASSERT_EQ(reports, "r" + std::string(static_cast<size_t>(wanted), 'w')) << "the child failed early";

    Log log;
    log.set_echo_level(LogLevel::Error);
    NativeFileSystem files;
    SaveStore store(files, log, folder, "save.json");
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    Farm found = read_farm(store);
    int k = sales_for(found.stars);
    ASSERT_GE(k, 0) << "stars " << found.stars << " are no number of sales";
    EXPECT_EQ(found, after_sales(k)) << "the stars of sale " << k << " with the farm of another";
    EXPECT_GE(k, last_seen + wanted) << "a finished sale was lost";
    last_seen = k;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tf::test
