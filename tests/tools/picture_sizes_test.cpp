// The size table the art step writes and the sprite library reads: whatever happened to the tree
// after the table was written, the library reports the sizes that reading the files gives, and it
// opens a picture only where the table cannot vouch for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/picture_size.h"
#include "engine/render/picture_size_table.h"
#include "engine/render/sprite_library.h"
#include "picture_size_writer.h"
#include "temp_assets.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

std::string svg(const char* width, const char* height) {
  return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + width + "\" height=\"" + height +
         "\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>";
}

std::string png_header(uint32_t w, uint32_t h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) b += char((v >> shift) & 0xff);
  b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
  return b;
}

// Every sprite the library knows against a measurement of its file, and every picture of the tree
// against the library: the same sprites, the same sizes.
void expect_sizes_as_the_files_give(const AssetFiles& files, const SpriteLibrary& lib) {
  std::map<std::string, std::string> pictures;  // sprite path → its file; an SVG wins over a PNG
  for (const std::string& file : files.list("sprites")) {
    const bool svg = file.ends_with(".svg");
    if (!svg && !file.ends_with(".png")) continue;
    std::string path = file.substr(std::string("sprites/").size(), file.size() - 4 - std::string("sprites/").size());
    if (svg || !pictures.count(path)) pictures[path] = file;
  }
  size_t measurable = 0;
  for (const auto& [path, file] : pictures) {
    std::string error;
    auto size = measure_picture(files, file, error);
    const Sprite* sprite = lib.find(path);
    if (!size) {
      EXPECT_EQ(sprite, nullptr) << file;
      continue;
    }
    ++measurable;
    ASSERT_NE(sprite, nullptr) << file << ": " << lib.problem(path);
    EXPECT_EQ(sprite->width, size->width) << file;
    EXPECT_EQ(sprite->height, size->height) << file;
  }
  EXPECT_EQ(lib.size(), measurable);
}

// What a library built on the tree opened, and what it said; its sizes are checked on the way.
struct Scan {
  std::set<std::string> pictures_opened;
  std::vector<std::pair<LogLevel, std::string>> notes;
};

Scan scan(const std::string& root) {
  AssetFiles files(root);
  Scan out;
  files.set_open_listener([&](std::string_view path) {
    if (path.ends_with(".svg") || path.ends_with(".png")) out.pictures_opened.insert(std::string(path));
  });
  SpriteLibrary lib(files);
  out.notes = lib.notes();
  files.set_open_listener({});
  expect_sizes_as_the_files_give(files, lib);
  return out;
}

bool noted(const Scan& s, LogLevel level, const std::string& text) {
  return std::any_of(s.notes.begin(), s.notes.end(),
                     [&](const auto& n) { return n.first == level && n.second.find(text) != std::string::npos; });
}

// A small tree: pictures of each kind, one that cannot be measured, one with a sidecar.
void put_pictures(const test::TempAssets& tree) {
  tree.write("sprites/UI/star.svg", svg("100", "100"));
  tree.write("sprites/UI/corner.svg", svg("120", "60"));
  tree.write("sprites/UI/corner.sprite.json", R"({"pivot": [0, 0]})");
  tree.write("sprites/GFX/wide.svg", svg("30mm", "10mm"));
  tree.write("sprites/Pics/photo.png", png_header(300, 7));
  tree.write("sprites/Pics/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g/></svg>");
  tree.write("sprites/Pics/other.png", png_header(5, 6));
  // Of corner.svg's length, written before the table: the "older file" a case moves over it.
  tree.write("old-corner.svg", svg("999", "60"));
  // A picture that is a link, and an older file of the same length a case points it at.
  tree.write("link-a.svg", svg("10", "10"));
  tree.write("link-b.svg", svg("20", "10"));
  fs::create_symlink("../../link-a.svg", fs::path(tree.root()) / "sprites/UI/linked.svg");
}

void write_table(const test::TempAssets& tree) {
  std::string error;
  auto written = art::write_picture_size_table(tree.files(), error);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(written->entries, 6u);
  EXPECT_EQ(written->unmeasured, 1u) << "the picture that cannot be measured is left to the game";
}

const char* const kUnmeasurable = "sprites/Pics/broken.svg";

TEST(PictureSizesTest, WithARightTableNoPictureIsOpened) {
  test::TempAssets tree;
  put_pictures(tree);
  write_table(tree);
  Scan s = scan(tree.root());
  EXPECT_EQ(s.pictures_opened, std::set<std::string>{kUnmeasurable}) << "only the picture the table could not measure";
  EXPECT_TRUE(noted(s, LogLevel::Debug, "sprite sizes: 6 from sprites/picture-sizes.txt, 1 measured from their files"));
}

// Each change to the tree after the table was written, made at once (as a script would): the
// pictures it touches are read again, every other size still comes from the table.
TEST(PictureSizesTest, AChangedTreeIsMeasuredWhereTheTableNoLongerHolds) {
  struct Case {
    const char* what;
    std::function<void(const test::TempAssets&)> change;
    std::set<std::string> opened;  // besides the unmeasurable picture
    const char* note;              // a debug line, or ""
  };
  auto at = [](const test::TempAssets& t, const char* relative) { return fs::path(t.root()) / relative; };
  const Case cases[] = {
      {"rewritten, same length, other size",
       [](const test::TempAssets& t) { t.write("sprites/UI/star.svg", svg("200", "100")); },
       {"sprites/UI/star.svg"}, "sprites/UI/star.svg measured from the file: its size table entry is stale"},
      {"rewritten, other length",
       [](const test::TempAssets& t) { t.write("sprites/Pics/photo.png", png_header(30, 70) + "more"); },
       {"sprites/Pics/photo.png"}, "photo.png measured from the file: its size table entry is stale"},
      {"replaced by an older file of the same length",
       [&](const test::TempAssets& t) { fs::rename(at(t, "old-corner.svg"), at(t, "sprites/UI/corner.svg")); },
       {"sprites/UI/corner.svg"}, "corner.svg measured from the file: its size table entry is stale"},
      {"a picture added", [](const test::TempAssets& t) { t.write("sprites/UI/new.svg", svg("7", "9")); },
       {"sprites/UI/new.svg"}, "sprites/UI/new.svg measured from the file: not in the size table"},
      {"a link pointed at an older file of the same length",
       [&](const test::TempAssets& t) {
         fs::remove(at(t, "sprites/UI/linked.svg"));
         fs::create_symlink("../../link-b.svg", at(t, "sprites/UI/linked.svg"));
       },
       {"sprites/UI/linked.svg"}, "linked.svg measured from the file: its size table entry is stale"},
      {"a picture gone", [&](const test::TempAssets& t) { fs::remove(at(t, "sprites/UI/star.svg")); }, {}, ""},
      {"a PNG shadowed by a new SVG of the same name",
       [](const test::TempAssets& t) { t.write("sprites/Pics/other.svg", svg("50", "60")); },
       {"sprites/Pics/other.svg"}, "other.svg measured from the file: not in the size table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempAssets tree;
    put_pictures(tree);
    write_table(tree);
    c.change(tree);
    Scan s = scan(tree.root());
    std::set<std::string> opened = c.opened;
    opened.insert(kUnmeasurable);
    EXPECT_EQ(s.pictures_opened, opened);
    if (*c.note) {
      EXPECT_TRUE(noted(s, LogLevel::Debug, c.note));
    }
  }
}

// A table that is missing or does not read whole is not used at all: every picture is measured
// from its file, and one line (never an error) says why.
TEST(PictureSizesTest, AMissingOrDamagedTableMeasuresEveryPicture) {
  test::TempAssets tree;
  put_pictures(tree);
  write_table(tree);
  const std::string good = *tree.files().read(PictureSizeTable::kFile);
  const std::string head = good.substr(0, good.find('\n') + 1);  // "picture-sizes 1 6\n"
  const std::string body = good.substr(head.size());
  const std::string first_entry = body.substr(0, body.find('\n') + 1);
  struct Case {
    const char* what;
    std::string text;  // "" removes the table
    LogLevel level;
    const char* why;
  };
  const Case cases[] = {
      {"missing", "", LogLevel::Info, "there is none"},
      {"empty", "\n", LogLevel::Warning, "line 1: expected \"picture-sizes 1 <entries>\""},
      {"cut in a line", good.substr(0, good.size() - 5), LogLevel::Warning, "line 7: cut short"},
      {"cut after a line", good.substr(0, good.rfind('\n', good.size() - 2) + 1), LogLevel::Warning,
       "5 entries where the first line says 6"},
      {"another version", "picture-sizes 2 6\n" + body, LogLevel::Warning, "line 1"},
      {"a size that is no number", head + "150 100 wide UI/star.svg\n" + body, LogLevel::Warning, "line 2: bad size"},
      {"a path out of the tree", head + "150 100 100 ../outside.svg\n" + body, LogLevel::Warning, "line 2: bad path"},
      {"a field missing", head + "150 100 UI/star.svg\n" + body, LogLevel::Warning,
       "line 2: expected <bytes> <width> <height> <path>"},
      {"a picture twice", "picture-sizes 1 7\n" + body + first_entry, LogLevel::Warning, "two entries for sprites/"},
      {"not text", std::string("\0\x01\x02\n", 4), LogLevel::Warning, "line 1"},
  };
  const std::set<std::string> all = {"sprites/UI/star.svg", "sprites/UI/corner.svg", "sprites/GFX/wide.svg",
                                     "sprites/Pics/photo.png", kUnmeasurable, "sprites/Pics/other.png",
                                     "sprites/UI/linked.svg"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text.empty()) fs::remove(fs::path(tree.root()) / PictureSizeTable::kFile);
    else tree.write(std::string(PictureSizeTable::kFile), c.text);
    Scan s = scan(tree.root());
    EXPECT_EQ(s.pictures_opened, all);
    ASSERT_EQ(s.notes.size(), 1u) << "one line, none per picture";
    EXPECT_EQ(s.notes[0].first, c.level);
    EXPECT_NE(s.notes[0].second.find(c.why), std::string::npos) << s.notes[0].second;
    EXPECT_NE(s.notes[0].second.find("every picture is measured from its file"), std::string::npos);
  }
}

TEST(PictureSizeTableTest, SizesReadBackAsTheyWereWritten) {
  const std::vector<PictureSizeEntry> entries = {
      {"sprites/UI/a b.svg", 12, {113.385826f, 37.7952766f}}, {"sprites/b.png", 0, {1, 4096}}};
  std::string error;
  auto back = parse_picture_size_table(format_picture_size_table(entries), error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ((*back)[i].file, entries[i].file);
    EXPECT_EQ((*back)[i].bytes, entries[i].bytes);
    EXPECT_EQ((*back)[i].size.width, entries[i].size.width) << "the same float, not a rounded one";
    EXPECT_EQ((*back)[i].size.height, entries[i].size.height);
  }
}

// The game's own tree as the build left it: its table has every picture, with the length and size
// that the file gives. (Whether a start there opens a picture also depends on what touched the
// tree since, so that is checked on a copy with its own table.)
TEST(BuiltAssetTreeTest, TheTableCoversEveryPicture) {
  AssetFiles files(TINYFARM_TEST_ASSET_DIR);
  auto text = files.read(PictureSizeTable::kFile);
  ASSERT_TRUE(text) << "the art step writes " << PictureSizeTable::kFile;
  std::string error;
  auto entries = parse_picture_size_table(*text, error);
  ASSERT_TRUE(entries) << error;
  std::map<std::string, PictureSizeEntry> by_file;
  for (const PictureSizeEntry& e : *entries) by_file[e.file] = e;
  size_t pictures = 0;
  for (const std::string& file : files.list("sprites")) {
    if (!file.ends_with(".svg") && !file.ends_with(".png")) continue;
    ++pictures;
    SCOPED_TRACE(file);
    auto size = measure_picture(files, file, error);
    ASSERT_TRUE(size) << error;
    ASSERT_TRUE(by_file.count(file));
    EXPECT_EQ(by_file[file].bytes, files.stamp(file)->bytes);
    EXPECT_EQ(by_file[file].size.width, size->width);
    EXPECT_EQ(by_file[file].size.height, size->height);
  }
  EXPECT_EQ(entries->size(), pictures);
}

TEST(BuiltAssetTreeTest, ACopyWithItsOwnTableStartsWithoutOpeningAPicture) {
  test::TempAssets copy;
  fs::copy(fs::path(TINYFARM_TEST_ASSET_DIR) / "sprites", fs::path(copy.root()) / "sprites", fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(art::write_picture_size_table(copy.files(), error)) << error;
  Scan s = scan(copy.root());
  EXPECT_TRUE(s.pictures_opened.empty()) << s.pictures_opened.size() << " opened, the first "
                                         << (s.pictures_opened.empty() ? "" : *s.pictures_opened.begin());
  EXPECT_TRUE(noted(s, LogLevel::Debug, " from sprites/picture-sizes.txt, 0 measured from their files"));
}

}  // namespace
}  // namespace tf
