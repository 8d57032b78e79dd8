// The SDL canvas drawn into a PNG and read back: every kind of draw item where and how the list
// says, labels aligned and wrapped in their boxes, and clear failures for unusable lists or files.
#include "sdl_backend_fixture.h"

namespace tf {
namespace {

using namespace sdl_test;

// ---- the canvas, drawn into a PNG ----

TEST(SdlCanvasPicture, DrawsEveryKindOfItemWhereAndHowTheListSays) {
  BackendAssets assets;
  // The missing-picture check at the end reads this log, so it has to be passed to the render
  // call.
  Log log;
  // Kept after the test, so a person can look at it.
  std::string file =
      (std::filesystem::temp_directory_path() / ("tinyfarm-sdl-canvas-" + std::to_string(::getpid()) + ".png")).string();
  std::string error;
  // An assertion rather than an expectation, because everything below reads the file this call
  // writes.
  ASSERT_TRUE(render_draw_list_to_png(sample_list(), assets.files(), file, error, &log)) << error;
  Picture png(file);
  ASSERT_TRUE(png.ok());
  // The probes and counted regions below are fixed pixel positions, valid only for a picture of
  // exactly 320 × 200.
  ASSERT_EQ(png.width(), 320);
  ASSERT_EQ(png.height(), 200);

  struct Probe {
    const char* what;
    int x, y;
    Rgb want;
  };
  // The upright picture has red and blue above green and yellow; mirroring swaps left and right
  // but leaves top and bottom alone. A partial fill must cut the picture, not squash it: at y 33,
  // just inside the bottom fill, green from the lower half is wanted where a squashed picture
  // would show red. White times a tint is the tint itself, so that probe reads the tint directly.
  // The half-transparent one wants 153 in each channel, midway between 255 and 51.
  const Probe probes[] = {
      {"the diamond's middle", 50, 50, kRed},
      {"the diamond's top, not under the bar", 50, 25, kRed},
      {"the bar drawn over the diamond", 65, 50, kGreen},
      {"inside the diamond's bounds but outside the turned square", 22, 22, kBackground},
      {"inside the diamond's bounds but outside the turned square", 22, 78, kBackground},
      {"upright picture, top-left", 120, 20, kRed},
      {"upright picture, top-right", 140, 20, kBlue},
      {"upright picture, bottom-left", 120, 40, kGreen},
      {"upright picture, bottom-right", 140, 40, kYellow},
      {"mirrored picture, top-left", 180, 20, kBlue},
      {"mirrored picture, top-right", 200, 20, kRed},
      {"mirrored picture, bottom-left", 180, 40, kYellow},
      {"mirrored picture, bottom-right", 200, 40, kGreen},
      {"filled from the bottom: the empty upper half", 240, 20, kBackground},
      {"filled from the bottom: the empty upper half", 260, 25, kBackground},
      {"filled from the bottom: the top of the fill shows the picture's lower half", 240, 33, kGreen},
      {"filled from the bottom: lower right", 260, 45, kYellow},
      {"filled from the left: the fill's right edge is still the picture's left half", 127, 80, kRed},
      {"filled from the left: lower part", 115, 100, kGreen},
      {"filled from the left: the empty right half", 140, 90, kBackground},
      {"tinted white picture", 190, 90, {255, 128, 0}},
      {"half-transparent white over the background", 250, 90, {153, 153, 153}},
      {"stretched bitmap", 30, 130, kMagenta},
      {"missing picture: nothing drawn", 80, 130, kBackground},
      {"empty screen", 300, 30, kBackground},
  };
  // Expectations, not assertions, so one run reports every probe that is off, with its position
  // and both colours.
  for (const Probe& p : probes) {
    EXPECT_TRUE(near(png.at(p.x, p.y), p.want))
        << p.what << " at (" << p.x << "," << p.y << "): " << show(png.at(p.x, p.y)) << ", want " << show(p.want);
  }

  // The label: white letters with a black outline in the left part of its box, nothing beyond.
  auto white = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  // Smoothed pixels between letter and outline can fall between the two thresholds and count as
  // neither, so the counts below are only lower limits.
  auto black = [](Rgb c) { return c.r < 25 && c.g < 25 && c.b < 25; };
  // Regions are given as left, top, right, bottom. Counting pixels over an area, instead of
  // probing single ones, keeps the check independent of exact letter shapes.
  EXPECT_GT(png.count(110, 130, 210, 190, white), 60) << "letters in the left half of the box";
  EXPECT_GT(png.count(105, 130, 210, 190, black), 60) << "outline around the letters";
  EXPECT_EQ(png.count(230, 128, 320, 200, white), 0) << "a left-aligned short word leaves the box's right part empty";
  EXPECT_EQ(png.count(100, 110, 320, 126, white), 0) << "nothing above the label's box";

  // The missing picture is named once, however often it is drawn.
  int lines = 0;
  // A line adds at most one however often it holds the path, so the sum is the number of log lines
  // naming the picture. Zero fails as well as two.
  for (const std::string& line : log.lines()) lines += line.find("sprites/missing.svg") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

// Draws the same word in two boxes stacked in one picture: the upper box covers rows 0 to 60, the
// lower one rows 60 to 120. Each is checked twice, for letters where they belong and for none
// elsewhere, since either check alone would pass for a label that is smeared or missing.
TEST(SdlCanvasPicture, CentredAndRightAlignedLabelsSitInTheirPlaceInTheBox) {
  BackendAssets assets;
  DrawList list;
  list.width = 300;
  list.height = 120;
  // Dark blue has no red or green, so the background can never pass the white test below, which
  // needs all three channels above 200.
  list.clear = {0, 0, 0.5f, 1};
  list.items.push_back(label("Hi", {0, 0}, {300, 60}, 28, TextAlign::Center));
  DrawItem right = label("Hi", {0, 60}, {300, 60}, 28, TextAlign::Right);
  right.text.valign = TextVAlign::Bottom;
  right.text.outline_px = 0;
  right.text.bold = true;
  list.items.push_back(right);
  std::string file = assets.root() + "/labels.png";
  std::string error;
  ASSERT_TRUE(render_draw_list_to_png(list, assets.files(), file, error)) << error;
  Picture png(file);
  ASSERT_TRUE(png.ok());
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  EXPECT_GT(png.count(120, 0, 180, 60, white), 20) << "centred letters in the middle";
  // The strips from 100 to 120 and from 180 to 200 are left unchecked, as slack for the width of
  // the letters.
  EXPECT_EQ(png.count(0, 0, 100, 60, white) + png.count(200, 0, 300, 60, white), 0) << "centred: sides empty";
  EXPECT_GT(png.count(240, 90, 300, 120, white), 20) << "right and bottom aligned letters in the lower right corner";
  // The two regions form an L around the lower right corner: the left 200 columns at full box
  // height, then the remaining columns down to row 80.
  EXPECT_EQ(png.count(0, 60, 200, 120, white) + png.count(200, 60, 300, 80, white), 0)
      << "right and bottom aligned: the rest of the box empty";
}

// The box spans x 40 to 160 and y 10 to 110. A centred sentence kept on one line would spill past
// both sides, which the first count catches; the other two look for letters on either side of the
// centre line at y 60.
TEST(SdlCanvasPicture, LabelWiderThanItsBoxWrapsAtSpaces) {
  BackendAssets assets;
  DrawList list;
  list.width = 200;
  list.height = 120;
  list.clear = {0, 0, 0, 1};
  DrawItem sentence = label("Tap the big red apple", {40, 10}, {120, 100}, 20, TextAlign::Center);
  sentence.text.outline_px = 0;
  list.items.push_back(sentence);
  std::string file = assets.root() + "/wrapped.png";
  std::string error;
  ASSERT_TRUE(render_draw_list_to_png(list, assets.files(), file, error)) << error;
  Picture png(file);
  ASSERT_TRUE(png.ok());
  // Red alone is enough here, as the background is black.
  auto lit = [](Rgb c) { return c.r > 128; };
  // Two pixels beside each edge of the box, 38 to 40 and 160 to 162, are not counted.
  EXPECT_EQ(png.count(0, 0, 38, 120, lit) + png.count(162, 0, 200, 120, lit), 0) << "no letters beside the box";
  // Two lines or more around the middle of the box: letters above and below its centre line.
  EXPECT_GT(png.count(40, 30, 160, 58, lit), 20);
  EXPECT_GT(png.count(40, 62, 160, 90, lit), 20);
}

// Covers two separate failures, each of which must return false and leave a message naming its
// cause: a list that was never given a width and height, and a file in a folder that does not
// exist.
TEST(SdlCanvasPicture, FailsClearlyForAnUnusableListOrFile) {
  BackendAssets assets;
  std::string error;
  DrawList empty;
  EXPECT_FALSE(render_draw_list_to_png(empty, assets.files(), assets.root() + "/a.png", error));
  EXPECT_NE(error.find("size"), std::string::npos) << error;
  DrawList list;
  list.width = 8;
  // With a valid size the list is usable even without items, so this failure has to come from the
  // path.
  list.height = 8;
  // Emptied so that the message checked next cannot be left over from the first call.
  error.clear();
  EXPECT_FALSE(render_draw_list_to_png(list, assets.files(), assets.root() + "/no/such/folder/a.png", error));
  EXPECT_NE(error.find("no/such/folder/a.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace tf
