// The asset tree as it lies on disk: subfolders that are links (to a shared art folder, to a build
// tree) list and read under the tree's own names; ".." still never leaves the tree; a FIFO is found
// but never read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/asset_files.h"

namespace tf {
namespace {
namespace fs = std::filesystem;

// outside/ holds the real files; tree/ is the asset tree, mostly made of links into outside/.
class LinkedTreeTest : public ::testing::Test {
 protected:
  LinkedTreeTest() {
    static int counter = 0;
    base_ = fs::temp_directory_path() / ("tinyfarm-links-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(base_);
    write("outside/scenes/Main.json", "main");
    write("outside/art/UI/star.svg", "star");
    write("outside/secret.txt", "secret");
    write("tree/templates/Prefabs/Star.json", "prefab");
    fs::create_directory_symlink("../outside/scenes", base_ / "tree/scenes");     // relative link
    fs::create_directory_symlink(base_ / "outside/art", base_ / "tree/sprites");  // absolute link
    fs::create_directory_symlink("../..", base_ / "tree/templates/Prefabs/loop");   // back to tree/
    fs::create_symlink(base_ / "outside/secret.txt", base_ / "tree/sprites-note.txt");
    fs::create_symlink(base_ / "outside/gone", base_ / "tree/scenes-gone");  // a broken link
    fs::create_directory_symlink(base_ / "outside/gone-folder", base_ / "tree/templates/Gone");
  }
  ~LinkedTreeTest() override {
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((base_ / relative).parent_path());
    std::ofstream(base_ / relative, std::ios::binary) << text;
  }
  std::string tree() const { return (base_ / "tree").string(); }

  fs::path base_;
};

TEST_F(LinkedTreeTest, LinkedFoldersListUnderTheTreesOwnNamesAndReadBack) {
  AssetFiles files(tree());
  const std::vector<std::string> all = {"scenes/Main.json", "sprites-note.txt", "sprites/UI/star.svg",
                                        "templates/Prefabs/Star.json"};
  EXPECT_EQ(files.list(""), all) << "each file once; the loop back to the tree is not walked again, broken links are passed over";
  EXPECT_EQ(files.list("scenes"), std::vector<std::string>{"scenes/Main.json"});
  EXPECT_EQ(files.list("sprites/UI"), std::vector<std::string>{"sprites/UI/star.svg"});
  for (const std::string& name : all) {
    EXPECT_TRUE(files.exists(name)) << name;
    EXPECT_TRUE(files.read(name).has_value()) << name;
  }
  EXPECT_EQ(files.read("scenes/Main.json"), "main");
  EXPECT_EQ(files.read("sprites/UI/star.svg"), "star");
}

TEST_F(LinkedTreeTest, DotDotStillNeverLeavesTheTree) {
  AssetFiles files(tree());
  for (const char* path : {"../outside/secret.txt", "scenes/../../outside/secret.txt", "sprites/../../outside/secret.txt",
                           "/etc/hostname"}) {
    EXPECT_FALSE(files.read(path).has_value()) << path;
    EXPECT_FALSE(files.exists(path)) << path;
    EXPECT_TRUE(files.list(path).empty()) << path;
    EXPECT_EQ(files.full_path(path), "") << path;
  }
}

TEST_F(LinkedTreeTest, ARootGivenWithATrailingSlashOrDotListsTheSameNames) {
  const std::vector<std::string> want = AssetFiles(tree()).list("scenes");
  EXPECT_EQ(AssetFiles(tree() + "/").list("scenes"), want);
  EXPECT_EQ(AssetFiles(tree() + "/.").list("scenes"), want);
}

// Something that is not a regular file where an asset should be (a FIFO) is found, so data naming
// it loads, but is never read (reading would hang); a folder is not a file.
TEST_F(LinkedTreeTest, AFifoIsFoundButNeverReadAndAFolderIsNoFile) {
  fs::create_directories(base_ / "tree/sounds");
  ASSERT_EQ(::mkfifo((base_ / "tree/sounds/click.wav").c_str(), 0644), 0);
  AssetFiles files(tree());
  EXPECT_TRUE(files.exists("sounds/click.wav"));
  EXPECT_FALSE(files.read("sounds/click.wav").has_value());
  EXPECT_FALSE(files.exists("sounds"));
  EXPECT_FALSE(files.exists("scenes-gone")) << "a link to nothing is nothing";
}

// A file reads back whole and byte for byte (NULs, line ends, bytes above 127), whatever its size
// is next to the blocks it is read in: empty, one byte, and either side of 16 and 64 KiB.
TEST_F(LinkedTreeTest, AFileOfAnySizeReadsBackWholeAndExact) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{16383}, size_t{16384}, size_t{16385}, size_t{65536},
                      size_t{200003}}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) % 256);
    write("tree/sounds/clip.ogg", bytes);
    auto read = AssetFiles(tree()).read("sounds/clip.ogg");
    ASSERT_TRUE(read.has_value()) << size << " bytes";
    EXPECT_EQ(read->size(), size);
    EXPECT_TRUE(*read == bytes) << size << " bytes read back different";
  }
}

// The first and last bytes of a file, for headers read without the whole file: exact, whether the
// file is shorter than, as long as or longer than the bytes asked for; a FIFO, a folder and a path
// out of the tree read as nothing, as with read().
TEST_F(LinkedTreeTest, HeadAndTailAreTheFilesOwnFirstAndLastBytes) {
  struct Case {
    size_t file_bytes, asked;
  } cases[] = {{0, 16}, {10, 16}, {16, 16}, {17, 16}, {200003, 65536}, {5, 0}};
  for (const Case& c : cases) {
    std::string bytes(c.file_bytes, '\0');
    for (size_t i = 0; i < c.file_bytes; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) % 256);
    write("tree/sounds/clip.ogg", bytes);
    AssetFiles files(tree());
    auto head = files.read_head("sounds/clip.ogg", c.asked);
    auto tail = files.read_tail("sounds/clip.ogg", c.asked);
    ASSERT_TRUE(head && tail) << c.file_bytes << " bytes";
    const size_t n = std::min(c.file_bytes, c.asked);
    EXPECT_TRUE(*head == bytes.substr(0, n)) << c.file_bytes << " bytes, first " << c.asked;
    EXPECT_TRUE(*tail == bytes.substr(c.file_bytes - n)) << c.file_bytes << " bytes, last " << c.asked;
  }
  fs::create_directories(base_ / "tree/sounds");
  ASSERT_EQ(::mkfifo((base_ / "tree/sounds/pipe.ogg").c_str(), 0644), 0);
  AssetFiles files(tree());
  for (const char* path : {"sounds/pipe.ogg", "sounds", "../outside/secret.txt", "sounds/none.ogg"}) {
    EXPECT_FALSE(files.read_tail(path, 16).has_value()) << path;
  }
}

}  // namespace
}  // namespace tf
