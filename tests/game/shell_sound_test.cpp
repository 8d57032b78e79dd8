// The long-lived profile and sound manager across scene loads, the background music and its
// switch, effects, and the mute that the sound button of every scene after the title shows.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game_fixture.h"
#include "game/shell/player.h"
#include "game/shell/sound_manager.h"

namespace tf::test {
namespace {

// Judges sound by the audio system's records: which clips were started, which voices still play
// and the master volume. The sound manager outlives scene loads, so most tests change something on
// it, load other scenes and check that it held; a second start() is a restart of the app instead.
// Muting has two sides, the manager's state and the master volume, and the sound button's picture
// follows the state. Play counts add up over a run, so tests compare them with a count taken
// earlier.
class SoundTest : public GameTest {
 protected:
  AudioSystem& audio() { return *rt().service<AudioSystem>(); }
  SoundManager& sound() { return *SoundManager::Instance(); }
  // Walks the active objects instead of using a find by name, which would not tell one from two: a
  // scene's copy still active beside the original makes this 2.
  size_t active_named(const std::string& name) {
    size_t n = 0;
    for (Object* o : rt().scene_order(true)) n += o->name() == name;
    return n;
  }
  std::string sprite_of(const std::string& name) { return field(run("find " + name), "sprite"); }
};

TEST_F(SoundTest, ProfileAndSoundManagerStayTheSameAcrossEveryLoadAndCopiesGo) {
  start("Title");
  ok("frames 2");
  // References taken before the loads, so the checks below compare identity: a new object under
  // the same name would fail them.
  Ref<Player> profile = Player::instance;
  Ref<SoundManager> manager = SoundManager::instance;
  ASSERT_TRUE(profile && manager);
  // Values that differ from a fresh profile's zeros, so a copy that took over would be noticed.
  Player::Instance()->PlusStars(5);
  Player::Instance()->SetDifficulty(2);
  for (const char* scene : {"MainScene", "MemorySceneD", "MemoryScene", "MainScene", "MyFarm", "GrowScene"}) {
    SCOPED_TRACE(scene);
    ok(std::string("load ") + scene);
    EXPECT_TRUE(Player::instance == profile);
    EXPECT_TRUE(SoundManager::instance == manager);
    EXPECT_EQ(active_named("Player"), 1u);
    EXPECT_EQ(active_named("SoundManager"), 1u);
    EXPECT_EQ(Player::Instance()->StarAmount(), 5);
    EXPECT_EQ(Player::Instance()->GetDifficulty(), 2);
  }
}

TEST_F(SoundTest, MainMusicStartsOnceAndPlaysOnThroughEveryLoad) {
  start("Title");
  ok("frames 2");
  ASSERT_EQ(plays("sounds/music_main"), 1u);
  // Kept through all the loads below, which works only because the manager that owns the source is
  // never replaced.
  AudioSource* bg = sound().snd_playBGSounds.get();
  ASSERT_NE(bg, nullptr);
  for (const char* scene : {"MainScene", "PollinateSceneD", "PollinateScene", "MainScene", "GrocerySceneD"}) {
    SCOPED_TRACE(scene);
    ok(std::string("load ") + scene);
    // Gives a scene's own sound manager frames in which it could start music, which would raise
    // the counts checked after the loop.
    ok("wait 0.5");
    EXPECT_TRUE(bg->is_playing());
  }
  EXPECT_EQ(plays("sounds/music_main"), 1u) << "neither a load nor a scene's own sound manager restarts it";
  EXPECT_EQ(plays("sounds/music_pair"), 0u);
  EXPECT_TRUE(bg->loop());
}

TEST_F(SoundTest, MusicSwitchStartsTheSelectedTuneInTheNextFrame) {
  // The cases run in order on one app, and each inherits the tune and selection of the one before.
  // "main music again" needs the pair music to be on, and the last case selects 1 without a reset,
  // so nothing starts.
  struct Case {
    const char* name;
    int scene_nr;
    int resets;  // ToggleBGMusic(false) calls in one frame
    size_t main_starts, pair_starts;
  } const cases[] = {
      {"pair music", 1, 1, 0, 1},
      {"main music again", 0, 1, 1, 0},
      {"any other number is the main music", 3, 1, 1, 0},
      {"two resets in one frame restart once", 1, 2, 0, 1},
      {"a selection without a reset changes nothing", 1, 0, 0, 0},
  };
  start("MainScene");
  ok("frames 2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counts since the app started; the differences below belong to this case alone.
    size_t main_before = plays("sounds/music_main"), pair_before = plays("sounds/music_pair");
    sound().ToggleSceneNr(c.scene_nr);
    // This only clears a flag. The next frame sees it cleared, starts the selected tune and sets
    // it again, so two calls before that frame still give one start.
    for (int i = 0; i < c.resets; ++i) sound().ToggleBGMusic(false);
    ok("frames 2");
    EXPECT_EQ(plays("sounds/music_main") - main_before, c.main_starts);
    EXPECT_EQ(plays("sounds/music_pair") - pair_before, c.pair_starts);
    EXPECT_TRUE(sound().toggleBGMusic);
  }
  EXPECT_EQ(audio().recent_plays().back().source, "SoundManager");
  EXPECT_TRUE(sound().snd_playBGSounds.get()->is_playing());
}

TEST_F(SoundTest, EffectsStartedInOneFrameAllPlayOverEachOther) {
  start("MainScene");
  ok("frames 2");
  // Index of the first effect's record; the four effects must follow it in the order of the calls,
  // with no frame run in between.
  size_t before = audio().recent_plays().size();
  sound().SNDBtnClick();
  sound().SNDCorrectGuess();
  sound().SNDWrongGuess();
  sound().SNDUpdateProgressbar();
  // This local list hides the fixture's plays() helper for the rest of the test.
  const auto& plays = audio().recent_plays();
  ASSERT_EQ(plays.size(), before + 4);
  const char* clips[] = {"sounds/click", "sounds/correct", "sounds/wrong", "sounds/progress"};
  for (size_t i = 0; i < 4; ++i) {
    const PlayRecord& p = plays[before + i];
    EXPECT_EQ(p.clip, clips[i]);
    EXPECT_TRUE(p.one_shot);
    // Each effect must have a voice and that voice must still be playing once all four have
    // started, so none has cut another off.
    EXPECT_NE(p.voice, 0u);
    EXPECT_TRUE(audio().is_playing(p.voice));
  }
  EXPECT_TRUE(sound().snd_playBGSounds.get()->is_playing()) << "effects do not stop the music";
}

TEST_F(SoundTest, SoundButtonMutesEveryLaterSceneAndItsPictureFollows) {
  start("MainScene");
  ok("frames 2");
  EXPECT_EQ(sprite_of("SoundBtn"), "btn_sound_on");
  // Taken before the tap, so a click made by the muting itself would show as a difference.
  size_t clicks = plays("sounds/click");
  ok("tap SoundBtn");
  ok("frames 1");
  EXPECT_TRUE(sound().ReturnMuted());
  EXPECT_EQ(audio().master_volume(), 0.0f);
  EXPECT_EQ(plays("sounds/click"), clicks) << "muting makes no click";
  EXPECT_EQ(sprite_of("SoundBtn"), "btn_sound_off");
  for (const char* scene : {"MemorySceneD", "MemoryScene", "MyFarm", "MainScene"}) {
    SCOPED_TRACE(scene);
    ok(std::string("load ") + scene);
    EXPECT_EQ(audio().master_volume(), 0.0f);
    EXPECT_EQ(sprite_of("SoundBtn"), "btn_sound_off") << "the new scene's button shows the state";
  }
  ok("tap PairGameBtn");  // effects are silenced too: they play at master volume 0
  EXPECT_EQ(audio().master_volume(), 0.0f);
  ok("frames 1");
  // Counted anew, since the tap on PairGameBtn may have started a click of its own, silent but
  // still recorded.
  clicks = plays("sounds/click");
  ok("tap SoundBtn");
  ok("frames 1");
  EXPECT_FALSE(sound().ReturnMuted());
  EXPECT_EQ(audio().master_volume(), 1.0f);
  EXPECT_EQ(plays("sounds/click"), clicks + 1) << "unmuting plays the click";
  EXPECT_EQ(sprite_of("SoundBtn"), "btn_sound_on");
}

// MuteAllSounds and UnmuteAllSounds move only the master volume, while Mute turns the state over
// and sets the volume to match. The steps drive the two apart on purpose.
TEST_F(SoundTest, MuteToggleAgainstTheVolumeOnlyOperations) {
  start("MainScene");
  ok("frames 2");
  sound().MuteAllSounds();
  EXPECT_EQ(audio().master_volume(), 0.0f);
  EXPECT_FALSE(sound().ReturnMuted()) << "MuteAllSounds leaves the state";
  sound().Mute();  // sees "not muted": mutes
  EXPECT_TRUE(sound().ReturnMuted());
  EXPECT_EQ(audio().master_volume(), 0.0f);
  sound().UnmuteAllSounds();
  EXPECT_EQ(audio().master_volume(), 1.0f);
  EXPECT_TRUE(sound().ReturnMuted());
  ok("frames 1");
  EXPECT_EQ(sprite_of("SoundBtn"), "btn_sound_off") << "the picture follows the state, not the volume";
  // The volume is already 1, but the state still says muted, and Mute goes by the state: it
  // unmutes and leaves the volume at 1.
  sound().Mute();
  EXPECT_FALSE(sound().ReturnMuted());
  EXPECT_EQ(audio().master_volume(), 1.0f);
}

// A grown-up who silenced the game finds it silent at the next start, and the same for unmuting.
TEST_F(SoundTest, TheMuteHoldsAcrossARestart) {
  start("MainScene");
  ok("frames 2");
  ok("tap SoundBtn");
  ASSERT_EQ(audio().master_volume(), 0.0f);
  // The choice is already stored right after the tap, without waiting for the app to end.
  EXPECT_EQ(run("pref Muted"), "ok true");
  start("MainScene");
  ok("frames 2");
  EXPECT_TRUE(sound().ReturnMuted());
  EXPECT_EQ(audio().master_volume(), 0.0f);
  EXPECT_EQ(sprite_of("SoundBtn"), "btn_sound_off");

  // The other direction: unmuting has to replace the stored true, or the next start would be
  // silent again.
  ok("tap SoundBtn");
  start("MainScene");
  ok("frames 2");
  EXPECT_FALSE(sound().ReturnMuted());
  EXPECT_EQ(audio().master_volume(), 1.0f);
  EXPECT_EQ(sprite_of("SoundBtn"), "btn_sound_on");
}

// (Not the farm: its chicken coop hands back the volume it found when the farm ends.)
TEST_F(SoundTest, BackgroundVolumeStaysAsLastSetInLaterScenes) {
  start("GrowScene");
  ok("frames 2");
  // Set to a value other than full volume before the load, so that MainScene resetting the music's
  // volume would show.
  sound().AdjustBackgroundVolume(0.3f);
  ok("load MainScene");
  EXPECT_FLOAT_EQ(sound().snd_playBGSounds.get()->volume(), 0.3f);
}

}  // namespace
}  // namespace tf::test
