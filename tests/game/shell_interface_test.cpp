// The interface toggles: a toggle button's state, picture and objects through clicks and the
// manual setters; the single interface root; the sound button's picture following a mute made
// elsewhere.
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/data/asset_files.h"
#include "game/shell/click_button_sound.h"
#include "game/shell/sound_manager.h"
#include "game/shell/toggle_button.h"
#include "game/shell/ui_handler_script.h"

namespace tf::test {
namespace {

// The pointers lead to objects of the MainScene loaded in SetUp and are valid only while that
// scene lives. A test that loads another scene must not use them, or click() and expect(),
// afterwards.
class InterfaceTest : public GameTest {
 protected:
  // A toggle button on the main menu's canvas that switches two panels, as the farm shop's does.
  void SetUp() override {
    start("MainScene");
    ok("frames 1");
    Object* canvas = rt().find("Canvas");
    panel_a = rt().spawn("PanelA", canvas);
    panel_b = rt().spawn("PanelB", canvas);
    // Hidden panels agree with a toggle that is still off, so the first click has a visible change
    // to make.
    panel_a->set_active(false);
    panel_b->set_active(false);
    Object* o = rt().create_object("Toggle");
    o->add_component<RectTransform>();
    image = o->add_component<Image>();
    button = o->add_component<Button>();
    toggle = o->add_component<ToggleButton>();
    const SpriteLibrary& sprites = *rt().service<SpriteLibrary>();
    on = sprites.find("UI/star");
    off = sprites.find("UI/star_empty");
    // The sprites and the object list are filled in before awaken(), so the component is complete
    // when its own code first runs.
    toggle->sprToggleOn = SpriteRef{on};
    toggle->sprToggleOff = SpriteRef{off};
    toggle->toggleObjects = {panel_a->ref(), panel_b->ref()};
    // Set by hand so that the picture matches the off state before the first click.
    image->set_sprite(off);
    rt().attach(*o, canvas);
    rt().awaken(*o);
    ok("frames 1");  // its Start adds the listeners
  }

  // Goes through the event system as a real click does, which may refuse it. A failed ASSERT
  // leaves only this helper; the calling test runs on.
  void click() { ASSERT_TRUE(rt().service<EventSystem>()->click(*button)); }
  // State, picture and objects are checked separately because the manual setters can put them out
  // of step with each other.
  void expect(bool state, const Sprite* picture, bool objects_shown) {
    EXPECT_EQ(toggle->IsToggled, state);
    EXPECT_EQ(image->sprite(), picture);
    EXPECT_EQ(panel_a->active_self(), objects_shown);
    EXPECT_EQ(panel_b->active_self(), objects_shown);
  }

  Object* panel_a = nullptr;
  Object* panel_b = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  ToggleButton* toggle = nullptr;
  const Sprite* on = nullptr;
  const Sprite* off = nullptr;
};

TEST_F(InterfaceTest, EachClickFlipsTheStateThenShowsIt) {
  // If both sprites were missing they would both be null, and the picture checks would pass
  // without showing anything.
  ASSERT_TRUE(on && off);
  click();
  expect(true, on, true);
  click();
  expect(false, off, false);
}

TEST_F(InterfaceTest, ManualToggleChangesOnlyTheStateAndTheNextClickFlipsFromIt) {
  toggle->SetManualToggle(true);
  expect(true, off, false);
  // The state goes from true to false, so the click shows "off": the picture and panels look as
  // before although the state has changed.
  click();
  expect(false, off, false);
}

TEST_F(InterfaceTest, ManualSpriteChangesOnlyThePicture) {
  click();
  toggle->SetManualSprite(false);  // an item was bought while the menu was open
  expect(true, off, true);
  // The state was still true beneath the "off" picture, so this click turns it off and does not
  // show "on" again.
  click();
  expect(false, off, false);
}

TEST_F(InterfaceTest, AToggleWithoutObjectsIsAPictureSwitch) {
  toggle->toggleObjects.clear();
  click();
  EXPECT_EQ(image->sprite(), on);
  EXPECT_FALSE(panel_a->active_self());
}

TEST_F(InterfaceTest, EachSceneHasItsOwnInterfaceRootAndALaterRootGoesWhileOneLives) {
  // A Ref does not keep its target alive: it turns false once the object is gone, which is what
  // the check after the load reads.
  Ref<UIHandlerScript> first = UIHandlerScript::instance;
  ASSERT_TRUE(first);
  ok("load MemorySceneD");
  EXPECT_FALSE(first) << "the old scene's interface went with it";
  EXPECT_EQ(UIHandlerScript::Instance(), rt().find("UI")->get_component<UIHandlerScript>());
  // An interface kept alive across loads is the one that stays.
  Object* kept = rt().find("UI");
  rt().keep_across_loads(*kept);
  ok("load MemoryScene");
  EXPECT_EQ(UIHandlerScript::Instance(), kept->get_component<UIHandlerScript>());
  size_t buttons = 0;
  // MemoryScene brings an interface with its own sound button; a count of one shows that the
  // newcomer went together with its children.
  for (Object* o : rt().scene_order(true)) buttons += o->name() == "SoundBtn";
  EXPECT_EQ(buttons, 1u);
}

TEST_F(InterfaceTest, SoundButtonShowsAMuteMadeElsewhereInTheNextFrame) {
  // Mute flips the state, so the second call below undoes this one.
  SoundManager::Instance()->Mute();
  ok("frames 1");
  EXPECT_EQ(field(run("find SoundBtn"), "sprite"), "btn_sound_off");
  SoundManager::Instance()->Mute();
  ok("frames 1");
  EXPECT_EQ(field(run("find SoundBtn"), "sprite"), "btn_sound_on");
}

TEST_F(InterfaceTest, ClickButtonSoundPlaysItsClipOnEachClick) {
  Object* o = rt().find("Toggle");
  auto* sound = o->add_component<ClickButtonSound>();
  // The clip is set before the next frame, in which the component's Start runs.
  sound->clip = *find_clip(*rt().service<AssetFiles>(), "sounds/cash_register");
  ok("frames 1");  // its Start adds the listener
  AudioSystem& audio = *rt().service<AudioSystem>();
  click();
  click();
  EXPECT_EQ(audio.plays_of("sounds/cash_register"), 2u);
  EXPECT_EQ(audio.recent_plays().back().source, "SoundManager") << "on the sound manager's effects source";
}

}  // namespace
}  // namespace tf::test
