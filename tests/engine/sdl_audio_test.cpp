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

// ---- music streamed from its file ----

/// A stereo 16-bit WAVE file of silence at 44100 Hz lasting `seconds`: over a megabyte from 6 s on.
std::string silent_stereo_wav(double seconds) {
  const auto data = static_cast<uint32_t>(std::lround(seconds * 44100)) * 4;
  std::string fmt = le16(1) + le16(2) + le32(44100) + le32(44100 * 4) + le16(4) + le16(16);
  std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(data) + std::string(data, '\0');
  return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

// The music is a long loop: streamed, it has the length its header gives, and volume, pause and
// stop reach it as they reach a channel. Only one loop streams; another, or the same clip played
// once, is decoded and plays as before.
TEST_F(SdlAudioTest, ALongLoopStreamsFromItsFileAndAnswersAsAChannelWould) {
  assets_.write("sounds/tune.wav", silent_stereo_wav(6.5));
  assets_.write("sounds/other_tune.wav", silent_stereo_wav(7));
  ASSERT_GE(file_bytes(assets_.root() + "/sounds/tune.wav").size(), SdlAudioDevice::kStreamBytes);
  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  ASSERT_TRUE(device.clip_length("sounds/tune.wav"));
  EXPECT_NEAR(*device.clip_length("sounds/tune.wav"), 6.5f, 1e-4f);

  VoiceId music = device.play("sounds/tune.wav", 0.8f, true);
  ASSERT_NE(music, 0u);
  EXPECT_TRUE(device.streamed(music));
  EXPECT_TRUE(device.is_playing(music));
  EXPECT_NEAR(*device.channel_volume(music), 0.8f, 0.01f);
  device.set_master_volume(0.5f);
  EXPECT_NEAR(*device.channel_volume(music), 0.4f, 0.01f);
  device.set_backgrounded(true);
  EXPECT_TRUE(device.channel_paused(music));
  EXPECT_TRUE(device.is_playing(music)) << "a paused stream still plays";
  device.set_backgrounded(false);
  EXPECT_FALSE(device.channel_paused(music));

  VoiceId second = device.play("sounds/other_tune.wav", 1, true);
  VoiceId once = device.play("sounds/tune.wav", 1, false);
  for (VoiceId v : {second, once}) {
    ASSERT_NE(v, 0u);
    EXPECT_FALSE(device.streamed(v));
    EXPECT_TRUE(device.is_playing(v));
  }
  EXPECT_TRUE(device.is_playing(music)) << "the stream plays on beside them";
  EXPECT_NEAR(*device.channel_volume(second), 0.5f, 0.01f);

  device.stop(music);
  EXPECT_FALSE(device.is_playing(music));
  EXPECT_TRUE(device.is_playing(second));
  VoiceId again = device.play("sounds/tune.wav", 1, true);
  EXPECT_TRUE(device.streamed(again)) << "the stream is free again";
  EXPECT_EQ(lines_with(log_, "sounds/"), 0);
}

// A device that opens later (the browser's, after the first frame) keeps time as the silent one
// does, then sounds what still plays, from its beginning, with the volumes and pauses set meanwhile.
TEST_F(SdlAudioTest, ADeviceOpenedLaterSoundsWhatStillPlaysWhenItOpens) {
  assets_.write("sounds/tune.wav", silent_stereo_wav(6.5));
  SdlAudioDevice device(assets_.files(), log_, SdlAudioDevice::Start::Later);
  EXPECT_TRUE(device.waiting());
  EXPECT_TRUE(device.silent());
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "no device opened before open()";
  ASSERT_TRUE(device.clip_length("sounds/quarter.wav"));
  EXPECT_NEAR(*device.clip_length("sounds/quarter.wav"), 0.25f, 0.005f);
  EXPECT_NEAR(*device.clip_length("sounds/tune.wav"), 6.5f, 1e-4f);

  VoiceId music = device.play("sounds/tune.wav", 0.8f, true);
  VoiceId over = device.play("sounds/quarter.wav", 1, false);
  device.advance(0.3f);
  VoiceId once = device.play("sounds/quarter.wav", 0.6f, false);
  device.advance(0.1f);
  device.set_master_volume(0.5f);
  device.set_backgrounded(true);
  EXPECT_FALSE(device.is_playing(over));
  EXPECT_TRUE(device.is_playing(once));
  EXPECT_TRUE(device.is_playing(music));
  EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "measured without opening the device";

  device.open();
  EXPECT_FALSE(device.waiting());
  ASSERT_FALSE(device.silent()) << "the dummy audio driver did not open";
  EXPECT_TRUE(device.streamed(music));
  EXPECT_NEAR(*device.channel_volume(music), 0.4f, 0.01f);
  ASSERT_TRUE(device.channel_volume(once)) << "a one-shot that still sounded plays on the mixer";
  EXPECT_NEAR(*device.channel_volume(once), 0.3f, 0.01f);
  EXPECT_FALSE(device.channel_volume(over));
  EXPECT_TRUE(device.channel_paused(once)) << "the background pause holds on the mixer";
  EXPECT_TRUE(device.channel_paused(music));
  device.set_backgrounded(false);
  EXPECT_FALSE(device.channel_paused(once));
  device.open();  // once only
  EXPECT_TRUE(device.is_playing(music));
  EXPECT_EQ(lines_with(log_, "sound"), 0);
}

TEST_F(SdlAudioTest, AClipThatCannotBeMeasuredOpensAWaitingDeviceAtOnce) {
  SdlAudioDevice device(assets_.files(), log_, SdlAudioDevice::Start::Later);
  VoiceId music = device.play("sounds/quarter.wav", 1, true);
  EXPECT_EQ(device.play("sounds/broken.wav", 1, false), 0u);
  EXPECT_FALSE(device.waiting()) << "the decoder is asked, which needs the device";
  ASSERT_FALSE(device.silent());
  EXPECT_TRUE(device.channel_volume(music)) << "what played meanwhile sounds";
  EXPECT_EQ(lines_with(log_, "sounds/broken.wav"), 1);
}

/// A stereo 16-bit WAVE file of quiet noise at 44100 Hz lasting `seconds`: noise, so that it packs
/// to an Ogg file of the size real music does.
std::string noisy_stereo_wav(double seconds) {
  const auto frames = static_cast<uint32_t>(std::lround(seconds * 44100));
  std::string samples;
  samples.reserve(static_cast<size_t>(frames) * 4);
  uint32_t x = 12345;
  for (uint32_t i = 0; i < frames * 2; ++i) {
    x = x * 1664525u + 1013904223u;
    samples += le16(static_cast<uint16_t>(static_cast<int16_t>((x >> 16) % 8000) - 4000));
  }
  std::string fmt = le16(1) + le16(2) + le32(44100) + le32(44100 * 4) + le16(4) + le16(16);
  std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + "data" + le32(frames * 4) + samples;
  return "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
}

// The browser's sounds are Ogg Vorbis files, packed as the site's packer packs them. A long loop
// streams with the length the decoder gives the whole file; one cut short, or a short one, is
// decoded whole as before.
TEST_F(SdlAudioTest, ALongOggLoopStreamsWithTheLengthItDecodesTo) {
  if (std::system("command -v oggenc >/dev/null 2>&1") != 0) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
  const std::string dir = assets_.root() + "/sounds/";
  assets_.write("sounds/tune.wav", noisy_stereo_wav(8));
  assets_.write("sounds/jingle.wav", noisy_stereo_wav(2));
  for (const char* name : {"tune", "jingle"}) {
    const std::string pack = "oggenc -Q -q 1 --resample 22050 -o '" + dir + name + ".ogg' '" + dir + name + ".wav'";
    ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
  }
  const std::string packed = file_bytes(dir + "tune.ogg");
  ASSERT_GT(packed.size(), 32u * 1024) << "the noise packed smaller than music does";
  assets_.write("sounds/cut_tune.ogg", packed.substr(0, packed.size() - 2000));
  {
    // A device that has not opened yet measures a short one from its pages.
    SdlAudioDevice waiting(assets_.files(), log_, SdlAudioDevice::Start::Later);
    ASSERT_TRUE(waiting.clip_length("sounds/jingle.ogg"));
    EXPECT_NEAR(*waiting.clip_length("sounds/jingle.ogg"), 2.0, 0.01);
    EXPECT_TRUE(waiting.waiting());
  }

  SdlAudioDevice device(assets_.files(), log_);
  ASSERT_FALSE(device.silent());
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  Mix_Chunk* whole = Mix_LoadWAV((dir + "tune.ogg").c_str());
  ASSERT_NE(whole, nullptr) << Mix_GetError();
  const double decoded = whole->alen / (static_cast<double>(rate) * channels * SDL_AUDIO_BITSIZE(format) / 8);
  Mix_FreeChunk(whole);

  ASSERT_TRUE(device.clip_length("sounds/tune.ogg"));
  EXPECT_NEAR(*device.clip_length("sounds/tune.ogg"), decoded, 0.002);
  EXPECT_NEAR(*device.clip_length("sounds/tune.ogg"), 8.0, 0.01);
  VoiceId music = device.play("sounds/tune.ogg", 1, true);
  ASSERT_NE(music, 0u);
  EXPECT_TRUE(device.streamed(music));
  EXPECT_TRUE(device.is_playing(music));
  device.stop(music);
  for (const char* decoded_whole : {"sounds/cut_tune.ogg", "sounds/jingle.ogg"}) {
    SCOPED_TRACE(decoded_whole);
    VoiceId v = device.play(decoded_whole, 1, true);
    ASSERT_NE(v, 0u);
    EXPECT_FALSE(device.streamed(v));
    device.stop(v);
  }
  EXPECT_NEAR(*device.clip_length("sounds/jingle.ogg"), 2.0, 0.01);
  EXPECT_EQ(lines_with(log_, "sounds/"), 0);
}

TEST_F(SdlAudioTest, WithoutASoundDeviceALongClipIsMeasuredFromItsHeader) {
  assets_.write("sounds/tune.wav", silent_stereo_wav(6.5));
  std::string cut = silent_stereo_wav(6.5);
  assets_.write("sounds/cut_tune.wav", cut.substr(0, cut.size() - 4000));
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioDevice device(assets_.files(), log_);
  use_windowless_drivers();
  ASSERT_TRUE(device.silent());
  EXPECT_NEAR(*device.clip_length("sounds/tune.wav"), 6.5f, 1e-4f);
  // A header that promises more than the file holds is not believed: the decoder measures what
  // is there.
  ASSERT_TRUE(device.clip_length("sounds/cut_tune.wav"));
  EXPECT_LT(*device.clip_length("sounds/cut_tune.wav"), 6.49f);
  VoiceId music = device.play("sounds/tune.wav", 1, true);
  device.advance(10);
  EXPECT_TRUE(device.is_playing(music));
}

}  // namespace
}  // namespace tf
