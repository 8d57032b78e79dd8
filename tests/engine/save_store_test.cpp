// Save store: typed values survive a reopen, maps keep their order, a value of another type reads as
// absent (and one from the file is reported and copied aside), unchanged values cost no write and a
// frame's changes one write, broken files are moved aside (a bad or unreadable value drops only its
// key; the newest copies are kept; a file far too large is copied aside and rewritten small), failed
// writes are kept and retried, keys never become paths, and a process killed mid-write leaves a
// whole file behind, with both changes of its last frame or neither. The file layer: no link or
// special file is followed, read or written through, the save folder's lock has one holder, and a
// folder that cannot be written is told apart from one another copy holds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"
#include "engine/save/save_store.h"
#include "engine/save/save_system.h"
#include "kill_after_reports.h"
#include "read_only_view.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// The real disk, with counted writes and switchable failures.
class ProbeFileSystem : public FileSystem {
 public:
  int writes = 0;
  bool fail_writes = false;
  bool fail_reads = false;

  std::optional<std::string> read_file(const std::string& path) override {
    if (fail_reads) {
      error_ = "read " + path + ": Input/output error";
      return std::nullopt;
    }
    return track(real_.read_file(path));
  }
  bool write_file_atomic(const std::string& path, std::string_view contents) override {
    ++writes;
    if (fail_writes) {
      error_ = "write " + path + ": No space left on device";
      return false;
    }
    return track(real_.write_file_atomic(path, contents));
  }
  bool rename_file(const std::string& from, const std::string& to) override {
    if (fail_renames) {
      error_ = "rename " + from + ": Permission denied";
      return false;
    }
    return track(real_.rename_file(from, to));
  }
  bool remove_file(const std::string& path) override { return track(real_.remove_file(path)); }
  bool exists(const std::string& path) override { return real_.exists(path); }
  bool create_directories(const std::string& path) override {
    return track(real_.create_directories(path));
  }
  std::vector<std::string> list_folder(const std::string& folder) override { return real_.list_folder(folder); }
  bool fail_renames = false;
  std::string last_error() const override { return error_; }

 private:
  template <typename T>
  T track(T result) {
    error_ = real_.last_error();
    return result;
  }

  NativeFileSystem real_;
  std::string error_;
};

std::string read_raw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_raw(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// Names directly inside `folder`, sorted.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh temp folder per test; the store's folder "data" inside it does not exist yet.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = fs::temp_directory_path() / "tf-save-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ + "/data";
    log_.set_echo_level(LogLevel::Error);
  }
  void TearDown() override {
    std::error_code error;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(root_, error);
  }

  std::unique_ptr<SaveStore> open(const std::string& file_name = "save.json") {
    return std::make_unique<SaveStore>(files_, log_, folder_, file_name);
  }
  std::string file() const { return folder_ + "/save.json"; }

  std::string root_;
  std::string folder_;
  ProbeFileSystem files_;
  Log log_;
};

TEST_F(SaveStoreTest, EveryTypeSurvivesAReopen) {
  const std::vector<std::pair<std::string, int32_t>> ints = {
      {"Stars", 12}, {"zero", 0}, {"minus", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}};
  const std::vector<std::pair<std::string, bool>> bools = {{"FirstTime", false}, {"on", true}};
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"BG", "farm_bg_2"},
      {"empty", ""},
      {"quotes", "say \"moo\"\\ \n\ttab"},
      {"unicode", "Kükürükü 🐔"},
      {"nul", std::string("a\0b", 3)}};
  const std::vector<std::pair<std::string, SaveMap>> maps = {
      {"savedBuSpawnPos", {{"spawn3", "barn"}, {"spawn1", "coop"}, {"spawn2", "silo"}}},
      {"no entries", {}},
      {"z-first", {{"z", ""}, {"a", "1"}, {"", "empty key"}}}};

  {
    auto store = open();
    for (const auto& [k, v] : ints) store->set_int(k, v);
    for (const auto& [k, v] : bools) store->set_bool(k, v);
    for (const auto& [k, v] : strings) store->set_string(k, v);
    for (const auto& [k, v] : maps) store->set_map(k, v);
    EXPECT_TRUE(store->commit());
  }
  auto store = open();
  for (const auto& [k, v] : ints) EXPECT_EQ(store->get_int(k), v) << k;
  for (const auto& [k, v] : bools) EXPECT_EQ(store->get_bool(k), v) << k;
  for (const auto& [k, v] : strings) EXPECT_EQ(store->get_string(k), v) << k;
  for (const auto& [k, v] : maps) EXPECT_EQ(store->get_map(k), v) << k;
  EXPECT_FALSE(store->has_key("never set"));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SaveStoreTest, RepeatedMapKeyReplacesTheValueInItsFirstPlace) {
  auto store = open();
  store->set_map("m", {{"b", "1"}, {"a", "2"}, {"b", "3"}});
  store->commit();
  EXPECT_EQ(open()->get_map("m"), (SaveMap{{"b", "3"}, {"a", "2"}}));
}

TEST_F(SaveStoreTest, ValueOfAnotherTypeReadsAsAbsent) {
  using Setter = void (*)(SaveStore&);
  const Setter setters[] = {
      [](SaveStore& s) { s.set_int("k", 1); },
      [](SaveStore& s) { s.set_bool("k", true); },
      [](SaveStore& s) { s.set_string("k", "1"); },
      [](SaveStore& s) { s.set_map("k", {{"1", "1"}}); },
  };
  auto store = open();
  for (int type = 0; type < 4; ++type) {
    setters[type](*store);
    store->commit();
    EXPECT_TRUE(store->has_key("k"));
    EXPECT_EQ(store->get_int("k").has_value(), type == 0) << type;
    EXPECT_EQ(store->get_bool("k").has_value(), type == 1) << type;
    EXPECT_EQ(store->get_string("k").has_value(), type == 2) << type;
    EXPECT_EQ(store->get_map("k").has_value(), type == 3) << type;
    EXPECT_TRUE(store->has_key("k")) << "a value this run set is the caller's business, not damage";
    // Reopening: the type is recorded in the file, not guessed from the value.
    auto again = open();
    const SaveValue* reopened = again->find("k");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->index(), static_cast<size_t>(type));
  }
  EXPECT_TRUE(log_.lines().empty());
}

// A value saved with another type than the game reads it as ("Stars" as a string) is a damaged
// value: found at the first read, it is logged, the file's bytes go aside, and the default is used.
TEST_F(SaveStoreTest, AValueOfAnotherTypeFromTheFileIsReportedCopiedAsideAndDropped) {
  using Read = bool (*)(SaveStore&, const std::string&);  // true: the read gave a value
  struct Case {
    const char* stored;
    Read read;
    const char* says;
  };
  const Case cases[] = {
      {R"({"string": "17"})", [](SaveStore& s, const std::string& k) { return s.get_int(k).has_value(); },
       "holds a string where the game reads an int"},
      {R"({"int": 1})", [](SaveStore& s, const std::string& k) { return s.get_bool(k).has_value(); },
       "holds an int where the game reads a bool"},
      {R"({"bool": true})", [](SaveStore& s, const std::string& k) { return s.get_string(k).has_value(); },
       "holds a bool where the game reads a string"},
      {R"({"map": []})", [](SaveStore& s, const std::string& k) { return s.get_int(k).has_value(); },
       "holds a map where the game reads an int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::string text = std::string(R"({"format": 1, "values": {"FirstTime": {"bool": false}, "Stars": )") +
                             c.stored + R"(, "other": )" + c.stored + "}}";
    write_raw(file(), text);
    log_.take_new_lines();
    auto store = open();
    EXPECT_TRUE(log_.take_new_lines().empty()) << "the store cannot know the type until it is read";
    EXPECT_FALSE(c.read(*store, "Stars"));
    auto lines = log_.take_new_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Stars\" " + std::string(c.says)), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("copied aside to " + file() + ".broken-1"), std::string::npos) << lines[0];
    EXPECT_EQ(read_raw(file() + ".broken-1"), text);
    EXPECT_FALSE(c.read(*store, "Stars")) << "the default stays the game's, and it is reported once";
    EXPECT_TRUE(log_.take_new_lines().empty());

    // A second such value names itself, and the one copy of the file serves both.
    EXPECT_FALSE(c.read(*store, "other"));
    lines = log_.take_new_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file() + ".broken-1"), std::string::npos) << lines[0];
    EXPECT_EQ(entries(folder_), (std::vector<std::string>{"save.json", "save.json.broken-1"}));

    // The game saves its own value over the damaged one.
    store->set_int("Stars", 3);
    EXPECT_EQ(store->get_bool("FirstTime"), false);
    EXPECT_TRUE(store->commit());
    auto reopened = open();
    EXPECT_EQ(reopened->get_int("Stars"), 3);
    EXPECT_EQ(reopened->get_bool("FirstTime"), false);
    EXPECT_TRUE(log_.take_new_lines().empty());
  }
}

TEST_F(SaveStoreTest, AMemoryOnlyStoreReportsAMistypedValueButCopiesNothing) {
  fs::create_directories(folder_);
  write_raw(file(), R"({"format": 1, "values": {"Stars": {"string": "17"}}})");
  auto store = open();
  store->keep_in_memory_only("another copy of the game saves here");
  log_.take_new_lines();
  EXPECT_FALSE(store->get_int("Stars"));
  EXPECT_TRUE(log_.contains("\"Stars\" holds a string"));
  EXPECT_EQ(entries(folder_), std::vector<std::string>{"save.json"});
}

TEST_F(SaveStoreTest, OnlyChangesAreWrittenAndAFramesChangesInOneWrite) {
  auto store = open();
  store->commit();
  EXPECT_FALSE(fs::exists(file())) << "opening an empty store writes nothing";

  // `set` then `commit` is one frame.
  auto frame = [&](const std::function<void()>& changes) {
    changes();
    store->commit();
  };
  for (int i = 0; i < 100; ++i) frame([&] { store->set_int("Stars", 3); });
  EXPECT_EQ(files_.writes, 1);
  frame([&] { store->set_int("Stars", 4); });
  EXPECT_EQ(files_.writes, 2);

  frame([&] { store->set_map("m", {{"a", "1"}, {"b", "2"}}); });
  frame([&] { store->set_map("m", {{"a", "1"}, {"b", "2"}}); });
  // The same map once repeats are folded.
  frame([&] { store->set_map("m", {{"a", "0"}, {"b", "2"}, {"a", "1"}}); });
  EXPECT_EQ(files_.writes, 3);
  frame([&] { store->set_map("m", {{"b", "2"}, {"a", "1"}}); });  // order is part of the value
  EXPECT_EQ(files_.writes, 4);

  frame([&] { store->set_bool("Stars", true); });  // same key, another type: a change
  EXPECT_EQ(files_.writes, 5);
  frame([&] { store->remove("absent"); });
  EXPECT_EQ(files_.writes, 5);
  frame([&] { store->remove("Stars"); });
  EXPECT_EQ(files_.writes, 6);
  EXPECT_FALSE(open()->has_key("Stars"));

  // Many changes in one frame: one write, and none reaches the disk before the commit.
  store->set_int("Stars", 10);
  store->set_map("farm", {{"spawn1", "barn"}});
  store->set_string("BG", "farm_bg_2");
  store->remove("m");
  EXPECT_EQ(files_.writes, 6);
  EXPECT_TRUE(store->has_unsaved_changes());
  EXPECT_FALSE(open()->has_key("Stars"));
  EXPECT_TRUE(store->commit());
  EXPECT_EQ(files_.writes, 7);
  EXPECT_FALSE(store->has_unsaved_changes());
  auto after = open();
  EXPECT_EQ(after->get_int("Stars"), 10);
  EXPECT_EQ(after->get_string("BG"), "farm_bg_2");
  EXPECT_FALSE(after->has_key("m"));

  // Values loaded from the file compare equal too.
  auto reopened = open();
  reopened->set_map("farm", {{"spawn1", "barn"}});
  reopened->commit();
  EXPECT_EQ(files_.writes, 7);

  // Emptying the store is one change: one write leaves no key, and an empty store is no change.
  reopened->clear();
  reopened->commit();
  EXPECT_EQ(files_.writes, 8);
  auto cleared = open();
  for (const char* key : {"Stars", "farm", "BG"}) EXPECT_FALSE(cleared->has_key(key)) << key;
  reopened->clear();
  reopened->commit();
  EXPECT_EQ(files_.writes, 8);
}

struct BrokenCase {
  std::string name;
  std::string contents;
  bool read_fails = false;
};

std::vector<BrokenCase> broken_cases(const std::string& good_file) {
  std::vector<BrokenCase> cases = {
      {"empty", ""},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff\xfe", 11)},
      {"json array", "[1, 2]"},
      {"no format", R"({"values": {}})"},
      {"newer format", R"({"format": 2, "values": {}})"},
      {"values not an object", R"({"format": 1, "values": []})"},
      {"values member without a colon", R"({"format": 1, "values": {"Stars" {"int": 7}}})"},
      {"format beyond a double", R"({"format": 1e400, "values": {}})"},
      {"invalid UTF-8 between the values", "{\"format\": 1, \"values\": {\"a\": {\"int\": 1}\xff}}"},
      {"text after the object", R"({"format": 1, "values": {}} {})"},
      {"unreadable", good_file, true},
  };
  // Every proper prefix of a good file, short of its final newline, is a truncated write.
  for (size_t cut = 0; cut + 1 < good_file.size(); cut += 7)
    cases.push_back({"truncated at " + std::to_string(cut), good_file.substr(0, cut)});
  return cases;
}

TEST_F(SaveStoreTest, BrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
  {
    auto store = open();
    store->set_int("Stars", 7);
    store->set_bool("FirstTime", false);
    store->set_map("m", {{"spawn1", "barn"}});
    store->commit();
  }
  const std::string good = read_raw(file());
  ASSERT_FALSE(good.empty());

  for (const BrokenCase& c : broken_cases(good)) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write_raw(file(), c.contents);
    log_.take_new_lines();
    files_.fail_reads = c.read_fails;

    auto store = open();
    files_.fail_reads = false;
    EXPECT_FALSE(store->has_key("Stars"));
    EXPECT_FALSE(store->has_key("m"));
    EXPECT_EQ(entries(folder_), std::vector<std::string>{"save.json.broken-1"});
    EXPECT_EQ(read_raw(file() + ".broken-1"), c.contents);
    const auto lines = log_.take_new_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file() + " "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file() + ".broken-1"), std::string::npos) << lines[0];

    // The store works normally afterwards and leaves the broken copy alone.
    store->set_int("Stars", 1);
    store->commit();
    EXPECT_EQ(open()->get_int("Stars"), 1);
    EXPECT_EQ(read_raw(file() + ".broken-1"), c.contents);
  }
}

TEST_F(SaveStoreTest, OneBadValueIsDroppedAndEveryGoodOneKept) {
  struct Bad {
    const char* what;
    const char* key;
    const char* value;
    const char* logged = nullptr;  // the key as the log names it, when not `key`
  };
  const Bad cases[] = {
      {"untyped value", "Coins", "3"},
      {"unknown type", "Coins", R"({"float": 3.5})"},
      {"int out of range", "Coins", R"({"int": 2147483648})"},
      {"int is a float", "Coins", R"({"int": 1.5})"},
      {"bool is a number", "FirstTime", R"({"bool": 0})"},
      {"two types", "Coins", R"({"int": 1, "bool": true})"},
      {"map pair of three", "farm", R"({"map": [["a", "b", "c"]]})"},
      {"map value not a string", "farm", R"({"map": [["a", 1]]})"},
      {"int beyond a double", "Coins", R"({"int": 1e400})"},
      {"invalid UTF-8 in a string", "BG", "{\"string\": \"farm\xff_bg\"}"},
      {"invalid UTF-8 in a map", "farm", "{\"map\": [[\"spawn1\", \"b\xc3\"]]}"},
      {"control character in a string", "BG", "{\"string\": \"a\x01\"}"},
      {"unknown escape", "BG", R"({"string": "a\q"})"},
      {"bare word", "Coins", R"({"int": seven})"},
      {"deeply nested", "Coins", "{\"int\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}"},
      {"invalid UTF-8 in the key", "Co\xffins", R"({"int": 1})", "Co\xef\xbf\xbdins"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::string text = std::string(R"({"format": 1, "values": {"Stars": {"int": 7}, ")") + c.key +
                             R"(": )" + c.value + R"(, "m": {"map": [["spawn1", "barn"]]}}})";
    write_raw(file(), text);
    log_.take_new_lines();
    {
      auto store = open();
      EXPECT_EQ(store->get_int("Stars"), 7);
      EXPECT_EQ(store->get_map("m"), (SaveMap{{"spawn1", "barn"}}));
      EXPECT_FALSE(store->has_key(c.key));
      const auto lines = log_.take_new_lines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find(std::string("\"") + (c.logged ? c.logged : c.key) + "\""), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(file() + ".broken-1"), std::string::npos) << lines[0];
      // The bytes are copied aside; the file itself stays until the good values are written back.
      EXPECT_EQ(read_raw(file() + ".broken-1"), text);
      EXPECT_EQ(read_raw(file()), text);
      EXPECT_TRUE(store->commit());
    }
    auto reopened = open();
    EXPECT_EQ(reopened->get_int("Stars"), 7);
    EXPECT_FALSE(reopened->has_key(c.key));
    EXPECT_TRUE(log_.take_new_lines().empty()) << "the file is clean again";
    EXPECT_EQ(entries(folder_), (std::vector<std::string>{"save.json", "save.json.broken-1"}));
  }
}

// A file far larger than the game writes is copied aside whole, once; the game goes on with what
// it uses, and the file it rewrites holds only that. A file within the limit keeps every key.
TEST_F(SaveStoreTest, AFileFarLargerThanTheGameWritesIsCopiedAsideAndRewrittenSmall) {
  struct Case {
    const char* what;
    size_t padding;  // bytes of an unknown key's string
    bool oversized;
  };
  const Case cases[] = {
      {"within the limit", SaveStore::kLargestFile - 200, false},
      {"over the limit", SaveStore::kLargestFile + 1, true},
      {"ten times the limit", 10 * SaveStore::kLargestFile, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::string text = R"({"format": 1, "values": {"FirstTime": {"bool": false}, "Stars": {"int": 7}, )"
                             R"("junk": {"string": ")" + std::string(c.padding, 'j') + R"("}}})";
    write_raw(file(), text);
    log_.take_new_lines();
    files_.writes = 0;
    auto store = open();
    EXPECT_EQ(log_.contains("far more than the game writes"), c.oversized);
    EXPECT_EQ(fs::exists(file() + ".broken-1"), c.oversized);
    if (c.oversized) {
      EXPECT_TRUE(read_raw(file() + ".broken-1") == text) << "the copy is whole";
    }
    EXPECT_EQ(store->get_int("Stars"), 7);
    store->set_bool("sound", true);
    EXPECT_TRUE(store->commit());
    const std::string rewritten = read_raw(file());
    EXPECT_EQ(rewritten.size() < 1000, c.oversized) << rewritten.size();
    auto reopened = open();
    EXPECT_EQ(reopened->get_int("Stars"), 7);
    EXPECT_EQ(reopened->get_bool("sound"), true);
    EXPECT_EQ(reopened->has_key("junk"), !c.oversized);
    EXPECT_EQ(reopened->has_key("FirstTime"), !c.oversized) << "not used in that run: only in the copy";
    // Read late in the run, a value is written from then on.
    if (c.oversized) {
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      write_raw(file(), text);
      auto late = open();
      late->commit();
      EXPECT_EQ(late->get_bool("FirstTime"), false) << "every value can still be read";
      late->set_int("Stars", 8);
      late->commit();
      EXPECT_EQ(open()->get_bool("FirstTime"), false);
    }
  }
}

TEST_F(SaveStoreTest, TheNewestBrokenCopiesAreKeptAndNoneOverwritten) {
  fs::create_directories(folder_);
  write_raw(file() + ".broken-3", "old three");
  write_raw(file() + ".broken-998", "old");
  write_raw(file() + ".broken-999", "older copies may have gaps");
  write_raw(file() + ".broken-1000", "the thousandth");
  write_raw(file() + ".broken-x", "not one of ours");
  for (int i = 0; i < 4; ++i) {
    write_raw(file(), "bad " + std::to_string(i));
    open();
  }
  // 1001..1004 are the new copies; with 1000 and 999 that is six, so only the newest five stay.
  EXPECT_EQ(entries(folder_), (std::vector<std::string>{"save.json.broken-1000", "save.json.broken-1001",
                                                        "save.json.broken-1002", "save.json.broken-1003",
                                                        "save.json.broken-1004", "save.json.broken-x"}));
  EXPECT_EQ(read_raw(file() + ".broken-1000"), "the thousandth");
  EXPECT_EQ(read_raw(file() + ".broken-1004"), "bad 3");
}

TEST_F(SaveStoreTest, ABrokenFileThatCannotBeMovedAsideIsNeverOverwritten) {
  fs::create_directories(folder_);
  write_raw(file(), "only copy {");
  files_.fail_renames = true;
  auto store = open();
  files_.fail_renames = false;
  EXPECT_TRUE(store->keeps_memory_only());
  store->set_int("Stars", 1);
  store->commit();
  store.reset();
  EXPECT_EQ(read_raw(file()), "only copy {");
  EXPECT_EQ(files_.writes, 0);
}

TEST_F(SaveStoreTest, BrokenCopiesAreNeverOverwritten) {
  fs::create_directories(folder_);
  write_raw(file() + ".broken-1", "first");
  write_raw(file() + ".broken-2", "second");
  write_raw(file(), "third {");

  auto store = open();
  EXPECT_EQ(read_raw(file() + ".broken-1"), "first");
  EXPECT_EQ(read_raw(file() + ".broken-2"), "second");
  EXPECT_EQ(read_raw(file() + ".broken-3"), "third {");
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_TRUE(log_.contains(file() + ".broken-3"));
}

// A write that fails: through the file layer, and for real (the folder's place is taken by a file,
// which stops even root).
struct FailureCase {
  const char* name;
  void (*break_writes)(ProbeFileSystem& files, const std::string& folder);
  void (*mend_writes)(ProbeFileSystem& files, const std::string& folder);
};

TEST_F(SaveStoreTest, FailedWriteIsLoggedKeptAndRetriedOnTheNextChange) {
  const FailureCase cases[] = {
      {"file layer fails",
       [](ProbeFileSystem& f, const std::string&) { f.fail_writes = true; },
       [](ProbeFileSystem& f, const std::string&) { f.fail_writes = false; }},
      {"folder is a file",
       [](ProbeFileSystem&, const std::string& folder) {
         fs::rename(folder, folder + ".away");
         write_raw(folder, "in the way");
       },
       [](ProbeFileSystem&, const std::string& folder) {
         fs::remove(folder);
         fs::rename(folder + ".away", folder);
       }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    auto store = open();
    store->set_int("Stars", 5);
    store->commit();
    log_.take_new_lines();

    c.break_writes(files_, folder_);
    store->set_int("Stars", 6);
    EXPECT_FALSE(store->commit());
    const auto lines = log_.take_new_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file()), std::string::npos) << lines[0];
    EXPECT_EQ(store->get_int("Stars"), 6);
    EXPECT_TRUE(store->has_unsaved_changes());

    const int writes = files_.writes;
    store->set_int("Stars", 6);  // not a change: no new attempt, no new line
    store->commit();
    store->commit();             // nor a retry in every frame
    EXPECT_EQ(files_.writes, writes);
    EXPECT_TRUE(log_.take_new_lines().empty());

    c.mend_writes(files_, folder_);
    EXPECT_EQ(open()->get_int("Stars"), 5) << "the failed write left the old file whole";
    store->set_bool("FirstTime", false);
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->has_unsaved_changes());
    auto reopened = open();
    EXPECT_EQ(reopened->get_int("Stars"), 6) << "the retry wrote the whole store";
    EXPECT_EQ(reopened->get_bool("FirstTime"), false);
    EXPECT_TRUE(log_.take_new_lines().empty());
  }
}

TEST_F(SaveStoreTest, FlushRetriesAFailedWrite) {
  auto store = open();
  files_.fail_writes = true;
  store->set_string("GR", "ground_3");
  EXPECT_FALSE(store->flush());
  files_.fail_writes = false;
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(open()->get_string("GR"), "ground_3");
  const int writes = files_.writes;
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(files_.writes, writes) << "nothing to flush";
}

TEST_F(SaveStoreTest, KeysNeverBecomePaths) {
  const std::string keys[] = {"../../escaped", "/tmp/abs", "a/b", "..", ".", "save.json.tmp", ""};
  {
    auto store = open();
    for (const auto& key : keys) store->set_string(key, key);
    store->commit();
  }
  EXPECT_EQ(entries(root_), std::vector<std::string>{"data"});
  EXPECT_EQ(entries(folder_), std::vector<std::string>{"save.json"});
  auto store = open();
  for (const auto& key : keys) EXPECT_EQ(store->get_string(key), key);
}

TEST_F(SaveStoreTest, FileNameThatIsAPathKeepsValuesInMemoryOnly) {
  for (const char* name : {"../save.json", "sub/save.json", "..", ""}) {
    SCOPED_TRACE(name);
    log_.take_new_lines();
    auto store = open(name);
    EXPECT_EQ(log_.take_new_lines().size(), 1u);
    store->set_int("Stars", 2);
    EXPECT_EQ(store->get_int("Stars"), 2);
    EXPECT_TRUE(store->has_unsaved_changes());
  }
  EXPECT_EQ(files_.writes, 0);
  EXPECT_TRUE(entries(root_).empty());
}

TEST_F(SaveStoreTest, PreferenceStoreIsASecondFileBesideTheSave) {
  auto save = open("save.json");
  auto prefs = open("prefs.json");
  save->set_int("Stars", 9);
  prefs->set_int("Stars", 4);
  save->commit();
  prefs->commit();
  EXPECT_EQ(open("save.json")->get_int("Stars"), 9);
  EXPECT_EQ(open("prefs.json")->get_int("Stars"), 4);
}

TEST_F(SaveStoreTest, InvalidUtf8IsSavedNotThrown) {
  {
    auto store = open();
    store->set_string("name", "caf\xe9");
    store->set_map("m", {{"\xff", "ok"}});
    EXPECT_TRUE(store->commit());
    EXPECT_FALSE(store->has_unsaved_changes());
  }
  auto store = open();
  EXPECT_TRUE(store->get_string("name").has_value());
  EXPECT_EQ(store->get_map("m").value().size(), 1u);
  EXPECT_TRUE(log_.lines().empty());
}

TEST(NativeFileSystemTest, FailedAtomicWriteLeavesTargetAndNoTempFile) {
  std::string pattern = fs::temp_directory_path() / "tf-files-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  NativeFileSystem files;

  ASSERT_TRUE(files.write_file_atomic(dir + "/a.json", "one"));
  EXPECT_EQ(files.read_file(dir + "/a.json"), "one");
  ASSERT_TRUE(files.write_file_atomic(dir + "/a.json", "two"));
  EXPECT_EQ(files.read_file(dir + "/a.json"), "two");

  // A folder in the target's place makes the final rename fail.
  fs::create_directories(dir + "/b.json/inside");
  EXPECT_FALSE(files.write_file_atomic(dir + "/b.json", "lost"));
  EXPECT_NE(files.last_error().find("b.json"), std::string::npos) << files.last_error();
  EXPECT_FALSE(files.write_file_atomic(dir + "/missing/c.json", "x"));
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_FALSE(files.read_file(dir + "/missing.json").has_value());

  std::error_code error;
  fs::remove_all(dir, error);
}

TEST_F(SaveStoreTest, AFramesWritesReachTheDiskTogetherAtItsEnd) {
  // A purchase: the stars go down in Update, the item is added in LateUpdate of the same frame.
  class Shop : public Component {
   public:
    SaveStore* store = nullptr;
    ProbeFileSystem* files = nullptr;
    int writes_seen_in_frame = -1;
    bool buy = false;
    void update() override {
      if (buy) store->set_int("Stars", 3);
    }
    void late_update() override {
      if (!buy) return;
      store->set_map("Items", {{"barn", "1"}});
      writes_seen_in_frame = files->writes;
      buy = false;
    }
  };
  auto game = open("save.json");
  auto prefs = open("prefs.json");
  SaveStores stores{*game, *prefs};
  Runtime rt;
  install_saves(rt, stores);
  EXPECT_EQ(rt.service<SaveStores>(), &stores);
  Shop* shop = rt.spawn("Shop")->add_component<Shop>();
  shop->store = game.get();
  shop->files = &files_;
  rt.run_frame(0.1f);
  EXPECT_EQ(files_.writes, 0) << "a frame without changes writes nothing";
  shop->buy = true;
  rt.run_frame(0.1f);
  EXPECT_EQ(shop->writes_seen_in_frame, 0) << "nothing is written during the frame";
  EXPECT_EQ(files_.writes, 1) << "one write for both changes, at the end of the frame";
  auto reopened = open();
  EXPECT_EQ(reopened->get_int("Stars"), 3);
  EXPECT_EQ(reopened->get_map("Items"), (SaveMap{{"barn", "1"}}));
  EXPECT_FALSE(fs::exists(folder_ + "/prefs.json"));
}

// A fresh temp folder for the file layer's own tests.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = fs::temp_directory_path() / "tf-files-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(NativeFileSystemTest, WhateverIsAtTheTemporaryNameIsReplacedNeverWrittenThrough) {
  TempFolder dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string outside = dir.path() + "/outside.txt";
  const std::string folder = dir.path() + "/data";
  fs::create_directories(folder);
  write_raw(outside, "precious");
  using Plant = std::function<void(const std::string& temp, const std::string& target)>;
  struct Case {
    const char* what;
    Plant plant;
  };
  const Case cases[] = {
      {"a link at the temporary name", [&](const std::string& temp, auto&) { fs::create_symlink(outside, temp); }},
      {"a dangling link", [&](const std::string& temp, auto&) { fs::create_symlink(dir.path() + "/nowhere", temp); }},
      {"a stale temporary file", [](const std::string& temp, auto&) { write_raw(temp, "half a wr"); }},
      {"the target itself a link", [&](auto&, const std::string& target) { fs::create_symlink(outside, target); }},
  };
  NativeFileSystem files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string target = folder + "/save.json";
    c.plant(target + ".tmp", target);
    ASSERT_TRUE(files.write_file_atomic(target, "new")) << files.last_error();
    EXPECT_EQ(read_raw(outside), "precious");
    EXPECT_FALSE(fs::exists(dir.path() + "/nowhere"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(read_raw(target), "new");
    EXPECT_EQ(entries(folder), std::vector<std::string>{"save.json"});
  }
}

TEST(NativeFileSystemTest, OnlyRegularFilesAreReadAndAFifoDoesNotHang) {
  TempFolder dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string fifo = dir.path() + "/save.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  NativeFileSystem files;
  EXPECT_FALSE(files.read_file(fifo).has_value());
  EXPECT_NE(files.last_error().find("not a regular file"), std::string::npos) << files.last_error();
  EXPECT_FALSE(files.read_file(dir.path()).has_value());  // a folder
  EXPECT_FALSE(AssetFiles(dir.path()).read("save.json").has_value());  // the asset tree reads the same way

  // A store on it starts empty without waiting for a writer and moves the FIFO out of the way.
  Log log;
  log.set_echo_level(LogLevel::Error);
  SaveStore store(files, log, dir.path(), "save.json");
  EXPECT_FALSE(store.has_key("Stars"));
  EXPECT_TRUE(log.contains("save.json.broken-1"));
  store.set_int("Stars", 2);
  EXPECT_TRUE(store.commit());
  EXPECT_TRUE(fs::is_regular_file(fifo));
}

TEST(NativeFileSystemTest, AFolderLockIsHeldByOneHolderUntilItGoes) {
  using Lock = FileSystem::FolderLock;
  TempFolder dir;
  ASSERT_FALSE(dir.path().empty());
  auto first = std::make_unique<NativeFileSystem>();
  NativeFileSystem second;
  EXPECT_EQ(first->lock_folder(dir.path()), Lock::Held) << first->last_error();
  EXPECT_EQ(second.lock_folder(dir.path()), Lock::HeldElsewhere);
  EXPECT_NE(second.last_error().find("another copy"), std::string::npos) << second.last_error();
  first.reset();  // the first copy ends
  EXPECT_EQ(second.lock_folder(dir.path()), Lock::Held) << second.last_error();
  EXPECT_NE(NativeFileSystem().lock_folder(dir.path() + "/missing"), Lock::Held);
}

// A folder the saves cannot be written in is never taken for one that another copy holds. Each
// case holds for root too.
TEST(NativeFileSystemTest, AFolderThatCannotBeWrittenIsToldApartFromOneInUse) {
  using Lock = FileSystem::FolderLock;
  struct Case {
    const char* what;
    void (*lay)(const std::string& folder, const std::string& outside);
    const char* error;
  };
  const Case cases[] = {
      {".lock is a folder", [](const std::string& f, const std::string&) { fs::create_directory(f + "/.lock"); },
       ".lock: it is a folder"},
      {".lock is a link to a file", [](const std::string& f, const std::string& o) { fs::create_symlink(o, f + "/.lock"); },
       ".lock: it is a link"},
      {".lock is a link to nothing",
       [](const std::string& f, const std::string& o) { fs::create_symlink(o + ".missing", f + "/.lock"); },
       ".lock: it is a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string folder = dir.path() + "/saves";
    const std::string outside = dir.path() + "/outside.txt";
    fs::create_directory(folder);
    write_raw(outside, "keep");
    c.lay(folder, outside);
    NativeFileSystem files;
    EXPECT_EQ(files.lock_folder(folder), Lock::Unwritable);
    EXPECT_NE(files.last_error().find(c.error), std::string::npos) << files.last_error();
    EXPECT_EQ(read_raw(outside), "keep");
    EXPECT_FALSE(fs::exists(outside + ".missing")) << "nothing is created through the link";
  }

  TempFolder dir;
  const std::string folder = dir.path() + "/saves";
  fs::create_directory(folder);
  write_raw(folder + "/.lock", "");  // left by an earlier run: it still opens for writing
  const auto seen = test::in_read_only_view(folder, [&] {
    NativeFileSystem files;
    const auto lock = files.lock_folder(folder);
    return std::to_string(static_cast<int>(lock)) + " " + files.last_error();
  });
  if (!seen) GTEST_SKIP() << "this machine gives a process no mount namespace of its own";
  EXPECT_EQ(seen->substr(0, 2), std::to_string(static_cast<int>(Lock::Unwritable)) + " ") << *seen;
  EXPECT_NE(seen->find("Read-only file system"), std::string::npos) << *seen;
}

// A folder without write permission, whose lock file is left from an earlier run and still opens:
// the check is for a user the permission binds, so a test run as root tries it as "nobody".
TEST(NativeFileSystemTest, AFolderWithoutWritePermissionIsUnwritableEvenWhenItsLockFileOpens) {
  TempFolder dir;
  const std::string folder = dir.path() + "/saves";
  fs::create_directory(folder);
  write_raw(folder + "/.lock", "");
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(folder + "/.lock", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(result[0]);
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    NativeFileSystem files;
    const char outcome = files.lock_folder(folder) == FileSystem::FolderLock::Unwritable ? 'u' : 'h';
    const std::string report = outcome + files.last_error();
    ::_exit(::write(result[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 3);
  }
  ::close(result[1]);
  std::string report(256, '\0');
  const ssize_t n = ::read(result[0], report.data(), report.size());
  report.resize(n > 0 ? static_cast<size_t>(n) : 0);
  ::close(result[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(report.substr(0, 1), "u") << report;
  EXPECT_NE(report.find("write in " + folder + ": Permission denied"), std::string::npos) << report;
}

TEST(NativeFileSystemTest, AFolderBehindALinkToNothingNamesTheLink) {
  TempFolder dir;
  const std::string link = dir.path() + "/saves";
  fs::create_symlink(dir.path() + "/gone", link);
  NativeFileSystem files;
  for (const std::string& folder : {link, link + "/deeper"}) {
    EXPECT_FALSE(files.create_directories(folder));
    EXPECT_NE(files.last_error().find(link + " is a link to " + dir.path() + "/gone, which does not exist"),
              std::string::npos)
        << files.last_error();
  }
  EXPECT_FALSE(fs::exists(dir.path() + "/gone"));
}

// The crash test: a child process changes a large map and a counter in each of its frames, as fast as
// it can, and is killed at varying moments. After every kill the file must load cleanly and hold one
// whole generation of the map with the counter of the same frame, and nothing that the child
// reported as written may be lost.
SaveMap generation(int32_t n) {
  SaveMap map;
  for (int slot = 299; slot >= 0; --slot)
    map.emplace_back("slot-" + std::to_string(slot),
                     std::to_string(n) + ":" + std::to_string(slot) + ":" + std::string(200, 'x'));
  return map;
}

// The generation a map holds, or -1 when its entries do not all belong to one generation.
int32_t generation_of(const SaveMap& map) {
  if (map.empty()) return -1;
  const int32_t n = std::atoi(map[0].second.c_str());
  return map == generation(n) ? n : -1;
}

// Reports 'r' (or 'b' if it found a broken file) once the store is open, then one 'w' per generation
// written in full.
[[noreturn]] void rewrite_until_killed(const std::string& folder, int report_fd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  Log log;
  log.set_echo_level(LogLevel::Error);
  NativeFileSystem files;
  SaveStore store(files, log, folder, "save.json");
  int32_t n = store.get_int("generation").value_or(0);
  if (::write(report_fd, log.lines().empty() ? "r" : "b", 1) != 1) ::_exit(2);
  for (int i = 0; i < 100000; ++i) {
    ++n;
    // One frame's two changes: the whole new farm and its counter, committed together.
    store.set_map("farm", generation(n));
    store.set_int("generation", n);
    store.commit();
    if (store.has_unsaved_changes() || ::write(report_fd, "w", 1) != 1) ::_exit(3);
  }
  ::_exit(0);
}

TEST_F(SaveStoreTest, KilledWriterLeavesAWholeFile) {
  constexpr int kRounds = 50;
  int32_t last_seen = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Let the child finish a few generations, then kill it somewhere in a later one.
    const int wanted = 1 + round % 3;
    const std::string reports = test::run_and_kill(wanted, static_cast<useconds_t>((round * 977) % 8000),
                                             [&](int fd) { rewrite_until_killed(folder_, fd); });
    ASSERT_EQ(reports, "r" + std::string(static_cast<size_t>(wanted), 'w')) << "the child failed early";

    Log check_log;
    check_log.set_echo_level(LogLevel::Error);
    NativeFileSystem files;
    SaveStore store(files, check_log, folder_, "save.json");
    ASSERT_TRUE(check_log.lines().empty()) << check_log.lines().front();
    for (const auto& name : entries(folder_))
      EXPECT_TRUE(name == "save.json" || name == "save.json.tmp") << name;
    ASSERT_TRUE(store.has_key("farm"));
    const int32_t n = generation_of(store.get_map("farm").value());
    ASSERT_GT(n, 0) << "the map mixes generations";
    // The map and the counter changed in one frame: both kept or both lost, never one without the other.
    const int32_t counter = store.get_int("generation").value_or(0);
    EXPECT_EQ(counter, n) << "the counter and the map are of different frames";
    EXPECT_GE(counter, last_seen + wanted) << "a reported generation was lost";
    last_seen = counter;
  }
}

}  // namespace
}  // namespace tf
