/*
 * Adds up the seconds played today and sends the game to the good-night scene once the daily limit
 * is reached. start restores the kept count, update adds each frame's time and spots a new day,
 * and late_update saves at turning points and picks the scene to load. They share the count, the
 * day and the flag for a new day. A delayed call is set for the moment the limit runs out, so code
 * that resets the count or changes the limit has to arm it again.
 */
#include "game/parents/play_clock.h"

#include <utility>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/save/save_stores.h"
#include "game/parents/calendar.h"
#include "game/parents/parent_names.h"
#include "game/parents/parent_settings.h"
#include "game/rewards/instantiate_congrats.h"

namespace tf {
namespace {

// The calendar is asked at most this often (seconds of play): a day changes rarely.
constexpr double kDayCheckEvery = 1;

}  // namespace

Ref<PlayClock> PlayClock::instance;

void PlayClock::describe(ClassBuilder<PlayClock>& c) {
  c.field("goodNightScene", &PlayClock::goodNightScene)
      .field("secondsToday", &PlayClock::secondsToday)
      .field("timeLimitMinutes", &PlayClock::timeLimitMinutes)
      .field("day", &PlayClock::day)
      .op("GrownUpLetsPlay", &PlayClock::GrownUpLetsPlay)
      .op("SetTimeLimitMinutes", &PlayClock::SetTimeLimitMinutes);
}

void PlayClock::awake() {
  PlayClock* live = instance.get();
  // The first live clock wins. A later one marks itself, and its start, update and late_update
  // then return at once, so time is not counted twice.
  if (live && live != this) {
    duplicate_ = true;
    return;
  }
  instance = ref<PlayClock>();
}

SaveStore* PlayClock::prefs() const {
  auto* stores = runtime().service<SaveStores>();
  return stores ? &stores->preferences : nullptr;
}

void PlayClock::start() {
  if (duplicate_) return;
  Runtime& rt = runtime();
  day = Calendar::of(rt).today();
  if (SaveStore* p = prefs()) {
    PlayDay kept = PlayDay::load(*p, rt.log());
    // A count kept for another day is dropped: yesterday's 900 s reads as 0 today.
    secondsToday = kept.day == day ? static_cast<float>(kept.seconds) : 0.f;
    timeLimitMinutes = ParentSettings::load(*p, rt.log()).timeLimitMinutes;
  }
  saved_at_ = secondsToday;
  last_time_ = rt.time();
  day_checked_at_ = rt.time();
  rt.keep_across_loads(object());
  arm_limit_timer();
}

void PlayClock::update() {
  if (duplicate_) return;
  count_time();
}

void PlayClock::count_time() {
  Runtime& rt = runtime();
  const double now = rt.time();
  const double dt = now - last_time_;
  // Moved on before the background test, so that time spent in the background is dropped and not
  // added in one lump on return.
  last_time_ = now;
  const Input* input = rt.service<Input>();
  if (input && input->in_background()) return;
  if (now - day_checked_at_ >= kDayCheckEvery) {
    day_checked_at_ = now;
    std::string today = Calendar::of(rt).today();
    if (today != day) {
      // A new day starts afresh, whatever yesterday's count was.
      day = std::move(today);
      secondsToday = 0;
      logged_up_ = false;
      day_turned_ = true;
      // The day and the count have both changed by now, so the 0 is stored under the new day. The
      // return below leaves this frame's time out of both days.
      save();
      arm_limit_timer();
      return;
    }
  }
  secondsToday += static_cast<float>(dt);
  if (secondsToday - saved_at_ >= kSaveEvery) save();
  // If the delayed call is spent while the count is still short of the limit, as can happen after
  // time in the background, another is armed for what is left.
  if (!rt.timers().pending(*this)) arm_limit_timer();
}

void PlayClock::save() {
  // Noted even with no store, or count_time would call save in every frame once 10 s had passed.
  // The cast below keeps whole seconds: 59.9 is stored as 59.
  saved_at_ = secondsToday;
  if (SaveStore* p = prefs()) PlayDay::save(*p, PlayDay{day, static_cast<int32_t>(secondsToday)});
}

bool PlayClock::TimeIsUp() const {
  return timeLimitMinutes > 0 && secondsToday >= static_cast<float>(timeLimitMinutes) * 60.f;
}

void PlayClock::arm_limit_timer() {
  Timers& timers = runtime().timers();
  timers.cancel_all(*this);
  if (timeLimitMinutes <= 0 || TimeIsUp()) return;
  // Nothing to run: the frame it wakes counts the time and sees the limit reached.
  float left = static_cast<float>(timeLimitMinutes) * 60.f - secondsToday;
  // With a limit of 20 minutes and 300 s played, the call is set 900 s ahead.
  timers.after(*this, left, [] {});
}

void PlayClock::SetTimeLimitMinutes(int minutes) {
  if (!ParentSettings::valid_time_limit(minutes)) return;
  timeLimitMinutes = minutes;
  logged_up_ = false;
  if (SaveStore* p = prefs()) ParentSettings::save_time_limit(*p, minutes);
  arm_limit_timer();
}

void PlayClock::GrownUpLetsPlay() {
  secondsToday = 0;
  logged_up_ = false;
  save();
  arm_limit_timer();
  log("play time: a grown-up lets play go on; today's count starts again");
}

bool PlayClock::scene_has_round() const {
  // Asked in every frame of a round played past the limit: the scene is searched again only
  // when what it holds may have changed.
  const uint64_t version = runtime().hierarchy_version();
  if (version == round_checked_at_) return has_round_;
  round_checked_at_ = version;
  has_round_ = false;
  for (const Object* o : runtime().scene_order(true))
    if (o->get_component<InstantiateCongrats>()) has_round_ = true;
  return has_round_;
}

bool PlayClock::grown_up_here() const {
  const Runtime& rt = runtime();
  return rt.find(parent_names::kGate) || rt.find(parent_names::kCorner);
}

void PlayClock::late_update() {
  if (duplicate_) return;
  Runtime& rt = runtime();
  const Input* input = rt.service<Input>();
  const bool in_background = input && input->in_background();
  // What a phone may end without asking, or a quit, must not wipe the day's count.
  if (rt.quit_requested() || rt.load_requested() || (in_background && !was_in_background_)) save();
  was_in_background_ = in_background;
  // Read and cleared together, so the new day is acted on in this frame or not at all.
  const bool day_turned = std::exchange(day_turned_, false);
  if (rt.quit_requested()) return;
  if (!TimeIsUp()) {
    // A night that lasted into the next day: the morning's play begins at the menu.
    if (day_turned && rt.scene_name() == goodNightScene && !rt.load_requested()) {
      log("play time: a new day; good morning");
      rt.load_scene(SceneHandler::kMainScene);
    }
    return;
  }
  if (!logged_up_) {
    logged_up_ = true;
    log("play time: the limit of " + std::to_string(timeLimitMinutes) + " minutes is reached");
  }
  const bool requested = rt.load_requested();
  // Stops once the good-night scene is showing or on its way; without this it would be asked for
  // again in each frame while the time is up.
  if (requested ? rt.requested_scene() == goodNightScene : rt.scene_name() == goodNightScene) return;
  // A round or an open gate holds the good-night scene back as long as no scene change is asked
  // for. Once one is, the good-night scene takes its place.
  if (!requested && (scene_has_round() || grown_up_here())) return;
  SceneSource* scenes = rt.scene_source();
  if (!scenes || !scenes->has_scene(goodNightScene)) return;
  if (requested) log("play time: " + rt.requested_scene() + " gives way to " + goodNightScene);
  rt.load_scene(goodNightScene);
}

}  // namespace tf
