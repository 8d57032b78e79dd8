// Each difficulty button of a chooser shows the board it leads to: as many little cards, flowers
// or vegetables as the game then puts in front of the child.
#include <sstream>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/games/grocery/grocery_game_script.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

class ChooserPicturesTest : public GameTest {
 protected:
  /// The little pictures ("Board…") on a difficulty button.
  int pictured(const std::string& button) {
    Object* b = rt().find(button);
    if (!b) return -1;
    int n = 0;
    for (const ObjectRef& child : b->children())
      if (Object* c = child.get(); c && c->name().rfind("Board", 0) == 0) ++n;
    return n;
  }
  int count_words(const std::string& reply) {
    std::istringstream in(reply);
    std::string w;
    int n = -1;  // "ok"
    while (in >> w) ++n;
    return n;
  }
};

TEST_F(ChooserPicturesTest, EachDifficultyButtonPicturesTheBoardItOpens) {
  struct Case {
    const char* chooser;
    const char* count_command;  // what the game shows, counted through the driver
  };
  const Case cases[] = {{"MemorySceneD", "list Tile"}, {"PollinateSceneD", "list Bloom"}, {"GrocerySceneD", nullptr}};
  for (const Case& c : cases) {
    for (int d = 1; d <= 3; ++d) {
      const std::string button = "Diff" + std::to_string(d) + "Btn";
      SCOPED_TRACE(std::string(c.chooser) + " " + button);
      start(c.chooser);
      ok("frames 2");
      const int shown = pictured(button);
      if (!c.count_command) {
        EXPECT_EQ(shown, GroceryGameScript::order_size(d)) << "one vegetable per item of an order";
        continue;
      }
      ok("tap " + button);
      ok("wait 1");
      EXPECT_EQ(shown, count_words(run(c.count_command)));
    }
  }
}

}  // namespace
}  // namespace tf::test
