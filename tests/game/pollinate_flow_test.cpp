// The Pollinate game's flow in the real scene with a stand-in bee (its flight switched off; the
// test puts it on a bud or flower for one frame): which buds play at each difficulty, the bud
// timetable, the colliders through a bud's life, the basket's looks, counting each fruit once, each
// sound once at its moment, and the congratulations 1.3 s after the bar first reads 1.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "game/behaviours/move_to_location.h"
#include "game/games/pollinate/bee_fly.h"
#include "game/games/pollinate/pollinate_game_script.h"
#include "game/games/pollinate/pollinate_obj_script.h"
#include "game/shell/player.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

constexpr double kFrame = 1.0 / 60;
const Vec3 kParked{-40, -40, 0};

class PollinateFlowTest : public GameTest {
 protected:
  /// Opens the game at `difficulty` from its chooser; the bee stays parked off the trees.
  void open(int difficulty) {
    ASSERT_NO_FATAL_FAILURE(start("PollinateSceneD"));
    ok("frames 1");
    ASSERT_NO_FATAL_FAILURE(choose_difficulty(difficulty, "frames 0"));
    opened_at_ = now();  // the countdown runs from the scene's first frame, the next one
    park_bee();
    host().frame();
  }
  void park_bee() {
    Object* bee = game().bee.get();
    bee->get_component<BeeFly>()->set_enabled(false);
    bee->set_position(kParked);
  }
  PollinateGameScript& game() { return *rt().find("PollinateGame")->get_component<PollinateGameScript>(); }
  Object* bee() { return game().bee.get(); }
  /// The buds of this game: those still closed, then those opened.
  std::vector<Object*> buds() {
    std::vector<Object*> out;
    for (const auto* list : {&game().pollinateObj, &game().pollinateObjTmp})
      for (const ObjectRef& r : *list) out.push_back(r.get());
    return out;
  }
  static PollinateObjScript& script(Object* o) { return *o->get_component<PollinateObjScript>(); }
  static bool collider_on(Object* o) { return o->get_component<BoxCollider2D>()->enabled(); }
  static std::string look(Object* o) {
    const Sprite* s = o->get_component<SpriteRenderer>()->sprite();
    return s ? s->name : "-";
  }
  /// The bee touches `o` for one frame, then goes back off the trees for one.
  void bee_touches(Object* o) {
    bee()->set_position(o->position());
    host().frame();
    bee()->set_position(kParked);
    host().frame();
  }
  /// The bud opened last, or nullptr.
  Object* open_flower() {
    for (Object* o : buds())
      if (script(o).isFlower && !script(o).isFruit) return o;
    return nullptr;
  }
  float bar() { return rt().find("ProgressFill")->get_component<Image>()->fill_amount(); }
  /// Opens, and has the bee pollinate, every bud.
  void ripen_all() {
    const size_t n = buds().size();
    for (size_t k = 0; k < n; ++k) {
      EXPECT_TRUE(until([&] { return open_flower() != nullptr; })) << "a flower opens";
      bee_touches(open_flower());
    }
  }

  double opened_at_ = 0;
};

TEST_F(PollinateFlowTest, EachDifficultyPlaysItsOwnBudsHalfOnEachTreeAndHidesTheOthers) {
  struct Case {
    int difficulty;
    size_t buds;
    std::string names;
  };
  const Case cases[] = {
      {1, 4, "ok Bloom1_d1d2d3 Bloom2_d1d2d3 Bloom6_d1d2d3 Bloom7_d1d2d3"},
      {2, 6, "ok Bloom1_d1d2d3 Bloom2_d1d2d3 Bloom3_d2 Bloom6_d1d2d3 Bloom7_d1d2d3 Bloom8_d2"},
      {3, 8, "ok Bloom1_d1d2d3 Bloom2_d1d2d3 Bloom4_d3 Bloom5_d3 Bloom6_d1d2d3 Bloom7_d1d2d3 Bloom9_d3 Bloom10_d3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
    open(c.difficulty);
    EXPECT_EQ(run("list Bloom"), c.names) << "the other difficulties' buds are hidden";
    ASSERT_EQ(buds().size(), c.buds);
    EXPECT_EQ(game().maxHarvest, static_cast<int>(c.buds));
    size_t apples = 0;
    for (Object* o : buds()) {
      apples += o->tag() == "Apple";
      EXPECT_EQ(look(o), "bud");
      EXPECT_FALSE(script(o).isFlower);
    }
    EXPECT_EQ(apples, c.buds / 2);
    EXPECT_EQ(run("find AppleTree").rfind("ok", 0), 0u) << "objects without a tag are left alone";
    // No other object, survivors included, carries a bud's name parts.
    for (Object* o : rt().scene_order(false)) {
      const std::string& name = o->name();
      const bool tagged = name.find("Bloom") != std::string::npos || name.find("d1") != std::string::npos ||
                          name.find("d2") != std::string::npos || name.find("d3") != std::string::npos;
      if (tagged) {
        EXPECT_NE(o->get_component<PollinateObjScript>(), nullptr) << name;
      }
    }
    EXPECT_FALSE(game().harvester.active());
    EXPECT_EQ(bar(), 0);
  }
}

TEST_F(PollinateFlowTest, OnlyObjectsWithTheBudScriptBecomeBudsAndOtherTagsStillHide) {
  start("PollinateSceneD");
  ok("frames 1");
  // Survivors of the scene load are looked at too.
  Object* sign = rt().spawn("Signpost_d2");
  rt().keep_across_loads(*sign);
  Object* other = rt().spawn("Fence_d3");
  rt().keep_across_loads(*other);
  ASSERT_NO_FATAL_FAILURE(choose_difficulty(2, "frames 0"));
  ok("frames 1");
  EXPECT_EQ(game().maxHarvest, 6) << "a tagged object without PollinateObjScript is not a bud";
  EXPECT_TRUE(sign->active_self());
  EXPECT_FALSE(other->active_self());
  EXPECT_TRUE(rt().log().contains("Signpost_d2 has no PollinateObjScript"));
  ok("wait 3");  // the game goes on with its own buds
  EXPECT_FALSE(game().pollinateObjTmp.empty());
}

TEST_F(PollinateFlowTest, OneBudOpensTwoSecondsInAndTheNextOnlyTwoSecondsAfterTheBeeMadeItFruit) {
  open(3);
  const size_t buds_sounded = plays("sounds/bud");
  const double first = time_when("the first flower", [&] { return open_flower() != nullptr; });
  EXPECT_NEAR(first - opened_at_, 2.0, kFrame + 1e-6);
  Object* flower = open_flower();
  EXPECT_EQ(look(flower), flower->tag() == "Apple" ? "flower" : "pear_flower");
  EXPECT_EQ(plays("sounds/bud"), buds_sounded + 1);
  EXPECT_FALSE(game().startTimer) << "the countdown waits for the bee";

  for (int i = 0; i < 600; ++i) host().frame();  // 10 s without the bee
  EXPECT_EQ(game().pollinateObjTmp.size(), 1u) << "never two open flowers at once";
  EXPECT_EQ(plays("sounds/bud"), buds_sounded + 1);

  const size_t fruit_sounded = plays("sounds/fruit");
  bee_touches(flower);
  const double pollinated = now() - kFrame;  // the touch came in the first of the two frames
  EXPECT_TRUE(script(flower).isFruit);
  EXPECT_EQ(look(flower), flower->tag() == "Apple" ? "apple" : "pear");
  EXPECT_EQ(plays("sounds/fruit"), fruit_sounded + 1);
  EXPECT_FALSE(collider_on(flower)) << "a fruit waits for the harvest";
  const double second = time_when("the second flower", [&] { return open_flower() != nullptr; });
  EXPECT_NEAR(second - pollinated, 2.0, 2 * kFrame + 1e-6);
  EXPECT_EQ(game().pollinateObjTmp.size(), 2u);
}

TEST_F(PollinateFlowTest, TheBeePassingABudSwitchesItsColliderOffUntilTheBudOpens) {
  open(1);
  for (Object* o : buds()) {
    bee_touches(o);
    EXPECT_FALSE(collider_on(o)) << o->name();
    EXPECT_FALSE(script(o).isFruit) << "a bud does not ripen";
  }
  Object* flower = nullptr;
  EXPECT_TRUE(until([&] { return (flower = open_flower()) != nullptr; })) << "a flower opens";
  host().frame();
  EXPECT_TRUE(collider_on(flower)) << "an open flower waits for the bee";
  for (Object* o : buds())
    if (o != flower) {
      EXPECT_FALSE(collider_on(o)) << o->name();
    }
  bee_touches(flower);
  EXPECT_TRUE(script(flower).isFruit);
}

TEST_F(PollinateFlowTest, OnceEveryBudIsFruitTheBeeGoesAndTheHarvestBegins) {
  open(1);
  Object* basket = game().basket.get();
  ripen_all();
  EXPECT_FALSE(bee()->active_self());
  EXPECT_TRUE(game().harvester.active());
  host().frame();
  for (Object* o : buds()) EXPECT_TRUE(collider_on(o)) << o->name() << " can be picked";
  EXPECT_TRUE(basket->get_component<BoxCollider2D>()->enabled());
  // The harvester sits under a held finger and goes back to its place when the finger lifts.
  Object* harvester = game().harvester.get();
  const Vec3 rest = harvester->position();
  ok("down 100 100");
  ok("frames 1");
  EXPECT_EQ(field(run("find Harvester"), "screen"), "100,100");
  ok("up");
  EXPECT_EQ(harvester->position(), rest);
}

// The basket is an ordinary collider in the orchard: it takes fruit only once the picking hand is
// out. Before that, a flower or fruit the basket lies over (a small screen puts them close) stays
// on its tree; after, the same overlap puts the fruit in and counts it.
TEST_F(PollinateFlowTest, TheBasketTakesFruitOnlyWhileThePickingHandIsShown) {
  struct Case {
    const char* what;
    bool harvest;  // every bud made fruit first
    int counted;
  };
  const Case cases[] = {
      {"an open flower under the basket before the harvest", false, 0},
      {"a fruit under the basket during the harvest", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(1);
    Object* target = nullptr;
    if (c.harvest) {
      ripen_all();
      host().frame();
      ASSERT_TRUE(game().harvester.active());
      target = buds()[0];
    } else {
      EXPECT_TRUE(until([&] { return (target = open_flower()) != nullptr; })) << "a flower opens";
      host().frame();
      ASSERT_FALSE(game().harvester.active());
      ASSERT_TRUE(collider_on(target)) << "the flower waits for the bee";
    }
    game().basket.get()->set_position(target->position());
    for (int i = 0; i < 10; ++i) host().frame();
    // The basket is wider than a fruit's touch area, so it may take a neighbour of the target too.
    if (c.counted == 0) EXPECT_EQ(game().harvestCount, 0);
    else EXPECT_GE(game().harvestCount, c.counted);
    EXPECT_EQ(target->active_self(), c.counted == 0);
  }
}

TEST_F(PollinateFlowTest, BasketLooks) {
  struct Case {
    int objects;
    std::vector<std::string> looks;  // after 0, 1, ... fruits in the basket
  };
  // The integer half shows the half-full basket (for 1 object: from the start); all of them show
  // the full one on the first child, the basket's own sprite cleared.
  const Case cases[] = {
      {1, {"basket1", "full"}},
      {4, {"basket0", "basket0", "basket1", "basket1", "full"}},
      {5, {"basket0", "basket0", "basket1", "basket1", "basket1", "full"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.objects) + " objects");
    open(1);
    PollinateGameScript& g = game();
    g.maxHarvest = c.objects;
    Object* basket = g.basket.get();
    Object* full = basket->child(0);
    for (int count = 0; count <= c.objects; ++count) {
      g.harvestCount = count;
      host().frame();
      const std::string seen = full->active_self() ? (look(basket) == "-" ? "full" : "both") : look(basket);
      EXPECT_EQ(seen, c.looks[count]) << count << " fruits";
    }
    EXPECT_EQ(look(full), "basket2");
  }
}

TEST_F(PollinateFlowTest, WithFewerThanThreeBasketSpritesTheBasketKeepsItsLook) {
  open(1);
  game().basketSheet.resize(2);
  game().harvestCount = 2;
  ok("frames 2");
  EXPECT_EQ(look(game().basket.get()), "basket0");
  EXPECT_TRUE(rt().log().contains("2 basket sprites under GFX/PollinateGame/crates, 3 needed"));
}

TEST_F(PollinateFlowTest, AFruitIsPickedGlidesToTheBasketAndCountsOnceWithEachSoundOnce) {
  open(1);
  ripen_all();
  host().frame();
  Object* fruit = buds()[0];
  const size_t chops = plays("sounds/chop"), progress = plays("sounds/progress");
  // The harvester touches it twice on the way (a finger sliding back over it): one pick, one chop.
  Object* harvester = game().harvester.get();
  for (int pass = 0; pass < 2; ++pass) {
    script(fruit).on_collision_enter(*harvester);
    host().frame();
  }
  EXPECT_TRUE(script(fruit).toBasket);
  EXPECT_EQ(plays("sounds/chop"), chops + 1);
  // The basket is read when the fruit flies, not before: move it, and the fruit still gets there.
  Object* basket = game().basket.get();
  basket->set_position(basket->position() + Vec3{-1, 0.5f, 0});
  EXPECT_TRUE(until([&] { return !fruit->active_self(); }, 10)) << "the fruit reaches the basket";
  EXPECT_NEAR(script(fruit).endPos.x, basket->position().x, 1e-4);
  EXPECT_EQ(game().harvestCount, 1);
  EXPECT_EQ(game().getScore, 1);
  EXPECT_EQ(plays("sounds/progress"), progress + 1);
  // A second basket contact counts nothing.
  script(fruit).on_collision_enter(*basket);
  EXPECT_EQ(game().harvestCount, 1);
  EXPECT_EQ(game().getScore, 1);
  EXPECT_EQ(plays("sounds/progress"), progress + 1);
  host().frame();
  EXPECT_FLOAT_EQ(bar(), 0.25f);
}

// Both scripts of a bud hear the basket: the mover (it hides the fruit) and the bud's own script
// (it counts it). The harvest ends whichever of the two comes first on the object.
TEST_F(PollinateFlowTest, TheHarvestCountsEveryFruitWhicheverOfTheBudsScriptsHearsTheBasketFirst) {
  for (bool mover_first : {false, true}) {
    SCOPED_TRACE(mover_first ? "the mover first" : "the bud's script first");
    if (mover_first) {
      std::function<bool(nlohmann::ordered_json&)> swap = [&](nlohmann::ordered_json& j) {
        bool changed = false;
        if (j.is_object() && j.contains("components") && j["components"].is_array()) {
          auto& list = j["components"];
          auto at = [&](const char* type) {
            for (size_t i = 0; i < list.size(); ++i)
              if (list[i].value("type", "") == type) return static_cast<long>(i);
            return -1L;
          };
          const long script = at("PollinateObjScript"), mover = at("MoveToLocation");
          if (script >= 0 && mover > script) {
            std::swap(list[script], list[mover]);
            changed = true;
          }
        }
        if (j.is_object() || j.is_array())
          for (auto& child : j) changed = swap(child) || changed;
        return changed;
      };
      ASSERT_GT(edit_scene_data(swap), 0) << "the buds carry both scripts";
    }
    open(1);
    if (mover_first) {
      const auto& parts = buds()[0]->components();
      auto index_of = [&](auto* c) {
        for (size_t i = 0; i < parts.size(); ++i)
          if (parts[i].get() == c) return i;
        return parts.size();
      };
      ASSERT_LT(index_of(buds()[0]->get_component<MoveToLocation>()),
                index_of(buds()[0]->get_component<PollinateObjScript>()));
    }
    ripen_all();
    host().frame();
    for (Object* f : buds()) script(f).on_collision_enter(*game().harvester.get());
    EXPECT_TRUE(until([&] { return shown("CongratsScreen"); }, 10)) << "the congratulations screen";
    EXPECT_EQ(game().harvestCount, 4);
    for (Object* f : buds()) EXPECT_FALSE(f->active_self()) << f->name() << " reached the basket";
  }
}

TEST_F(PollinateFlowTest, ASlidePicksTheSameFruitsAtEveryFrameRate) {
  open(3);
  ripen_all();
  host().frame();
  // The slide goes from fruit to fruit along half of them, left to right, crossing what lies
  // between; a frame rate of 0 is the whole slide in one poll.
  std::vector<Object*> fruits = buds();
  std::vector<std::pair<Vec2, std::string>> at;
  for (Object* f : fruits) at.push_back({screen_point(f->name()), f->name()});
  std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
  std::vector<Vec2> way;
  std::vector<std::string> aimed;
  for (size_t i = 0; i < at.size(); i += 2) {
    way.push_back(at[i].first);
    aimed.push_back(at[i].second);
  }
  auto picked_at = [&](int fps) {
    open(3);
    ripen_all();
    host().frame();
    slide(way, fps);
    ok("fps 60");
    std::vector<std::string> picked;
    for (Object* f : buds())
      if (script(f).toBasket) picked.push_back(f->name());
    std::sort(picked.begin(), picked.end());
    return picked;
  };
  const std::vector<std::string> at60 = picked_at(60);
  for (const std::string& name : aimed)
    EXPECT_NE(std::find(at60.begin(), at60.end(), name), at60.end()) << name << " lies on the way";
  for (int fps : {30, 10, 5, 0}) EXPECT_EQ(picked_at(fps), at60) << fps << " frames a second";
}

TEST_F(PollinateFlowTest, WithoutABasketAPickedFruitStaysAndTheLogSaysWhy) {
  open(1);
  ripen_all();
  host().frame();
  game().basket.get()->set_active(false);
  Object* fruit = buds()[0];
  const Vec3 at = fruit->position();
  script(fruit).on_collision_enter(*game().harvester.get());
  ok("frames 30");
  EXPECT_TRUE(rt().log().contains("no object tagged \"Basket\" to fly to"));
  EXPECT_EQ(fruit->position(), at);
  EXPECT_EQ(game().harvestCount, 0);
}

TEST_F(PollinateFlowTest, TheCongratulationsFollowOnceOnePointThreeSecondsAfterTheBarFirstReadsOne) {
  open(1);
  ripen_all();
  host().frame();
  Object* basket = game().basket.get();
  const std::vector<Object*> fruits = buds();
  for (Object* f : fruits) script(f).on_collision_enter(*basket);
  const size_t routines = rt().routine_count();
  const double full = time_when("a full bar", [&] { return bar() == 1.0f; });
  for (int i = 0; i < 30; ++i) host().frame();
  EXPECT_LE(rt().routine_count(), routines + 1) << "one WinGame, not one per frame";
  EXPECT_TRUE(game().won());
  const double congrats =
      time_when("the congratulations screen", [&] { return shown("CongratsScreen"); }, 200 * kFrame);
  EXPECT_NEAR(congrats - full, 1.3, kFrame + 1e-6);
}

TEST_F(PollinateFlowTest, WithoutBudsTheBarStaysEmptyAndNothingCompletes) {
  start("PollinateSceneD");
  ok("frames 1");
  Player::Instance()->SetDifficulty(0);
  ok("load PollinateScene");
  EXPECT_EQ(game().maxHarvest, 0);
  ok("wait 3");
  EXPECT_EQ(bar(), 0) << "0 of 0 is an empty bar, not a NaN";
  EXPECT_FALSE(rt().log().contains("nan")) << "the logged fill amount is 0 too";
  EXPECT_FALSE(game().won());
  EXPECT_FALSE(game().harvester.active());
  EXPECT_EQ(run("list Bloom"), "ok Bloom1_d1d2d3 Bloom2_d1d2d3 Bloom3_d2 Bloom4_d3 Bloom5_d3 Bloom6_d1d2d3 "
                               "Bloom7_d1d2d3 Bloom8_d2 Bloom9_d3 Bloom10_d3")
      << "nothing is hidden either";
}

}  // namespace
}  // namespace tf::test
