// No dead taps: every scene at 1280x720, tapped on a grid of points. Where the topmost thing drawn
// is more than the sky and the ground, a tap there must be answered within 100 ms (six frames at
// 60 frames a second, the press and the release among them): a sound starts, or the picture
// differs from the same scene played the same way without the tap. Each tap is played on a fresh
// game with the same seed, so the only difference between the two is the tap.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/platform/draw_list.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kStep = 80;           // grid spacing, pixels
constexpr int kAnswerFrames = 6;    // 100 ms at 60 frames a second

struct SceneCase {
  const char* scene;
  const char* settle;  // what the scene needs before it is tapped (the title unfolds for 6 s)
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

// The sky and the ground: what a tap may leave unanswered.
bool sky_or_ground(const std::string& picture) {
  for (const char* part : {"sprites/Backgrounds/", "sprites/GFX/Farm/bg_", "sprites/GFX/Farm/ground_", "sprites/Title/hill"})
    if (picture.find(part) != std::string::npos) return true;
  return false;
}

// Inside the heart of a quad's box: a picture keeps a transparent margin round what it draws (an
// emoji's, a bubble's below its tail), so the outer tenth of each side counts as not drawn.
bool inside(const DrawQuad& q, float x, float y) {
  float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
  for (const Vec2& c : q.corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  const float mx = 0.1f * (x1 - x0), my = 0.1f * (y1 - y0);
  return x >= x0 + mx && x <= x1 - mx && y >= y0 + my && y <= y1 - my;
}

/// The picture drawn on top at a window pixel (top-left origin); "" for the clear colour.
std::string topmost_at(const DrawList& list, float x, float y) {
  for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
    if (it->kind == DrawItem::Kind::Text) {
      const DrawText& t = it->text;
      if (x >= t.box_min.x && x <= t.box_min.x + t.box_size.x && y >= t.box_min.y && y <= t.box_min.y + t.box_size.y)
        return "text \"" + t.text + "\"";
      continue;
    }
    if (it->quad.color.a > 0.05f && inside(it->quad, x, y)) return it->quad.picture.empty() ? "a flat colour" : it->quad.picture;
  }
  return "";
}

class DeadTapTest : public GameTest, public ::testing::WithParamInterface<SceneCase> {
 protected:
  /// A fresh game at the scene, settled; the sounds heard so far are forgotten.
  void fresh() {
    start(GetParam().scene, kWidth, kHeight, 1);
    ok(GetParam().settle);
    run("heard");
  }
  struct Played {
    std::vector<DrawList> frames;
    std::string heard;
  };
  /// Six frames, with a tap at (x, y) in window pixels from the top-left, or none.
  Played play(int x, int y, bool tap) {
    Played p;
    const std::string at = std::to_string(x) + " " + std::to_string(kHeight - y);
    for (int f = 0; f < kAnswerFrames; ++f) {
      if (tap && f == 0) ok("down " + at);
      else if (tap && f == 1) ok("up");
      else ok("frames 1");
      p.frames.push_back(host().draw_list());
      if (run("scene") != "ok " + std::string(GetParam().scene)) {
        p.heard += " (another scene)";
        break;
      }
    }
    const std::string heard = run("heard");
    if (heard != "ok") p.heard += heard;
    return p;
  }
};

TEST_P(DeadTapTest, EveryTapOnSomethingDrawnAboveTheGroundIsAnsweredWithin100Ms) {
  fresh();
  const DrawList settled = host().draw_list();
  const Played still = play(0, 0, false);
  std::vector<std::string> silent;
  int tried = 0;
  for (int y = kStep / 2; y < kHeight; y += kStep)
    for (int x = kStep / 2; x < kWidth; x += kStep) {
      const std::string under = topmost_at(settled, static_cast<float>(x), static_cast<float>(y));
      if (under.empty() || sky_or_ground(under)) continue;
      ++tried;
      fresh();
      const Played tapped = play(x, y, true);
      const bool answered = tapped.heard != still.heard || tapped.frames != still.frames;
      if (!answered) silent.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") on " + under);
    }
  EXPECT_GT(tried, 0);
  std::string list;
  for (const std::string& s : silent) list += "\n  " + s;
  EXPECT_TRUE(silent.empty()) << silent.size() << " of " << tried << " taps went unanswered:" << list;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DeadTapTest,
    ::testing::Values(SceneCase{"Title", "wait 6"}, SceneCase{"MainScene", "wait 1"},
                      SceneCase{"MemorySceneD", "wait 1"}, SceneCase{"PollinateSceneD", "wait 1"},
                      SceneCase{"GrocerySceneD", "wait 1"}, SceneCase{"MemoryScene", "wait 2"},
                      SceneCase{"PollinateScene", "wait 4"}, SceneCase{"GroceryScene", "wait 2.5"},
                      SceneCase{"GrowScene", "wait 3.5"}, SceneCase{"MyFarm", "wait 2"}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace tf::test
