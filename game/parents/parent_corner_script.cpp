/*
 * Runs the settings panel a grown-up sees. Open shows it, connects its controls on the first
 * opening, fills them from the live sound manager and play clock, and starts a repeating timer for
 * the play time shown. Taps and slider moves go straight to those two objects, which hold the
 * values; the panel keeps just the minutes it last wrote. Close stops the timer, hides the panel
 * and decides whether the screen behind stays or the main scene is loaded.
 */
#include "game/parents/parent_corner_script.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/parents/game_stars_row.h"
#include "game/parents/level_slider.h"
#include "game/parents/parent_settings.h"
#include "game/parents/play_clock.h"
#include "game/parents/reset_progress_hold.h"
#include "game/shell/sound_manager.h"

namespace tf {
namespace {

// The play time shown is brought up to date this often while the corner is open, seconds.
constexpr float kPlayedRefresh = 1;

// A handle with no object, or an object with no Button, is skipped, so a layout may leave a
// control out.
void on_click(const ObjectRef& button, Ref<ParentCornerScript> corner, void (ParentCornerScript::*op)()) {
  if (Object* o = button.get())
    if (Button* b = o->get_component<Button>()) b->add_listener(corner, op);
}

}  // namespace

void ParentCornerScript::describe(ClassBuilder<ParentCornerScript>& c) {
  c.field("musicLevel", &ParentCornerScript::musicLevel)
      .field("effectsLevel", &ParentCornerScript::effectsLevel)
      .field("muteToggle", &ParentCornerScript::muteToggle)
      .field("timeLimit", &ParentCornerScript::timeLimit)
      .field("playedToday", &ParentCornerScript::playedToday)
      .field("resetProgress", &ParentCornerScript::resetProgress)
      .field("closeButton", &ParentCornerScript::closeButton)
      .field("quitButton", &ParentCornerScript::quitButton)
      .field("licencesButton", &ParentCornerScript::licencesButton)
      .field("licencesPanel", &ParentCornerScript::licencesPanel)
      .field("mainScene", &ParentCornerScript::mainScene)
      .op("Open", &ParentCornerScript::Open)
      .op("Close", &ParentCornerScript::Close)
      .op("ToggleMute", &ParentCornerScript::ToggleMute)
      .op("StepTimeLimit", &ParentCornerScript::StepTimeLimit)
      .op("ToggleLicences", &ParentCornerScript::ToggleLicences)
      .op("QuitGame", &ParentCornerScript::QuitGame);
}

void ParentCornerScript::wire() {
  // Open calls this on each opening. Without the flag a second opening would add second listeners,
  // and one tap would run ToggleLicences twice and leave the panel as it was.
  if (wired_) return;
  wired_ = true;
  Ref<ParentCornerScript> self = ref<ParentCornerScript>();
  on_click(muteToggle, self, &ParentCornerScript::ToggleMute);
  on_click(timeLimit, self, &ParentCornerScript::StepTimeLimit);
  on_click(closeButton, self, &ParentCornerScript::Close);
  on_click(quitButton, self, &ParentCornerScript::QuitGame);
  on_click(licencesButton, self, &ParentCornerScript::ToggleLicences);
  if (LevelSlider* s = musicLevel.get())
    s->add_change_listener([](float level) {
      // The sound manager is looked up at each change instead of being captured, so the listener
      // holds no pointer that could go stale.
      if (SoundManager* sm = SoundManager::Instance()) sm->SetMusicLevel(level);
    });
  if (LevelSlider* s = effectsLevel.get())
    s->add_change_listener([](float level) {
      if (SoundManager* sm = SoundManager::Instance()) sm->SetEffectsLevel(level);
    });
}

void ParentCornerScript::Open() {
  object().set_active(true);
  licencesPanel.set_active(false);
  wire();
  refresh();
  Timers& timers = runtime().timers();
  // Opening the corner while it is already open would otherwise leave two repeating timers
  // running.
  timers.cancel_all(*this);
  Ref<ParentCornerScript> self = ref<ParentCornerScript>();
  timers.every(*this, kPlayedRefresh, kPlayedRefresh, [self] {
    if (ParentCornerScript* corner = self.get()) corner->show_played_today();
  });
  log("parents' corner: open");
}

void ParentCornerScript::refresh() {
  if (const SoundManager* sm = SoundManager::Instance()) {
    if (LevelSlider* s = musicLevel.get()) s->SetLevel(sm->MusicLevel());
    if (LevelSlider* s = effectsLevel.get()) s->SetLevel(sm->EffectsLevel());
  }
  show_time_limit();
  // No count of minutes is -1, so the next call writes the text even if the number is the same as
  // at the last opening.
  shown_minutes_ = -1;
  show_played_today();
  for (GameStarsRow* row : object().get_components_in_children<GameStarsRow>(true)) row->Refresh();
}

void ParentCornerScript::show_time_limit() {
  const PlayClock* clock = PlayClock::Instance();
  int minutes = clock ? clock->TimeLimitMinutes() : 0;
  if (Object* o = timeLimit.get())
    if (Text* t = o->get_component<Text>()) t->set_text(minutes > 0 ? std::to_string(minutes) + " min" : "Off");
}

void ParentCornerScript::show_played_today() {
  const PlayClock* clock = PlayClock::Instance();
  // The cast drops the part minute: 119 s shows as 1 min. With no clock the text reads 0 min.
  int minutes = clock ? static_cast<int>(clock->PlaySecondsToday() / 60.f) : 0;
  if (minutes == shown_minutes_) return;
  shown_minutes_ = minutes;
  if (Text* t = playedToday.get()) t->set_text(std::to_string(minutes) + " min");
}

void ParentCornerScript::Close() {
  runtime().timers().cancel_all(*this);
  object().set_active(false);
  Runtime& rt = runtime();
  const bool at_good_night = PlayClock::Instance() && rt.scene_name() == PlayClock::Instance()->goodNightScene;
  if (at_good_night) {
    // The count has to go back to 0 before the main scene is asked for: with the time still up,
    // PlayClock::late_update would replace that request with the good-night scene.
    PlayClock::Instance()->GrownUpLetsPlay();
    if (SoundManager* sm = SoundManager::Instance()) {
      sm->ToggleSceneNr(0);
      sm->ToggleBGMusic(false);
    }
  }
  const ResetProgressHold* reset = resetProgress.get();
  if (at_good_night || (reset && reset->resetDone)) rt.load_scene(mainScene);
}

void ParentCornerScript::ToggleMute() {
  if (SoundManager* sm = SoundManager::Instance()) sm->Mute();
}

void ParentCornerScript::StepTimeLimit() {
  // The clock checks, keeps and saves the new limit, and the text is then read back from it: at 20
  // a tap gives 30, at 30 it gives 0, shown as Off.
  if (PlayClock* clock = PlayClock::Instance()) clock->SetTimeLimitMinutes(ParentSettings::next_time_limit(clock->TimeLimitMinutes()));
  show_time_limit();
}

void ParentCornerScript::ToggleLicences() {
  if (Object* panel = licencesPanel.get()) panel->set_active(!panel->active_self());
}

void ParentCornerScript::QuitGame() {
  log("parents' corner: quit");
  runtime().quit();
}

}  // namespace tf
