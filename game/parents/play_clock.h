// game/parents/play_clock.h — the daily play time and its limit. One clock lives for the whole
// run (the first one created; later copies do nothing), on a long-lived object beside the profile.
//
// What counts: the game's own clock (Runtime::time) while the game is in the foreground, so time a
// still screen rests counts, the background does not, and the driver's `wait` advances it. The
// count belongs to the device's calendar day (calendar.h): on a new day it starts again from 0,
// and a limit reached yesterday no longer holds. It is kept in the preference store under
// "PlayDay" and "PlaySecondsToday", written every kSaveEvery seconds of play and whenever the
// game quits, goes to the background or changes scene, so a restart does not wipe the day.
//
// When the limit (ParentSettings::timeLimitMinutes, 0 = none) is reached:
// - in a scene with a round (it holds an InstantiateCongrats: the four games) nothing stops: the
//   round plays on, and whatever scene it then asks for (the menu after the congratulations, the
//   home button) is replaced by the good-night scene;
// - anywhere else (the title, the menu, a chooser, the farm) the good-night scene comes at once,
//   unless a grown-up has the gate or the parents' corner open.
// The good-night scene stays until a grown-up passes its gate: GrownUpLetsPlay starts today's
// count again, so the limit in force (which the grown-up has just seen and may change) gives a
// new stretch of play. A good night still showing when the next day begins opens the menu.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/shell/scene_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class SaveStore;

class PlayClock : public Component {
 public:
  static constexpr float kSaveEvery = 10;  // seconds of play between writes of the count

  /// Its update only adds up time; the moment the limit runs out is a delayed call. Told here,
  /// not by the engine: the count is a field that moves in every frame, and the rested time is
  /// counted too (it reads the game's clock), so the screen may rest while it counts.
  bool quiet() const override { return true; }
  static void describe(ClassBuilder<PlayClock>& c);

  /// The live clock, or nullptr. Valid until the end of the frame.
  static PlayClock* Instance() { return instance.get(); }
  static Ref<PlayClock> instance;

  /// Seconds played today.
  float PlaySecondsToday() const { return secondsToday; }
  int TimeLimitMinutes() const { return timeLimitMinutes; }
  /// Sets and saves the daily limit (one of ParentSettings::kTimeLimits; others are ignored).
  void SetTimeLimitMinutes(int minutes);
  /// True once today's play time has reached the limit.
  bool TimeIsUp() const;
  /// A grown-up passed the gate at the good-night scene: today's count starts again from 0.
  void GrownUpLetsPlay();

  // Designer-set.
  std::string goodNightScene = SceneHandler::kGoodNightScene;
  // Read by tests.
  float secondsToday = 0;
  int timeLimitMinutes = 0;
  std::string day;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void late_update() override;

 private:
  SaveStore* prefs() const;
  void count_time();
  void save();
  /// Arms the delayed call that wakes a still screen when the limit runs out.
  void arm_limit_timer();
  /// True when the current scene holds a round that the limit lets finish.
  bool scene_has_round() const;
  /// True while the gate or the parents' corner is open.
  bool grown_up_here() const;

  bool duplicate_ = false;
  double last_time_ = 0;
  double day_checked_at_ = 0;
  float saved_at_ = 0;
  bool was_in_background_ = false;
  bool logged_up_ = false;
  bool day_turned_ = false;
  mutable uint64_t round_checked_at_ = ~uint64_t{0};  // the hierarchy version scene_has_round last searched
  mutable bool has_round_ = false;  // the calendar moved to a new day in this frame
};

}  // namespace tf
