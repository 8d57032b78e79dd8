// game/parents/parent_settings.h — what a grown-up sets in the parents' corner, kept in the
// preference store: the music and effects levels, the mute, and the daily play-time limit; and
// the play time counted today. docs/save-store.md lists the keys.
//
// Every value is checked as it is read: a key of the wrong type (the store drops those itself) or
// a value out of range falls back to its default, with one log line naming the key; the other
// keys are kept. Levels are kept as whole percent (0..100), the limit as minutes (0 = off, 10,
// 20 or 30).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tf {

class Log;
class SaveStore;

struct ParentSettings {
  static constexpr const char* kMusicLevelKey = "MusicLevel";
  static constexpr const char* kEffectsLevelKey = "EffectsLevel";
  static constexpr const char* kMutedKey = "Muted";
  static constexpr const char* kTimeLimitKey = "TimeLimitMinutes";
  static constexpr const char* kPlayDayKey = "PlayDay";
  static constexpr const char* kPlaySecondsKey = "PlaySecondsToday";
  /// The limits a grown-up steps through, in order; 0 is no limit.
  static constexpr std::array<int, 4> kTimeLimits = {0, 10, 20, 30};

  float musicLevel = 1;    // 0..1
  float effectsLevel = 1;  // 0..1
  bool muted = false;
  int timeLimitMinutes = 0;

  /// The settings in `prefs`, each damaged or absent value at its default (damaged ones logged).
  static ParentSettings load(const SaveStore& prefs, Log& log);

  /// Writes a level (clamped to 0..1) as whole percent under `key`.
  static void save_level(SaveStore& prefs, const char* key, float level);
  static void save_muted(SaveStore& prefs, bool muted);
  /// Writes `minutes` when it is one of kTimeLimits; any other value is not written.
  static void save_time_limit(SaveStore& prefs, int minutes);

  /// The limit after `minutes` in the order of kTimeLimits (30 goes back to off; an unknown value to off).
  static int next_time_limit(int minutes);
  static bool valid_time_limit(int minutes);
};

/// The play time counted on one day, as the preference store keeps it.
struct PlayDay {
  std::string day;  // "YYYY-MM-DD", "" when none was kept
  int32_t seconds = 0;

  /// The kept day and its seconds; a damaged value (a day not of that form, negative seconds)
  /// reads as no day kept, logged.
  static PlayDay load(const SaveStore& prefs, Log& log);
  static void save(SaveStore& prefs, const PlayDay& day);
};

}  // namespace tf
