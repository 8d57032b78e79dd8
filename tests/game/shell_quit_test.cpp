// The main menu's quit control: only a press held on it for two seconds, while its ring fills,
// ends the game; a release, a slide off or taps do nothing. It sits far from every home and sound
// button of every scene, at every screen shape.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

// Cases give pointer commands as text and place them with screen_of("QuitBtn"), since the
// control's position depends on the screen's size.
class QuitTest : public GameTest {
 protected:
  /// The ring's pieces that are drawn now; -1 while the ring is hidden.
  int ring_pieces_lit() {
    // find gives null for a hidden ring, which keeps "no ring" (-1) apart from "ring shown but
    // still empty" (0).
    Object* ring = rt().find("QuitRing");
    if (!ring) return -1;
    int lit = 0;
    // Pieces stay children of the ring whether lit or not; only their Image is switched on or off.
    // Empty references and children without an Image are skipped.
    for (const ObjectRef& piece : ring->children())
      if (Image* image = piece.get() ? piece.get()->get_component<Image>() : nullptr; image && image->enabled()) ++lit;
    return lit;
  }
};

TEST_F(QuitTest, OnlyAPressHeldTwoSecondsOnTheControlQuits) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "QUIT" stands for the control's centre
    bool quits;
  } const cases[] = {
      {"held two seconds", {"down QUIT", "wait 2"}, true},
      {"released at 1.5 s", {"down QUIT", "wait 1.5", "up", "wait 3"}, false},
      {"a tap", {"tap QuitBtn", "wait 3"}, false},
      {"two quick taps", {"tap QuitBtn", "frames 3", "tap QuitBtn", "wait 3"}, false},
      {"two holds of 1.5 s", {"down QUIT", "wait 1.5", "up", "down QUIT", "wait 1.5", "up", "wait 1"}, false},
      {"slid off at 1.5 s and kept down", {"down QUIT", "wait 1.5", "move 640 360", "wait 3"}, false},
      {"pressed beside it and slid on", {"down 640 360", "move QUIT", "wait 3"}, false},
  };
  // The two holds add up to 3 s, yet neither reaches 2 s alone, so the held time must start from
  // zero with each press.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start("MainScene");
    ok("frames 2");
    std::string quit = screen_of("QuitBtn");
    ASSERT_FALSE(quit.empty());
    // Copied, not referenced, because the placeholder is replaced inside the string.
    for (std::string step : c.steps) {
      // The search is case-sensitive, so "tap QuitBtn" passes unchanged while "down QUIT" becomes
      // "down" with the control's two coordinates.
      if (auto at = step.find("QUIT"); at != std::string::npos) step.replace(at, 4, quit);
      ok(step);
    }
    EXPECT_EQ(rt().quit_requested(), c.quits);
    EXPECT_EQ(rt().scene_name(), "MainScene");
  }
}

TEST_F(QuitTest, TheRingFillsWhileHeldAndEmptiesOnRelease) {
  start("MainScene");
  ok("frames 2");
  EXPECT_EQ(ring_pieces_lit(), -1) << "no ring before a press";
  ok("down " + screen_of("QuitBtn"));
  EXPECT_EQ(ring_pieces_lit(), 0);
  ok("wait 0.5");
  // A quarter of the two seconds has passed. Both samples fit six pieces a second: 0.5 × 6 = 3
  // here and 1.5 × 6 = 9 below.
  EXPECT_EQ(ring_pieces_lit(), 3);
  ok("wait 1");
  EXPECT_EQ(ring_pieces_lit(), 9);
  EXPECT_FALSE(rt().quit_requested());
  ok("up");
  EXPECT_EQ(ring_pieces_lit(), -1);
  ok("down " + screen_of("QuitBtn"));
  EXPECT_EQ(ring_pieces_lit(), 0) << "a new press starts from empty";
}

// The menu's grown-up controls (the quit control and the parents' button) lie where no home or
// sound button of any scene does, so a child tapping home again and again never lands on them.
TEST_F(QuitTest, TheControlIsFarFromEveryHomeAndSoundButtonAtEveryShape) {
  struct Shape {
    int width, height;
  } const shapes[] = {{1280, 720}, {1024, 768}, {1560, 720}, {768, 1024}};
  const std::vector<std::string> scenes = menu_and_game_scenes();
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    start("MainScene", s.width, s.height);
    ok("frames 2");
    std::vector<std::pair<std::string, Vec2>> grown_up;
    for (const char* control : {"QuitBtn", "ParentBtn"}) grown_up.emplace_back(control, screen_point(control));
    for (const std::string& scene : scenes) {
      SCOPED_TRACE(scene);
      ok("load " + scene);
      for (const char* button : {"HomeBtn", "SoundBtn"}) {
        if (scene == "MainScene" && std::string(button) == "HomeBtn") continue;
        ASSERT_FALSE(screen_of(button).empty()) << button;
        const Vec2 at = screen_point(button);
        for (const auto& [control, where] : grown_up) {
          float apart = (at - where).length();
          EXPECT_GT(apart, 0.5f * static_cast<float>(std::min(s.width, s.height))) << button << " and " << control;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tf::test
