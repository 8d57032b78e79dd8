// What a grown-up sets is kept in the preference store and read back with care: each damaged
// value falls back to its default with a log line naming it, and nothing else is lost.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/save/save_stores.h"
#include "game/parents/parent_settings.h"
#include "game/shell/sound_manager.h"
#include "game_fixture.h"

namespace tf::test {
namespace {

// Cases write a preferences.json, start the game on it and compare what it took: the volumes in
// the audio system, values loaded again from the preference store, and the log. The file has to be
// on disk before the start, and each case stops its game before the next one writes. The restart
// test goes the other way, setting levels through the sound manager and finding them again after a
// second start.
class ParentSettingsTest : public GameTest {
 protected:
  // The temporary stream closes at the end of its statement, so the file is complete before a
  // start reads it.
  void write_prefs(const std::string& values) {
    std::filesystem::create_directories(save_dir());
    std::ofstream(save_dir() + "/preferences.json") << R"({"format": 1, "values": {)" << values << "}}";
  }
  AudioSystem& audio() { return *rt().service<AudioSystem>(); }
  std::string log_text() {
    std::string all;
    for (const std::string& line : rt().log().lines()) all += line + "\n";
    return all;
  }
};

TEST_F(ParentSettingsTest, EachDamagedValueFallsBackAloneWithALogLine) {
  // Each damaged case carries a good value beside the bad one, to show that only the bad one is
  // lost: music 250 falls back to 1 while effects 40 still gives 0.4.
  struct Case {
    const char* name;
    const char* values;
    float music, effects;
    bool muted;
    int limit;
    const char* logged;  // "" when nothing may be said
  } const cases[] = {
      {"nothing kept", "", 1, 1, false, 0, ""},
      {"all kept",
       R"("MusicLevel": {"int": 30}, "EffectsLevel": {"int": 70}, "Muted": {"bool": true},
          "TimeLimitMinutes": {"int": 20})",
       0.3f, 0.7f, true, 20, ""},
      {"music above 100 %", R"("MusicLevel": {"int": 250}, "EffectsLevel": {"int": 40})", 1, 0.4f, false, 0,
       "MusicLevel is 250"},
      {"effects below 0", R"("EffectsLevel": {"int": -1}, "Muted": {"bool": true})", 1, 1, true, 0,
       "EffectsLevel is -1"},
      {"a level in words", R"("MusicLevel": {"string": "loud"}, "TimeLimitMinutes": {"int": 10})", 1, 1, false, 10,
       "MusicLevel is not a whole number"},
      {"mute as a number", R"("Muted": {"int": 1}, "MusicLevel": {"int": 0})", 0, 1, false, 0,
       "Muted is not true or false"},
      {"a limit not offered", R"("TimeLimitMinutes": {"int": 15}, "Muted": {"bool": true})", 1, 1, true, 0,
       "TimeLimitMinutes is 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_prefs(c.values);
    start("MainScene");
    ok("frames 2");
    EXPECT_FLOAT_EQ(audio().channel_volume(SoundManager::kMusicChannel), c.music);
    EXPECT_FLOAT_EQ(audio().channel_volume(""), c.effects);
    // Mute acts on the master volume alone: with all kept, the master is 0 while the channels
    // still read 0.3 and 0.7.
    EXPECT_EQ(audio().master_volume(), c.muted ? 0.f : 1.f);
    ParentSettings read = ParentSettings::load(rt().service<SaveStores>()->preferences, rt().log());
    EXPECT_EQ(read.timeLimitMinutes, c.limit);
    // A good case forbids just the preferences' own log prefix, so unrelated log lines do not fail
    // it.
    if (*c.logged) EXPECT_NE(log_text().find(c.logged), std::string::npos) << log_text();
    else EXPECT_EQ(log_text().find("preferences:"), std::string::npos) << log_text();
    stop_and_forget_saves();
  }
}

// The kept day is read whole or not at all: a count without its day is no count.
TEST_F(ParentSettingsTest, ThePlayDayIsReadWholeOrNotAtAll) {
  // The rule holds both ways: -5 seconds also throws away the well-formed day beside it.
  struct Case {
    const char* name;
    const char* values;
    const char* day;
    int seconds;
  } const cases[] = {
      {"kept", R"("PlayDay": {"string": "2026-03-04"}, "PlaySecondsToday": {"int": 75})", "2026-03-04", 75},
      {"no day", R"("PlaySecondsToday": {"int": 75})", "", 0},
      {"a day of another form", R"("PlayDay": {"string": "4.3.2026"}, "PlaySecondsToday": {"int": 75})", "", 0},
      {"negative seconds", R"("PlayDay": {"string": "2026-03-04"}, "PlaySecondsToday": {"int": -5})", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_prefs(c.values);
    start("MainScene");
    // No frames are asked for before this load, since a running play clock replaces a day that is
    // not today's.
    PlayDay kept = PlayDay::load(rt().service<SaveStores>()->preferences, rt().log());
    EXPECT_EQ(kept.day, c.day);
    EXPECT_EQ(kept.seconds, c.seconds);
    stop_and_forget_saves();
  }
}

// Levels set in the corner reach the sound at once and are there again after a restart.
TEST_F(ParentSettingsTest, LevelsSetNowHoldAfterARestart) {
  start("MainScene");
  ok("frames 2");
  SoundManager* sm = SoundManager::Instance();
  ASSERT_TRUE(sm);
  sm->SetMusicLevel(0.2f);
  sm->SetEffectsLevel(0.6f);
  ok("frames 1");
  EXPECT_EQ(run("pref MusicLevel"), "ok 20");
  EXPECT_EQ(run("pref EffectsLevel"), "ok 60");
  // This start follows without stop_and_forget_saves, so the levels written above, 20 and 60 per
  // cent, are still there to read.
  start("MainScene");
  ok("frames 2");
  EXPECT_FLOAT_EQ(audio().channel_volume(SoundManager::kMusicChannel), 0.2f);
  EXPECT_FLOAT_EQ(audio().channel_volume(""), 0.6f);
}

}  // namespace
}  // namespace tf::test
