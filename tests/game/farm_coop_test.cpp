// The chicken coop: a chicken pressed clucks and lays one egg per rest; the egg's fall, break and
// end, and an egg that lands on something else; the disco on its timeline, with the farm's music
// silent and back, refusing the radio and the chickens while it plays; and the music's volume
// after a farm left during the disco.
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "farm_attractions_fixture.h"
#include "game/farm/chicken_coop_script.h"
#include "game/farm/chicken_egg_script.h"
#include "game/shell/sound_manager.h"

namespace tf::test {
namespace {

constexpr float kFrame = 1.0f / 60;

class CoopTest : public AttractionTest {
 protected:
  void SetUp() override { open_farm(); }

  ChickenCoopScript& coop() { return script<ChickenCoopScript>("ChickenCoop"); }
  std::string sprite_of(const std::string& name) {
    const SpriteRenderer* r = any(name)->get_component<SpriteRenderer>();
    return r && r->sprite() ? r->sprite()->name : "";
  }
  int eggs() {
    int n = 0;
    for (Object* o : rt().scene_order(true)) n += o->name() == "Egg";
    return n;
  }
  Object* first_egg() { return rt().find("Egg"); }
  float music_volume() { return SoundManager::Instance()->snd_playBGSounds.get()->volume(); }
  bool coop_sounding() { return any("ChickenCoop")->get_component<AudioSource>()->is_playing(); }
  float facing(const std::string& stand) { return any(stand)->local_euler().y; }
};

TEST_F(CoopTest, APressedChickenClucksLaysOneEggAndRestsTwoSeconds) {
  const double t = now();
  ok("down " + screen_of("ChickenStand2"));
  EXPECT_EQ(sprite_of("ChickenStand2"), "chicken_press") << "the pressed picture while held";
  EXPECT_EQ(eggs(), 1);
  ok("up");
  EXPECT_EQ(sprite_of("ChickenStand2"), "chicken");
  const auto clucks = heard_since(t - 1);
  ASSERT_FALSE(clucks.empty());
  EXPECT_EQ(clucks.back().rfind("sounds/cluck", 0), 0u) << clucks.back();

  // A second press within the rest: refused, no pressed picture, no cluck, no egg; the resting
  // chicken answers with a little wiggle and a sleepy buk instead.
  ok("wait 1");
  const double t2 = now();
  ok("down " + screen_of("ChickenStand2"));
  EXPECT_EQ(sprite_of("ChickenStand2"), "chicken");
  ok("frames 3");
  EXPECT_NE(any("ChickenStand2")->local_euler().z, 0) << "it wiggles";
  ok("up");
  EXPECT_EQ(sprite_of("ChickenStand2"), "chicken");
  for (const auto& clip : heard_since(t2)) EXPECT_EQ(clip.find("cluck"), std::string::npos) << clip;
  EXPECT_EQ(heard_since(t2), std::vector<std::string>{"sounds/sleepy_buk"});
  EXPECT_LE(eggs(), 1);

  // Rested: it lays again.
  ok("wait 1.1");
  ok("tap ChickenStand2");
  EXPECT_EQ(eggs(), 1) << "the first egg has broken and gone; a new one falls";
  EXPECT_FALSE(first_egg()->get_component<EggPrefabScript>()->broken);
}

TEST_F(CoopTest, AnEggFallsBreaksOnTheStrawAndIsGoneASecondLater) {
  ok("tap ChickenStand1");
  Object* egg = first_egg();
  ASSERT_TRUE(egg);
  ObjectRef ref = egg->ref();
  const float y0 = egg->position().y;
  const double laid = now();
  ASSERT_TRUE(until([&] { return ref.get() && ref.get()->get_component<EggPrefabScript>()->broken; }, 2));
  const double broke = now();
  EXPECT_LT(ref.get()->position().y, y0) << "it fell";
  EXPECT_GT(broke - laid, 0.05);
  EXPECT_EQ(sprite_of("Egg"), "egg_broken");
  EXPECT_EQ(count_heard(broke - kFrame, "sounds/egg_crack"), 1u);
  EXPECT_EQ(ref.get()->get_component<Rigidbody2D>()->gravity_scale, 0);
  ASSERT_TRUE(until([&] { return !ref.get(); }, 2));
  EXPECT_NEAR(now() - broke, 1.0, 2 * kFrame);
}

TEST_F(CoopTest, AnEggOnABodyWithoutTheGroundsTagStaysWhole) {
  // A shelf under the chicken, above the straw.
  Object* stand = any("ChickenStand3");
  Object* shelf = rt().spawn("Shelf");
  shelf->set_position(stand->position() + Vec3{0, -1.3f, 0});
  shelf->add_component<BoxCollider2D>()->size = {2, 0.2f};
  ok("tap ChickenStand3");
  ASSERT_TRUE(first_egg());
  ObjectRef ref = first_egg()->ref();
  ok("wait 2.5");
  ASSERT_TRUE(ref.get()) << "still there";
  EXPECT_FALSE(ref.get()->get_component<EggPrefabScript>()->broken);
  EXPECT_EQ(sprite_of("Egg"), "egg");
  EXPECT_GT(ref.get()->position().y, shelf->position().y) << "resting on the shelf";
}

TEST_F(CoopTest, TheDiscoFollowsItsTimelineAndTheMusicComesBackWhenItEnds) {
  ok("frames 2");
  EXPECT_FLOAT_EQ(music_volume(), 0.3f) << "the farm's music volume";
  const double t0 = now();
  ok("down " + screen_of("ChickenRadio"));
  ok("up");
  EXPECT_EQ(count_heard(t0, "sounds/music_disco"), 1u);
  EXPECT_FLOAT_EQ(music_volume(), 0.0f);
  EXPECT_TRUE(shown("ChickenRegulars"));
  Animator& dance = *any("ChickenRegulars")->get_component<Animator>();
  EXPECT_FALSE(dance.enabled());
  EXPECT_FALSE(shown("Spotlight1"));

  auto since = [&] { return now() - t0; };
  ASSERT_TRUE(until([&] { return shown("Spotlight1"); }, 1));
  EXPECT_NEAR(since(), 0.5, 2 * kFrame);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(shown("Spotlight" + std::to_string(i)));
  EXPECT_FALSE(any("Spotlight1")->child(0)->active_self()) << "no light yet";

  ASSERT_TRUE(until([&] { return dance.enabled(); }, 3));
  EXPECT_NEAR(since(), 2.5, 2 * kFrame);

  // From 3.0 s, every 0.5 s: the lights in new colours and the stands half a turn further.
  const float start_facing = facing("ChickenStand1");
  ASSERT_TRUE(until([&] { return any("Spotlight1")->child(0)->active_self(); }, 1));
  EXPECT_NEAR(since(), 3.0, 2 * kFrame);
  double last = now();
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    const float expected = std::fmod(start_facing + 180.0f * turn, 360.0f);
    ASSERT_TRUE(until([&] { return std::fabs(facing("ChickenStand1") - expected) < 1; }, 1));
    if (turn > 1) {
      EXPECT_NEAR(now() - last, 0.5, 2 * kFrame);
    }
    last = now();
    for (const char* stand : {"ChickenStand2", "ChickenStand3"}) EXPECT_NEAR(facing(stand), expected, 1) << stand;
    for (int i = 1; i <= 4; ++i) {
      const SpriteRenderer* r = any("Spotlight" + std::to_string(i))->child(0)->get_component<SpriteRenderer>();
      EXPECT_EQ(r->sprite()->name.rfind("spotlight_light_", 0), 0u);
    }
  }

  // While it plays: the radio does not restart the tune, a chicken lays nothing.
  const double mid = now();
  ok("tap ChickenRadio");
  ok("down " + screen_of("ChickenStand1"));
  EXPECT_EQ(sprite_of("ChickenStand1"), "chicken") << "no pressed picture during the disco";
  ok("up");
  EXPECT_EQ(eggs(), 0);
  EXPECT_EQ(count_heard(mid, "sounds/music_disco"), 0u);
  for (const auto& clip : heard_since(mid)) EXPECT_EQ(clip.find("cluck"), std::string::npos) << clip;
  EXPECT_FLOAT_EQ(music_volume(), 0.0f);

  // The end: the frame after the coop's source went quiet, the music is back.
  ASSERT_TRUE(until([&] { return !coop_sounding(); }, 20));
  EXPECT_FALSE(shown("ChickenRegulars"));
  frame();
  EXPECT_FLOAT_EQ(music_volume(), 0.3f);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(shown("Spotlight" + std::to_string(i)));
  EXPECT_FALSE(dance.enabled());
  // And the chickens lay again.
  ok("wait 3");
  ok("tap ChickenStand1");
  EXPECT_EQ(eggs(), 1);
}

// The dance waits its 2.5 s at every disco, not only the first: the countdown starts again once
// the music has stopped.
TEST_F(CoopTest, ASecondDiscoWaitsItsDelayBeforeTheDance) {
  Animator& dance = *any("ChickenRegulars")->get_component<Animator>();
  for (int disco = 1; disco <= 2; ++disco) {
    SCOPED_TRACE("disco " + std::to_string(disco));
    ok("down " + screen_of("ChickenRadio"));
    const double t0 = now();
    ok("up");
    ASSERT_TRUE(coop_sounding());
    ASSERT_TRUE(until([&] { return dance.enabled(); }, 4));
    EXPECT_NEAR(now() - t0, 2.5, 2 * kFrame);
    ASSERT_TRUE(until([&] { return !coop_sounding(); }, 20));
    frames(2);
    ASSERT_FALSE(dance.enabled());
  }
}

// The spotlights take their colours from the first entries of the colour list, one per light in
// use: with four lights and five colours, the fifth never shows, and each of the four does.
TEST_F(CoopTest, TheSpotlightsAreColouredOnlyAmongTheColoursOfTheLightsInUse) {
  ASSERT_EQ(coop().spotlightList.size(), 4u);
  ASSERT_EQ(coop().spotlightColorList.size(), 5u);
  std::set<std::string> allowed;
  for (size_t i = 0; i < 4; ++i) allowed.insert(coop().spotlightColorList[i].get()->name);
  std::set<std::string> seen;
  ok("tap ChickenRadio");
  for (int i = 0; i < 60 * 30 && coop_sounding(); ++i) {
    frame();
    for (int i = 1; i <= 4; ++i) {
      Object* light = any("Spotlight" + std::to_string(i))->child(0);
      if (!light->active_in_hierarchy()) continue;
      const Sprite* s = light->get_component<SpriteRenderer>()->sprite();
      if (s) seen.insert(s->name);
    }
  }
  EXPECT_EQ(seen, allowed);
}

TEST_F(CoopTest, AFarmLeftDuringTheDiscoLeavesTheMusicAsTheFarmFoundIt) {
  ok("tap ChickenRadio");
  ok("wait 1");
  ASSERT_FLOAT_EQ(music_volume(), 0.0f);
  ok("load MainScene");
  ok("frames 2");
  EXPECT_FLOAT_EQ(music_volume(), 0.5f) << "the sound manager's own volume, as before the farm";
}

}  // namespace
}  // namespace tf::test
