/*
 * Reads and writes the grown-up's settings and the day's play time in the preference store.
 * Loading starts from a struct of defaults and overwrites a field once its stored value has passed
 * its check, so one bad key does not affect the other settings. An absent key is quiet, a bad one
 * is logged. Saving brings a level into range and leaves the stored limit alone when the new one
 * is not in the table.
 */
#include "game/parents/parent_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/save/save_store.h"

namespace tf {
namespace {

void damaged(Log& log, const char* key, const std::string& why) {
  log.warning(std::string("preferences: ") + key + " " + why + ": the default is used");
}

// A key that is present but holds no int was dropped by the store already (and logged there), so
// only a present int out of range is reported here.
float read_level(const SaveStore& prefs, Log& log, const char* key) {
  std::optional<int32_t> percent = prefs.get_int(key);
  if (!percent) {
    if (prefs.has_key(key)) damaged(log, key, "is not a whole number");
    return 1;
  }
  if (*percent < 0 || *percent > 100) {
    damaged(log, key, "is " + std::to_string(*percent) + ", not 0 to 100");
    return 1;
  }
  return static_cast<float>(*percent) / 100.f;
}

bool is_day(const std::string& s) {
  // The length is tested first, so that the fixed positions used below exist. This is a check of
  // shape, not of the calendar.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

}  // namespace

bool ParentSettings::valid_time_limit(int minutes) {
  return std::find(kTimeLimits.begin(), kTimeLimits.end(), minutes) != kTimeLimits.end();
}

int ParentSettings::next_time_limit(int minutes) {
  auto it = std::find(kTimeLimits.begin(), kTimeLimits.end(), minutes);
  // The step forward runs only when the value was found: 20 gives 30, 30 runs off the end and
  // gives 0, and an unknown 15 gives 0 too.
  if (it == kTimeLimits.end() || ++it == kTimeLimits.end()) return kTimeLimits.front();
  return *it;
}

ParentSettings ParentSettings::load(const SaveStore& prefs, Log& log) {
  ParentSettings s;
  s.musicLevel = read_level(prefs, log, kMusicLevelKey);
  s.effectsLevel = read_level(prefs, log, kEffectsLevelKey);
  if (auto muted = prefs.get_bool(kMutedKey)) s.muted = *muted;
  else if (prefs.has_key(kMutedKey)) damaged(log, kMutedKey, "is not true or false");
  if (auto limit = prefs.get_int(kTimeLimitKey)) {
    if (valid_time_limit(*limit)) s.timeLimitMinutes = *limit;
    else damaged(log, kTimeLimitKey, "is " + std::to_string(*limit) + ", not 0, 10, 20 or 30");
  } else if (prefs.has_key(kTimeLimitKey)) {
    damaged(log, kTimeLimitKey, "is not a whole number");
  }
  return s;
}

void ParentSettings::save_level(SaveStore& prefs, const char* key, float level) {
  // NaN fails the comparison, so it becomes 0 and does not reach lround. A level of 0.356 is kept
  // as 36, 1.4 as 100.
  float clamped = level >= 0 ? std::min(level, 1.f) : 0.f;
  prefs.set_int(key, static_cast<int32_t>(std::lround(clamped * 100)));
}

void ParentSettings::save_muted(SaveStore& prefs, bool muted) { prefs.set_bool(kMutedKey, muted); }

void ParentSettings::save_time_limit(SaveStore& prefs, int minutes) {
  if (valid_time_limit(minutes)) prefs.set_int(kTimeLimitKey, minutes);
}

PlayDay PlayDay::load(const SaveStore& prefs, Log& log) {
  PlayDay d;
  std::optional<std::string> day = prefs.get_string(ParentSettings::kPlayDayKey);
  std::optional<int32_t> seconds = prefs.get_int(ParentSettings::kPlaySecondsKey);
  // Neither key present means that no day was kept, which is no damage; one without the other is
  // logged below.
  if (!day && !seconds) return d;
  if (!day || !is_day(*day)) {
    damaged(log, ParentSettings::kPlayDayKey, "is not a day like 2026-01-31");
    return d;
  }
  if (!seconds || *seconds < 0) {
    damaged(log, ParentSettings::kPlaySecondsKey, "is not a count of seconds");
    return d;
  }
  // Set after both checks, so a caller gets a whole record or an empty one, not seconds without a
  // day.
  d.day = *day;
  d.seconds = *seconds;
  return d;
}

void PlayDay::save(SaveStore& prefs, const PlayDay& day) {
  prefs.set_string(ParentSettings::kPlayDayKey, day.day);
  prefs.set_int(ParentSettings::kPlaySecondsKey, day.seconds);
}

}  // namespace tf
