// The Pair game's board as the child finds it: the board of the chosen difficulty alone, the deal
// (a random permutation, drawn once), the covered tiles, the Pair tune; the pair rule on sprite
// names; the tile's half turn; the comparison's sound.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/rect.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/games/pair/flip.h"
#include "game/games/pair/memory_game_script.h"
#include "game/games/pair/play_correct_sound_script.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

class PairBoardTest : public GameTest {
 protected:
  /// Opens the Pair game at difficulty `d` through its chooser, as the child does.
  void open_game(int d, uint64_t seed = 1) {
    ASSERT_NO_FATAL_FAILURE(start("MemorySceneD", 1280, 720, seed));
    choose_difficulty(d);
  }
  MemoryGameScript& game() { return *rt().find("MemoryGame")->get_component<MemoryGameScript>(); }
  /// The tile objects of the board for `n` tiles, in the order of the controller's list.
  std::vector<Object*> board(int n) {
    const auto& list = n == 12 ? game().pair12BtnList : n == 8 ? game().pair8BtnList : game().pair4BtnList;
    std::vector<Object*> out;
    for (const ObjectRef& r : list) out.push_back(r.get());
    return out;
  }
  static std::string sprite_name(const Object& tile) {
    const Image* img = tile.get_component<Image>();
    return img && img->sprite() ? img->sprite()->name : "";
  }
};

TEST_F(PairBoardTest, EachDifficultyShowsItsBoardDealtAsAPermutationThatASecondDealKeeps) {
  struct Case {
    int difficulty, tiles;
    const char *shown, *hidden1, *hidden2;
  } const cases[] = {{1, 4, "Board4", "Board8", "Board12"},
                     {2, 8, "Board8", "Board4", "Board12"},
                     {3, 12, "Board12", "Board4", "Board8"}};
  const std::vector<std::string> load_order = {"0b", "0t", "1b", "1t", "2b", "2t",
                                               "3b", "3t", "4b", "4t", "5b", "5t"};
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
    open_game(c.difficulty);
    MemoryGameScript& g = game();
    EXPECT_EQ(g.startTileAmount, c.tiles);
    EXPECT_NE(rt().find(c.shown), nullptr);
    EXPECT_EQ(rt().find(c.hidden1), nullptr);
    EXPECT_EQ(rt().find(c.hidden2), nullptr);
    EXPECT_EQ(rt().find("ComparePanel"), nullptr) << "the compare panel starts hidden";

    // The sprites load in name order, the members of each pair side by side.
    std::vector<std::string> names;
    for (const Sprite* s : g.sprites) names.push_back(s->name);
    EXPECT_EQ(names, load_order);

    // The deal: a permutation of 0..N-1, the draw list used up, tile rrTList[i] showing sprite i.
    std::vector<int> sorted = g.rrTList;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(c.tiles);
    for (int i = 0; i < c.tiles; ++i) expected[i] = i;
    EXPECT_EQ(sorted, expected);
    EXPECT_TRUE(g.rrList.empty());
    std::vector<Object*> tiles = board(c.tiles);
    std::vector<std::string> dealt;
    for (int i = 0; i < c.tiles; ++i) {
      EXPECT_EQ(sprite_name(*tiles[g.rrTList[i]]), load_order[i]) << "place " << i;
      dealt.push_back(sprite_name(*tiles[i]));
    }
    // Whole pairs only: every pair key on the board twice, once as "b" and once as "t".
    std::map<char, std::string> members;
    for (const std::string& n : dealt) members[n[0]] += n[1];
    EXPECT_EQ(members.size(), static_cast<size_t>(c.tiles / 2));
    for (auto& [key, letters] : members) {
      std::sort(letters.begin(), letters.end());
      EXPECT_EQ(letters, "bt") << "pair " << key;
    }

    // Every tile is named by its number on its board, is covered, and takes taps.
    std::string listed = "ok";
    for (int k = 1; k <= c.tiles; ++k) listed += " Tile" + std::to_string(k);
    EXPECT_EQ(run("list Tile"), listed) << "no other object's name has Tile in it";
    for (int k = 0; k < c.tiles; ++k) {
      EXPECT_EQ(tiles[k]->name(), "Tile" + std::to_string(k + 1));
      EXPECT_TRUE(tiles[k]->find_child("Cover")->active_in_hierarchy()) << tiles[k]->name();
      EXPECT_TRUE(tiles[k]->get_component<Button>()->clickable()) << tiles[k]->name();
    }

    // A second deal draws nothing and puts the same sprites on the same tiles.
    const std::vector<int> order = g.rrTList;
    g.ClickShuffleSprites();
    EXPECT_EQ(g.rrTList, order);
    for (int k = 0; k < c.tiles; ++k) EXPECT_EQ(sprite_name(*tiles[k]), dealt[k]);

    // The Pair tune replaces the main tune while the game runs.
    ok("frames 2");
    EXPECT_GE(plays("sounds/music_pair"), 1u);
    EXPECT_EQ(rt().service<AudioSystem>()->recent_plays().back().clip, "sounds/music_pair");
  }
}

TEST_F(PairBoardTest, StartedWithoutAChosenDifficultyItPlaysTheSmallBoardAndSaysSoOnce) {
  start("MemoryScene");
  ok("frames 2");
  EXPECT_EQ(game().difficulty, 1);
  EXPECT_NE(rt().find("Board4"), nullptr);
  EXPECT_EQ(rt().find("Board8"), nullptr);
  EXPECT_EQ(rt().find("Board12"), nullptr);
  std::map<std::string, std::vector<Object*>> pairs;  // by pair key
  for (Object* tile : board(4)) {
    ASSERT_TRUE(tile && tile->active_in_hierarchy());
    pairs[sprite_name(*tile).substr(0, 1)].push_back(tile);
  }
  EXPECT_EQ(pairs.size(), 2u) << "two pairs dealt";
  size_t said = 0;
  for (const std::string& line : rt().log().lines()) said += line.find("no difficulty chosen") != std::string::npos;
  EXPECT_EQ(said, 1u);
  // It plays: a pair found scores.
  ok("tap " + pairs.begin()->second[0]->name());
  ok("tap " + pairs.begin()->second[1]->name());
  ok("wait 4.6");
  EXPECT_EQ(game().score, 1);
}

TEST(PairDeal, EveryOrderOfTheSmallBoardIsAboutEquallyLikely) {
  // 24 orders of 4 tiles, 2400 deals: each order about 100 times.
  Runtime rt{7};
  Object* o = rt.spawn("MemoryGame");
  std::map<std::vector<int>, int> seen;
  for (int run = 0; run < 2400; ++run) {
    auto* g = o->add_component<MemoryGameScript>();
    g->startTileAmount = 4;
    g->ClickShuffleSprites();
    ++seen[g->rrTList];
  }
  EXPECT_EQ(seen.size(), 24u);
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 55);
    EXPECT_LT(count, 145);
  }
}

TEST_F(PairBoardTest, RaisingTheTileCountThenDealingOrPlayingStaysInsideTheDrawnOrder) {
  open_game(1);
  MemoryGameScript& g = game();
  for (auto raise : {&MemoryGameScript::Click8Tiles, &MemoryGameScript::Click12Tiles}) {
    (g.*raise)();
    EXPECT_NE(rt().find("Board4"), nullptr) << "no other board is shown";
    g.ClickShuffleSprites();  // 4 places drawn, 8 or 12 tiles asked for
    EXPECT_EQ(g.rrTList.size(), 4u);
  }
  // The 12-tile board's tiles at the four drawn places got the first four sprites; the rest none.
  std::vector<Object*> twelve = board(12);
  std::set<int> drawn(g.rrTList.begin(), g.rrTList.end());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite_name(*twelve[g.rrTList[i]]), g.sprites[i]->name);
  for (int k = 4; k < 12; ++k) EXPECT_EQ(sprite_name(*twelve[k]), "");
  // A turn with the count at 8 switches the 8-tile list off and on at the drawn places only.
  g.Click8Tiles();
  std::vector<Object*> eight = board(8);
  auto interactable = [&](int k) { return eight[k]->get_component<Button>()->interactable(); };
  ok("tap Tile1");
  ok("tap Tile2");
  ok("wait 0.5");
  for (int k = 0; k < 8; ++k) EXPECT_EQ(interactable(k), drawn.count(k) == 0) << "8-tile list entry " << k;
  ok("wait 4.5");
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(interactable(k)) << "8-tile list entry " << k;
}

TEST(PairNames, APairIsOneKeyWithTwoDifferentMembersAndShortNamesNeverMatch) {
  struct Case {
    const char *first, *second;
    bool pair;
  } const cases[] = {
      {"0b", "0t", true},  {"0t", "0b", true},   {"5t", "5b", true},  {"0b", "0b", false},
      {"0t", "0t", false}, {"0b", "1t", false},  {"1t", "0b", false}, {"a", "0t", false},
      {"0t", "a", false},  {"0", "0t", false},   {"0t", "", false},   {"", "", false},
  };
  Runtime rt{1};
  Object* o = rt.spawn("MemoryGame");
  auto* g = o->add_component<MemoryGameScript>();
  for (const Case& c : cases) {
    g->spriteName1 = c.first;
    g->spriteName2 = c.second;
    g->isSpriteNameFilled = g->spriteName1 != "a" && g->spriteName2 != "a";
    EXPECT_EQ(g->CompareSpriteStrings(), c.pair) << '"' << c.first << "\" \"" << c.second << '"';
  }
}

TEST(PairFlip, AHalfTurnTakesOnePointTwoSecondsAndRestsAtExactlyOneEighty) {
  Runtime rt{1};
  Object* tile = rt.spawn("Tile1");
  auto* flip = tile->add_component<Flip>();
  constexpr float kDt = 1.0f / 60;
  rt.run_frame(kDt);
  flip->FlipOnClick();
  int frames = 0;
  float last_y = 0;
  while (flip->isflipping && frames < 200) {
    rt.run_frame(kDt);
    ++frames;
    if (flip->isflipping) {
      EXPECT_GT(flip->getAngleV.y, last_y) << "turns one way only";
      last_y = flip->getAngleV.y;
    }
  }
  EXPECT_NEAR(frames * kDt, 1.2f, kDt + 1e-4f);
  EXPECT_TRUE(tile->local_euler() == (Vec3{0, 180, 0}));
  // Once more from the rest: the turn ends in the next frame, where it was.
  flip->FlipOnClick();
  rt.run_frame(kDt);
  EXPECT_FALSE(flip->isflipping);
  EXPECT_TRUE(tile->local_euler() == (Vec3{0, 180, 0}));
  // A frame that overshoots still rests at exactly 180.
  tile->set_local_euler({0, 170, 0});
  flip->FlipOnClick();
  rt.run_frame(0.1f);
  EXPECT_TRUE(tile->local_euler() == (Vec3{0, 180, 0}));
}

TEST_F(PairBoardTest, TheComparisonSoundIsWrongUntilAPairIsChosenThenProgressAndCorrectTogether) {
  open_game(1);
  auto* sound = game().comparePanel.get()->get_component<PlayCorrectSoundScript>();
  ASSERT_NE(sound, nullptr);
  auto* audio = rt().service<AudioSystem>();
  audio->clear_recent_plays();
  sound->PlayCorrectGuessSnd();
  ASSERT_EQ(audio->recent_plays().size(), 1u);
  EXPECT_EQ(audio->recent_plays()[0].clip, "sounds/wrong") << "nothing chosen yet";

  // A pair chosen: while the compare panel that carries the script is open, it answers for it.
  std::vector<Object*> tiles = board(4);
  int partner = 1;
  while (sprite_name(*tiles[partner])[0] != sprite_name(*tiles[0])[0]) ++partner;
  ok("tap Tile1");
  ok("tap Tile" + std::to_string(partner + 1));
  ok("wait 1.6");
  ASSERT_TRUE(game().comparePanel.active());
  audio->clear_recent_plays();
  sound->PlayCorrectGuessSnd();
  std::vector<std::string> clips;
  for (const auto& p : audio->recent_plays()) clips.push_back(p.clip);
  ASSERT_EQ(clips, (std::vector<std::string>{"sounds/progress", "sounds/correct"}));
  EXPECT_EQ(audio->recent_plays()[0].time, audio->recent_plays()[1].time) << "together";
}

}  // namespace
}  // namespace tf::test

namespace tf::test {
namespace {

// The open compare panel hides the whole board at every screen shape: no tile's frame shows
// around it.
TEST_F(PairBoardTest, TheOpenComparePanelCoversEveryTileAtEveryShape) {
  const std::pair<int, int> shapes[] = {{1280, 720}, {1024, 768}, {1560, 720}, {768, 1024}};
  for (auto [w, h] : shapes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    start("MemorySceneD", w, h);
    ASSERT_NO_FATAL_FAILURE(choose_difficulty(3));
    ok("tap Tile1");
    ok("tap Tile2");
    ok("wait 2");  // the panel is open
    Object* panel = rt().find("ComparePanel");
    ASSERT_TRUE(panel);
    std::array<Vec2, 4> p;
    ASSERT_TRUE(panel->get_component<Image>()->screen_corners(p));
    Rect cover = Rect::around(p.data(), 4);
    for (Object* tile : board(12)) {
      Object* frame = tile->parent();
      std::array<Vec2, 4> c;
      ASSERT_TRUE(frame->get_component<Image>()->screen_corners(c));
      for (const Vec2& corner : c) {
        EXPECT_GE(corner.x, cover.min.x) << frame->name();
        EXPECT_LE(corner.x, cover.max.x) << frame->name();
        EXPECT_GE(corner.y, cover.min.y) << frame->name();
        EXPECT_LE(corner.y, cover.max.y) << frame->name();
      }
    }
  }
}

}  // namespace
}  // namespace tf::test
