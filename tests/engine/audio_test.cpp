// Audio: clip lengths from WAVE headers; sources that keep time frame by frame; one-shots, loops,
// master and source volumes; sounds that stop with their source and music that plays on across a
// scene load; clip references in scene data.
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/platform/wav_header.h"
#include "engine/data/data_json.h"
#include "engine/data/scene_library.h"

namespace tf {
namespace {

// One fixed step of 1/60 s is used for each frame run here, so times in these tests can be counted
// in whole frames.
constexpr float kFrame = 1 / 60.f;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kSamplesPerFrame = kRate / 60;  // 735: clips below last a whole number of frames

// ---- WAVE files made byte by byte ----

std::string le16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// The low half goes first, and each half is itself low byte first: 0x00010002 becomes the bytes 02
// 00 01 00.
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// The size field counts the body without its pad byte. With the body "abc" it says 3, yet 12 bytes
// are written: id, size, three bytes and one zero. A reader that trusts the size alone would look
// for the next chunk one byte too early, which is what the odd-sized chunk case exercises.
std::string chunk(const std::string& id, const std::string& body) {
  return id + le32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// The body is 16 bytes long. Block is the size of one sample frame over all channels: stereo at 16
// bits gives 4, so 44100 Hz makes 176400 bytes a second. Format 1 is plain PCM. A mono 4-bit call
// rounds block down to 0, which does no harm in the case that uses it, since that file is to be
// refused as unsupported.
std::string fmt_body(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t format = 1) {
  uint32_t block = channels * bits / 8u;
  return le16(format) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
}

// The outer size covers the word "WAVE" and the chunks, hence the 4 added, but not "RIFF" or the
// size field itself.
std::string riff(const std::string& body) { return "RIFF" + le32(static_cast<uint32_t>(body.size() + 4)) + "WAVE" + body; }

/// A complete file of `frames` sample frames; `before_data` goes between the fmt and data chunks.
std::string wav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames, const std::string& before_data = "") {
  // Widened to size_t before multiplying, and divided by 8 last so that no bits are lost: 4410
  // mono 16-bit frames give 8820 bytes. With no chunk in between, the samples start at byte 44 (12
  // for RIFF, 24 for fmt, 8 for the data header), a figure the head tests rely on.
  std::string samples(static_cast<size_t>(frames) * channels * bits / 8, '\x11');
  return riff(chunk("fmt ", fmt_body(channels, rate, bits)) + before_data + chunk("data", samples));
}

// ---- a throw-away asset tree ----

class TempTree {
 public:
  TempTree() {
    // The process id keeps test programs running at the same time apart, and the counter does so
    // for trees within one program. A folder left behind by an earlier process with the same id is
    // cleared before use.
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("tinyfarm-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~TempTree() {
    // The error_code overload reports a failed removal here instead of throwing, since an
    // exception leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void write(const std::string& relative, const std::string& bytes) const {
    auto p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read as soon as write() returns.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

// ---- header parsing ----

TEST(WavHeader, LengthFromTheChunksOrAReasonWhyNot) {
  std::string full = wav(1, kRate, 16, 4410);
  // The fmt body is 18 bytes here: the usual 16 and a zero extension size. The data is 96000
  // bytes, at 4 bytes a frame 24000 frames, or half a second at 48000 Hz.
  std::string fmt18 = riff(chunk("fmt ", fmt_body(2, 48000, 16) + le16(0)) + chunk("data", std::string(48000 * 4 / 2, 0)));
  // A case with seconds must parse to that length; one without must fail, and error is then a
  // piece of the expected message.
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<double> seconds;
    const char* error;
  } cases[] = {
      {"mono 16-bit", wav(1, kRate, 16, kRate), 1.0, ""},
      {"stereo 16-bit", wav(2, kRate, 16, kRate / 2), 0.5, ""},
      {"mono 8-bit", wav(1, 22050, 8, 11025), 0.5, ""},
      {"stereo 8-bit", wav(2, 8000, 8, 2000), 0.25, ""},
      {"odd-sized chunks before data", wav(2, kRate, 16, 4410, chunk("LIST", "abc") + chunk("junk", "12345")), 0.1, ""},
      {"fmt chunk with an extension size", fmt18, 0.5, ""},
      {"data cut short", full.substr(0, full.size() - 100), std::nullopt, "truncated"},
      {"header cut short", full.substr(0, 20), std::nullopt, "truncated"},
      {"no data chunk", riff(chunk("fmt ", fmt_body(1, kRate, 16))), std::nullopt, "no data chunk"},
      {"no fmt chunk", riff(chunk("data", "abcd")), std::nullopt, "no fmt chunk"},
      {"zero channels", riff(chunk("fmt ", fmt_body(0, kRate, 16)) + chunk("data", "ab")), std::nullopt, "zero channels"},
      {"compressed samples", riff(chunk("fmt ", fmt_body(1, kRate, 4, 2)) + chunk("data", "ab")), std::nullopt,
       "unsupported"},
      {"garbage", "this is not a sound at all, only words", std::nullopt, "not a WAVE file"},
      {"empty", "", std::nullopt, "not a WAVE file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavParse p = parse_wav_header(c.bytes);
    if (c.seconds) {
      ASSERT_TRUE(p.info) << p.error;
      EXPECT_NEAR(p.info->seconds, *c.seconds, 1e-9);
    } else {
      EXPECT_FALSE(p.info);
      // Only a part of the message is matched, so its wording may grow around that part without
      // breaking the test.
      EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
  }
}

// A long clip is measured from its first bytes and the file's size, without reading its samples.
TEST(WavHeader, LengthFromTheFirstBytesAndTheFileSize) {
  const std::string full = wav(2, kRate, 16, kRate * 3);  // 3 s
  // The LIST chunk takes 308 bytes with its header, so the data chunk's header starts at byte 12 +
  // 24 + 308 = 344 and ends at 352. A head of 400 bytes reaches it; one of 100 stops inside LIST.
  const std::string listed = wav(2, kRate, 16, kRate, chunk("LIST", std::string(300, 'x')));
  struct Case {
    const char* name;
    std::string head;
    // Given apart from the head, so a case can claim a file size that doesn't match: 2 bytes too
    // few for the data chunk, or 50 bytes for a head of 64. A head of 40 bytes ends between the
    // data chunk's id, at byte 36, and its size.
    uint64_t file_bytes;
    std::optional<double> seconds;
    const char* error;
  } cases[] = {
      {"the first 64 bytes", full.substr(0, 64), full.size(), 3.0, ""},
      {"the header alone", full.substr(0, 44), full.size(), 3.0, ""},
      {"a chunk before the data within the head", listed.substr(0, 400), listed.size(), 1.0, ""},
      {"a chunk before the data past the head", listed.substr(0, 100), listed.size(), std::nullopt, "past the first"},
      {"the file shorter than its data chunk", full.substr(0, 64), full.size() - 2, std::nullopt, "truncated"},
      {"no data chunk within the head", full.substr(0, 40), full.size(), std::nullopt, "no data chunk"},
      {"a file shorter than its head", full.substr(0, 64), 50, std::nullopt, "shorter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavParse p = parse_wav_head(c.head, c.file_bytes);
    if (c.seconds) {
      ASSERT_TRUE(p.info) << p.error;
      EXPECT_NEAR(p.info->seconds, *c.seconds, 1e-9);
    } else {
      EXPECT_FALSE(p.info);
      EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
  }
}

// ---- the fixture: a runtime with the audio system on a time-keeping device ----

class AudioTest : public ::testing::Test {
 protected:
  // The asset files and the scene source are handed over by address and stay members of the
  // fixture. The audio system is also reached by pointer only; the fixture never deletes it.
  AudioTest() {
    register_audio_classes();
    rt.set_service<AssetFiles>(&files);
    rt.set_scene_source(&library);
    audio = &install_audio(rt, device);
  }
  /// A clip of exactly `frames` frames at 60 fps, as "sounds/<name>".
  AudioClipRef clip(const std::string& name, uint32_t frames) {
    // 735 samples for each frame: a clip of 10 frames has 7350 samples and lasts 1/6 s.
    tree.write("sounds/" + name + ".wav", wav(1, kRate, 16, frames * kSamplesPerFrame));
    // The file must be written first, because the lookup result is dereferenced without a check.
    // The lookup takes the name without ".wav".
    return *find_clip(files, "sounds/" + name);
  }
  AudioSource* source(const std::string& name, Object* parent = nullptr) {
    return rt.spawn(name, parent)->add_component<AudioSource>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.run_frame(kFrame);
  }
  // Holds the voice of the newest start, so a test must read it straight after the play it cares
  // about, before another one takes its place. At least one sound must have been started, as
  // back() on an empty record is undefined.
  VoiceId last_voice() const { return audio->recent_plays().back().voice; }
  bool sounding(VoiceId v) { return device.is_playing(v); }

  // The order of these members matters. Each is built from those above it: files needs the tree's
  // root, and the device needs files and the log it writes to. Destruction runs the other way, so
  // the runtime goes while the device, library and files still exist, and the folder is removed
  // last.
  TempTree tree;
  AssetFiles files{tree.root()};
  std::vector<std::string> device_log;
  TimedAudioDevice device{files, [this](const std::string& line) { device_log.push_back(line); }};
  SceneLibrary library{files};
  Runtime rt{7};
  AudioSystem* audio = nullptr;
};

// Records what the source on its object reports in every Update, as a script would see it.
class PlayingProbe : public Component {
 public:
  // One entry for each Update, so the index is the frame number counted from 0.
  std::vector<bool> seen;
  void update() override { seen.push_back(object().get_component<AudioSource>()->is_playing()); }
};

// Time has already moved on when Update runs: for a clip of 30 frames the first 29 Updates see it
// playing and the 30th does not. With 300 samples more, the 30th still sees it and the 31st does
// not. A clip of one frame is never seen playing by an Update, though is_playing() is true right
// after play().
TEST_F(AudioTest, ASourceIsPlayingForExactlyItsClipsLengthAt60Fps) {
  struct Case {
    uint32_t samples;
    int last_playing_frame;  // frames counted from the play, which happens between frames
  } cases[] = {
      {30 * kSamplesPerFrame, 29},        // ends exactly on frame 30
      {30 * kSamplesPerFrame + 300, 30},  // ends inside frame 31
      {kSamplesPerFrame, 0},              // one frame long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    std::string name = "len" + std::to_string(c.samples);
    tree.write("sounds/" + name + ".wav", wav(1, kRate, 16, c.samples));
    AudioSource* src = source(name);
    auto* probe = src->object().add_component<PlayingProbe>();
    src->set_clip(*find_clip(files, "sounds/" + name));
    src->play();
    EXPECT_TRUE(src->is_playing());
    // Three frames more than the playing ones, so the record also shows that the source stays
    // silent after its end.
    frames(c.last_playing_frame + 3);
    std::vector<bool> want(c.last_playing_frame + 3, false);
    for (int f = 0; f < c.last_playing_frame; ++f) want[f] = true;
    EXPECT_EQ(probe->seen, want);
    EXPECT_FALSE(src->is_playing());
    src->object().destroy();
    frames(1);
  }
}

// Three voices start together with 10, 20 and 5 frames to run. After 5 frames two are left, after
// 10 only the longest, which still sounds at frame 19 and is gone at frame 20. The source counts
// as playing until the last of them ends.
TEST_F(AudioTest, OneShotsOverlapCountAsPlayingAndLeaveTheSetClip) {
  AudioSource* src = source("Coop");
  src->set_clip(clip("set10", 10));
  src->play();
  src->play_one_shot(clip("shot20", 20));
  src->play_one_shot(clip("shot5", 5));
  EXPECT_EQ(device.playing_voices().size(), 3u);
  frames(5);
  EXPECT_EQ(device.playing_voices().size(), 2u);  // the short one-shot ended; the set clip plays on
  frames(5);
  ASSERT_EQ(device.playing_voices().size(), 1u);  // the set clip ended at its own length
  EXPECT_TRUE(src->is_playing());                 // a one-shot still sounds
  frames(9);
  EXPECT_TRUE(src->is_playing());
  frames(1);
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioTest, PlayRestartsTheSetClipAndLeavesOneShots) {
  AudioSource* src = source("Music");
  src->set_clip(clip("tune", 10));
  src->play();
  VoiceId first = last_voice();
  src->play_one_shot(clip("shot", 20));
  VoiceId shot = last_voice();
  frames(5);
  src->play();
  VoiceId second = last_voice();
  // A restart is a new voice with its own id, not the old one wound back, so the first id must
  // have gone silent.
  EXPECT_FALSE(sounding(first));
  ASSERT_TRUE(device.voice(second));
  EXPECT_EQ(device.voice(second)->elapsed, 0);
  EXPECT_TRUE(sounding(shot));
  // Now 14 frames after the first play but only 9 after the second, so a 10-frame clip still
  // sounds only if its time began again.
  frames(9);
  EXPECT_TRUE(sounding(second));  // ten frames from the restart, not from the first play
  frames(1);
  EXPECT_FALSE(sounding(second));
}

TEST_F(AudioTest, ALoopingSetClipPlaysUntilStopped) {
  AudioSource* src = source("Music");
  src->set_clip(clip("loop", 10));
  src->set_loop(true);
  src->play();
  src->play_one_shot(clip("shot", 200));
  frames(100);
  // The record's front is the first start, the looping clip. Its voice is still there after 100
  // frames, ten times the clip's length, so looping keeps one voice rather than starting new ones.
  EXPECT_TRUE(device.voice(audio->recent_plays().front().voice));
  // Ends the one-shot too, which had 100 of its 200 frames left.
  src->stop();
  EXPECT_FALSE(src->is_playing());
  EXPECT_TRUE(device.playing_voices().empty());
}

// The master level shows in heard_volume(), on top of the voice's own volume: 0.5 is heard as 0
// under a master of 0 and as 0.5 again under 1. Values outside 0 to 1 are clamped, so 3 reads back
// as 1 and -1 as 0.
TEST_F(AudioTest, MasterVolumeReachesVoicesAlreadyPlayingAndNewOnes) {
  AudioSource* music = source("Music");
  music->set_volume(0.5f);
  music->set_clip(clip("tune", 100));
  music->play();
  VoiceId a = last_voice();
  audio->set_master_volume(0);
  EXPECT_EQ(device.master_volume(), 0);
  EXPECT_EQ(device.heard_volume(a), 0);
  source("Button")->play_one_shot(clip("click", 10));
  VoiceId b = last_voice();
  EXPECT_EQ(device.heard_volume(b), 0);
  EXPECT_TRUE(sounding(a) && sounding(b));  // silent, not stopped
  audio->set_master_volume(1);
  EXPECT_FLOAT_EQ(device.heard_volume(a), 0.5f);
  EXPECT_FLOAT_EQ(device.heard_volume(b), 1.0f);
  audio->set_master_volume(3);
  EXPECT_EQ(audio->master_volume(), 1);
  audio->set_master_volume(-1);
  EXPECT_EQ(audio->master_volume(), 0);
}

TEST_F(AudioTest, VolumeAndMuteOfASourceApplyToWhatItPlaysNow) {
  AudioSource* src = source("Music");
  src->set_clip(clip("tune", 100));
  src->set_volume(0.5f);
  src->play();
  VoiceId set = last_voice();
  // A one-shot keeps its own scale, which is multiplied by the source's volume: 0.5 * 0.5 = 0.25
  // now, and 0.8 * 0.5 = 0.4 once the source changes. Muting must not lose that scale, so the
  // voice returns to 0.4 afterwards.
  src->play_one_shot(clip("shot", 100), 0.5f);
  VoiceId shot = last_voice();
  EXPECT_FLOAT_EQ(device.voice(set)->volume, 0.5f);
  EXPECT_FLOAT_EQ(device.voice(shot)->volume, 0.25f);
  src->set_volume(0.8f);
  EXPECT_FLOAT_EQ(device.voice(set)->volume, 0.8f);
  EXPECT_FLOAT_EQ(device.voice(shot)->volume, 0.4f);
  src->set_mute(true);
  EXPECT_EQ(device.voice(set)->volume, 0);
  EXPECT_EQ(device.voice(shot)->volume, 0);
  EXPECT_TRUE(src->is_playing());
  src->set_mute(false);
  EXPECT_FLOAT_EQ(device.voice(shot)->volume, 0.4f);
}

// A channel's level multiplies the voices of its sources only: those sounding change at once,
// later ones start at it, a source's own volume changes keep it, and other channels are untouched.
TEST_F(AudioTest, AChannelsVolumeReachesItsVoicesOnlyNowAndLater) {
  AudioSource* music = source("Music");
  music->set_channel("music");
  music->set_clip(clip("tune", 100));
  music->set_volume(0.5f);
  music->play();
  VoiceId tune = last_voice();
  AudioSource* fx = source("Fx");
  fx->play_one_shot(clip("shot", 100));
  VoiceId shot = last_voice();

  // The tune's source is at 0.5, so its voice drops to 0.5 * 0.4 = 0.2. Raising the source to 1.0
  // gives 0.4, and a one-shot at half scale then starts at 1.0 * 0.5 * 0.4 = 0.2, the value also
  // kept in its play record.
  audio->set_channel_volume("music", 0.4f);
  EXPECT_FLOAT_EQ(device.voice(tune)->volume, 0.2f);
  EXPECT_FLOAT_EQ(device.voice(shot)->volume, 1.0f);
  music->set_volume(1.0f);
  EXPECT_FLOAT_EQ(device.voice(tune)->volume, 0.4f);
  music->play_one_shot(clip("chime", 100), 0.5f);
  EXPECT_FLOAT_EQ(device.voice(last_voice())->volume, 0.2f);
  EXPECT_FLOAT_EQ(audio->recent_plays().back().volume, 0.2f);

  // The fx source was never given a channel, and this is the level that reaches it; the music
  // voice stays at 0.4.
  audio->set_channel_volume("", 0.25f);
  EXPECT_FLOAT_EQ(device.voice(shot)->volume, 0.25f);
  EXPECT_FLOAT_EQ(device.voice(tune)->volume, 0.4f);
  // NaN fails every ordered comparison and can slip through a plain clamp, so it has a case of its
  // own: the level becomes 0. A channel with no level set reads as 1, which leaves volumes
  // unchanged.
  audio->set_channel_volume("music", std::nanf(""));
  EXPECT_EQ(audio->channel_volume("music"), 0.0f);
  EXPECT_EQ(audio->channel_volume("never set"), 1.0f);
}

TEST_F(AudioTest, HidingDisablingOrDestroyingASourceStopsItsSounds) {
  enum class How { HideObject, HideParent, DisableSource, DestroyObject, DestroyParent };
  AudioClipRef loop = clip("loop", 10);
  AudioClipRef shot = clip("shot", 100);
  for (How how : {How::HideObject, How::HideParent, How::DisableSource, How::DestroyObject, How::DestroyParent}) {
    SCOPED_TRACE(static_cast<int>(how));
    Object* parent = rt.spawn("Parent");
    // Some cases destroy the parent, after which the plain pointer must not be used. The reference
    // can still be asked, and resolves to null once the object is gone.
    ObjectRef parent_ref = parent->ref();
    AudioSource* src = source("Speaker", parent);
    src->set_clip(loop);
    src->set_loop(true);
    src->play();
    VoiceId set = last_voice();
    src->play_one_shot(shot);
    VoiceId one = last_voice();
    switch (how) {
      case How::HideObject: src->object().set_active(false); break;
      case How::HideParent: parent->set_active(false); break;
      case How::DisableSource: src->set_enabled(false); break;
      case How::DestroyObject: src->object().destroy(); break;
      case How::DestroyParent: parent->destroy(); break;
    }
    // The check comes after a whole frame, so a destroyed object has had a frame in which to go.
    frames(1);
    EXPECT_FALSE(sounding(set));
    EXPECT_FALSE(sounding(one));
    // Only the hiding cases go on here: src is gone in the destroying ones, and a disabled source
    // was never hidden. Both objects are switched on, whichever of them was off.
    if (how == How::HideObject || how == How::HideParent) {
      src->object().set_active(true);
      parent->set_active(true);
      // This source doesn't have play-on-awake set; one that does starts again when shown.
      EXPECT_FALSE(src->is_playing());  // shown again: nothing resumes by itself
    }
    if (Object* still = rt.resolve(parent_ref)) still->destroy();
    frames(1);
  }
  EXPECT_TRUE(device.playing_voices().empty());
}

// These calls leave no trace in the play record either, unlike a clip that exists but can't be
// read, which is recorded with voice 0.
TEST_F(AudioTest, AHiddenSourceOrAnEmptyClipPlaysNothing) {
  AudioSource* src = source("Speaker");
  src->play();  // no clip set
  src->play_one_shot(AudioClipRef{});
  src->set_clip(clip("tune", 10));
  src->object().set_active(false);
  src->play();
  src->play_one_shot(clip("shot", 10));
  EXPECT_FALSE(src->is_playing());
  EXPECT_TRUE(audio->recent_plays().empty());
  EXPECT_TRUE(device.playing_voices().empty());
}

TEST_F(AudioTest, MusicOnAKeptObjectPlaysOnAcrossASceneLoad) {
  // Called just to write the files; the scene data names the clips by path.
  clip("music", 600);
  clip("cluck", 600);
  tree.write("scenes/Title.json", R"({"objects": [
      {"name": "SoundManager", "components": [
          {"type": "AudioSource"},
          {"type": "AudioSource", "clip": "sounds/music", "loop": true, "playOnAwake": true, "volume": 0.3}]},
      {"name": "Coop", "components": [{"type": "AudioSource", "clip": "sounds/cluck", "playOnAwake": true}]}]})");
  tree.write("scenes/Farm.json", R"({"objects": [{"name": "Tree"}]})");
  ASSERT_EQ(rt.load_scene_now("Title"), std::nullopt);
  // Both sounds start during the load itself, before any frame has run, and in the order of the
  // scene's objects. SoundManager's first source has no clip and adds nothing, so its music is on
  // the component at index 1.
  ASSERT_EQ(audio->recent_plays().size(), 2u);
  VoiceId music = audio->recent_plays()[0].voice;
  VoiceId cluck = audio->recent_plays()[1].voice;
  EXPECT_EQ(audio->recent_plays()[0].source, "SoundManager");
  EXPECT_FLOAT_EQ(device.voice(music)->volume, 0.3f);
  Object* manager = rt.find("SoundManager");
  // Must come before the load, or the manager would go with the old scene as Coop does.
  rt.keep_across_loads(*manager);
  frames(30);
  // Only asks for the load; the new scene is in place after the next frame. That frame counts for
  // the music too, hence 31 frames rather than 30.
  rt.load_scene("Farm");
  frames(1);
  ASSERT_EQ(rt.scene_name(), "Farm");
  EXPECT_FALSE(sounding(cluck));
  ASSERT_TRUE(sounding(music));
  EXPECT_NEAR(device.voice(music)->elapsed, 31 / 60.0, 1e-5);  // the same voice, not restarted
  EXPECT_TRUE(manager->get_component<AudioSource>(1)->is_playing());
  EXPECT_EQ(audio->recent_plays().size(), 2u);
}

TEST_F(AudioTest, PlayOnAwakeStartsAgainWhenTheSourceIsShownAgain) {
  // Created without being spawned, so the clip and the play-on-awake flag are set before awaken()
  // and the first awakening already sees them.
  AudioSource* src = rt.create_object("Radio")->add_component<AudioSource>();
  src->set_clip(clip("tune", 10));
  src->set_play_on_awake(true);
  rt.attach(src->object());
  rt.awaken(src->object());
  EXPECT_TRUE(src->is_playing());
  src->object().set_active(false);
  src->object().set_active(true);
  EXPECT_TRUE(src->is_playing());
  // One start from awaken() and one from being shown again.
  EXPECT_EQ(audio->plays_of("sounds/tune"), 2u);
}

// A load context for reading one field outside a scene file.
class FieldContext : public LoadContext {
 public:
  explicit FieldContext(Runtime& rt) : rt_(rt) {}
  Runtime& runtime() override { return rt_; }
  // Clip fields are read without looking up other objects, so null is enough here.
  Object* object_at(std::string_view) override { return nullptr; }

 private:
  Runtime& rt_;
};

// The path is the clip's name without an extension. With both files present the .wav is chosen
// over the .ogg; a name that already ends in ".wav" finds nothing, and neither does one that
// climbs out of the tree. Null means no clip, while an empty string is an error.
TEST_F(AudioTest, AClipFieldNamesAClipWithoutItsExtension) {
  clip("click", 1);
  clip("both", 1);
  tree.write("sounds/tune.ogg", "ogg bytes");
  tree.write("sounds/both.ogg", "ogg bytes");
  struct Case {
    nlohmann::json data;
    std::string file;   // resolved file, "" for none
    std::string error;  // "" when it reads
  } cases[] = {
      {"sounds/click", "sounds/click.wav", ""},
      {"sounds/tune", "sounds/tune.ogg", ""},
      {"sounds/both", "sounds/both.wav", ""},
      {nullptr, "", ""},
      {"sounds/nope", "", "no sound clip sounds/nope"},
      {"sounds/click.wav", "", "no sound clip sounds/click.wav"},
      {"../sounds/click", "", "no sound clip ../sounds/click"},
      {"", "", "no sound clip "},
      {3, "", "expected a sound clip path or null"},
  };
  FieldContext ctx(rt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.dump());
    // Starts filled in, so reading null must really clear it: a reader that left the field alone
    // would leave "old.wav" behind and fail.
    AudioClipRef out{"old", "old.wav"};
    std::string err = FieldCodec<AudioClipRef>::read(view_of(c.data), out, ctx);
    EXPECT_EQ(err, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(out.file, c.file);
      // Writing gives back the very value that was read, null included, so a clip reference
      // survives a round trip through scene data.
      EXPECT_EQ(json_of(FieldCodec<AudioClipRef>::write(out)), c.data);
    }
  }
}

// The message names the scene, the object and the field at fault. A failed load leaves nothing
// behind, neither the objects of the scene nor a started sound.
TEST_F(AudioTest, ABadSourceInSceneDataIsALoadErrorWithItsMessage) {
  clip("click", 1);
  struct Case {
    const char* component;
    const char* message;
  } cases[] = {
      {R"({"type": "AudioSource", "clip": "sounds/click_missing"})",
       "Speaker: AudioSource.clip: no sound clip sounds/click_missing"},
      {R"({"type": "AudioSource", "clip": "sounds/click", "volume": 1.5})", "volume: must be between 0 and 1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::string scene = "Broken" + std::to_string(n++);
    tree.write("scenes/" + scene + ".json", std::string(R"({"objects": [{"name": "Panel", "children": [
        {"name": "Speaker", "components": [)") + c.component + "]}]}]}");
    auto err = rt.load_scene_now(scene);
    ASSERT_TRUE(err);
    EXPECT_NE(err->find("Broken"), std::string::npos) << *err;
    EXPECT_NE(err->find(c.message), std::string::npos) << *err;
    EXPECT_EQ(rt.find("Speaker"), nullptr);
    EXPECT_TRUE(audio->recent_plays().empty());
  }
}

TEST_F(AudioTest, AnUnreadableClipIsSilenceWithALogLine) {
  tree.write("sounds/broken.wav", "RIFF....WAVEnothing");
  // The lookup succeeds because the file exists; that its bytes hold no usable sound comes out
  // when the device measures or plays it.
  AudioClipRef broken = *find_clip(files, "sounds/broken");
  EXPECT_EQ(device.clip_length("sounds/broken.wav"), std::nullopt);
  EXPECT_EQ(device.clip_length("sounds/absent.wav"), std::nullopt);
  AudioSource* src = source("Speaker");
  src->play_one_shot(broken);
  EXPECT_FALSE(src->is_playing());
  // The broken clip is asked for twice, by clip_length() and by the one-shot, but logged once. The
  // second line is for the absent file. The failed play itself goes to the runtime's log, with the
  // clip and the object's name.
  ASSERT_EQ(device_log.size(), 2u);  // one line per clip, however often it is asked for
  EXPECT_NE(device_log[0].find("sounds/broken.wav"), std::string::npos);
  EXPECT_NE(device_log[1].find("sounds/absent.wav"), std::string::npos);
  EXPECT_TRUE(rt.log().contains("sound sounds/broken on Speaker could not play"));
  ASSERT_EQ(audio->recent_plays().size(), 1u);
  // Voice 0 marks a start that got no voice; the attempt is recorded all the same.
  EXPECT_EQ(audio->recent_plays()[0].voice, 0u);
}

TEST_F(AudioTest, TheRecordOfStartedSoundsSaysWhatWhereAndWhenAndStaysBounded) {
  AudioClipRef click = clip("click", 1);
  AudioSource* button = source("HomeBtn");
  frames(3);
  button->play_one_shot(click);
  ASSERT_EQ(audio->recent_plays().size(), 1u);
  // A reference into the record, so it is read before the loop below pushes old entries out.
  const PlayRecord& r = audio->recent_plays()[0];
  EXPECT_EQ(r.clip, "sounds/click");
  EXPECT_EQ(r.source, "HomeBtn");
  EXPECT_NEAR(r.time, 3 / 60.0, 1e-6);
  EXPECT_TRUE(r.one_shot);
  // With the first play this makes kKeptPlays + 11 starts, so the 11 oldest are dropped.
  // plays_of() counts only the records still kept, not every start there has been.
  for (size_t i = 0; i < AudioSystem::kKeptPlays + 10; ++i) button->play_one_shot(click);
  EXPECT_EQ(audio->recent_plays().size(), AudioSystem::kKeptPlays);
  EXPECT_EQ(audio->plays_of("sounds/click"), AudioSystem::kKeptPlays);
}

TEST_F(AudioTest, PausingHoldsEveryVoiceWhereItIs) {
  AudioSource* src = source("Music");
  src->set_clip(clip("tune", 10));
  src->play();
  frames(3);
  audio->set_paused(true);
  EXPECT_TRUE(device.paused());
  // None of these 100 frames counts for the clip: 3 frames before the pause and 6 after make 9 of
  // its 10, and one more ends it.
  frames(100);
  EXPECT_TRUE(src->is_playing());
  audio->set_paused(false);
  frames(6);
  EXPECT_TRUE(src->is_playing());
  frames(1);
  EXPECT_FALSE(src->is_playing());
}

}  // namespace
}  // namespace tf
