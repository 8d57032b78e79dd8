// The mixer device and its silent stand-in: clip lengths and voices, master volume, the two
// pauses, channels running out, and a game without a sound device that still keeps time.
#include "sdl_backend_fixture.h"

namespace tf {
namespace {

using namespace sdl_test;

// ---- the sound device ----

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { use_windowless_drivers(); }

  static int lines_with(const Log& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  BackendAssets assets_;
  Log log_;
};

TEST_F(SdlAudioTest, ClipsHaveTheirLengthAndVoicesPlayUntilTheyEnd) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent()) << "the dummy audio driver did not open";
  ASSERT_TRUE(device.clip_length("sounds/quarter.wav"));
  EXPECT_NEAR(*device.clip_length("sounds/quarter.wav"), 0.25f, 0.005f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(device.clip_length("sounds/missing.wav"));
    EXPECT_EQ(device.play("sounds/broken.wav", 1, false), 0u);
  }
  EXPECT_EQ(lines_with(log_, "sounds/missing.wav"), 1);
  EXPECT_EQ(lines_with(log_, "sounds/broken.wav"), 1);

  VoiceId once = device.play("sounds/quarter.wav", 1, false);
  VoiceId music = device.play("sounds/quarter.wav", 1, true);
  VoiceId stopped = device.play("sounds/quarter.wav", 1, false);
  ASSERT_NE(once, 0u);
  EXPECT_TRUE(device.is_playing(once));
  device.stop(stopped);
  EXPECT_FALSE(device.is_playing(stopped));
  SDL_Delay(600);  // the dummy driver consumes sound in real time
  EXPECT_FALSE(device.is_playing(once)) << "a one-shot ends with its clip";
  EXPECT_TRUE(device.is_playing(music)) << "a loop plays on";
  device.stop(music);
  EXPECT_FALSE(device.is_playing(music));
  device.stop(12345);  // unknown voices are ignored
}

TEST_F(SdlAudioTest, MasterVolumeReachesVoicesAlreadyPlayingAndLaterOnes) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  VoiceId music = device.play("sounds/quarter.wav", 0.8f, true);
  EXPECT_NEAR(*device.channel_volume(music), 0.8f, 0.01f);
  device.set_master_volume(0.5f);
  EXPECT_NEAR(*device.channel_volume(music), 0.4f, 0.01f);
  device.set_volume(music, 1);
  EXPECT_NEAR(*device.channel_volume(music), 0.5f, 0.01f);
  VoiceId later = device.play("sounds/quarter.wav", 0.6f, true);
  EXPECT_NEAR(*device.channel_volume(later), 0.3f, 0.01f);
  device.set_master_volume(0);
  EXPECT_NEAR(*device.channel_volume(music), 0.0f, 0.01f);
  EXPECT_TRUE(device.is_playing(music)) << "silenced is not stopped";
}

TEST_F(SdlAudioTest, GamePauseAndBackgroundPauseDoNotUndoEachOther) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  VoiceId voice = device.play("sounds/quarter.wav", 1, false);
  device.set_backgrounded(true);
  EXPECT_TRUE(device.channel_paused(voice));
  SDL_Delay(400);
  EXPECT_TRUE(device.is_playing(voice)) << "a paused voice does not run out";
  device.set_paused(true);
  device.set_backgrounded(false);
  EXPECT_TRUE(device.channel_paused(voice)) << "the game's own pause still holds";
  VoiceId during_pause = device.play("sounds/quarter.wav", 1, false);
  EXPECT_TRUE(device.channel_paused(during_pause)) << "a voice started while paused waits";
  device.set_paused(false);
  EXPECT_FALSE(device.channel_paused(voice));
  EXPECT_FALSE(device.channel_paused(during_pause));
}

TEST_F(SdlAudioTest, WhenEveryChannelSoundsTheOldestOneShotGivesWayNotTheMusic) {
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  VoiceId music = device.play("sounds/quarter.wav", 1, true);
  std::vector<VoiceId> shots;
  for (int i = 0; i < SdlAudioDevice::kChannels + 8; ++i) shots.push_back(device.play("sounds/quarter.wav", 1, false));
  EXPECT_TRUE(device.is_playing(music));
  for (size_t i = 0; i < shots.size(); ++i) {
    ASSERT_NE(shots[i], 0u);
    bool kept = i >= 9;  // one channel holds the music, so 31 shots sound: the last 31
    EXPECT_EQ(device.is_playing(shots[i]), kept) << "shot " << i;
  }
}

TEST_F(SdlAudioTest, WithoutASoundDeviceTheGameRunsSilentAndStillKeepsTime) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioDevice device(assets_.files(), log_);
  use_windowless_drivers();
  ASSERT_TRUE(device.silent());
  EXPECT_EQ(lines_with(log_, "no sound device"), 1);
  EXPECT_NEAR(*device.clip_length("sounds/quarter.wav"), 0.25f, 0.001f);
  EXPECT_FALSE(device.clip_length("sounds/missing.wav"));
  VoiceId once = device.play("sounds/quarter.wav", 1, false);
  VoiceId music = device.play("sounds/quarter.wav", 1, true);
  ASSERT_NE(once, 0u);
  device.advance(0.2f);
  EXPECT_TRUE(device.is_playing(once));
  device.set_paused(true);
  device.advance(1.0f);
  EXPECT_TRUE(device.is_playing(once)) << "paused time does not count";
  device.set_paused(false);
  device.advance(0.06f);
  EXPECT_FALSE(device.is_playing(once));
  EXPECT_TRUE(device.is_playing(music));
  EXPECT_EQ(lines_with(log_, "no sound device"), 1);
}

}  // namespace
}  // namespace tf
