// game/parents/parent_corner_script.h — the parents' corner, behind the grown-up gate: large
// controls with a few words beside pictures.
// - `musicLevel`, `effectsLevel` (LevelSlider): the sound manager's two levels, saved at once;
// - `muteToggle` (a Button): the sound manager's mute, saved (its picture is a MuteSoundGFX);
// - `timeLimit` (a Button with a Text): each tap steps off → 10 → 20 → 30 minutes a day → off;
// - `playedToday` (Text): the play time counted today, in whole minutes;
// - every GameStarsRow under the corner: the stars each game has paid;
// - `resetProgress` (ResetProgressHold): the progress is forgotten after a 2 s hold;
// - `quitButton`: ends the game (the desktop window); `licencesButton` shows `licencesPanel`
//   with what the game ships and under which licences;
// - `closeButton`: back to the screen behind. At the good-night scene a grown-up who closes the
//   corner lets play go on (PlayClock::GrownUpLetsPlay) and the main menu opens; after a reset
//   the main menu opens anew, so that it shows the stars of a first start.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/shell/scene_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class LevelSlider;
class ResetProgressHold;
class Text;

class ParentCornerScript : public Component {
 public:
  static void describe(ClassBuilder<ParentCornerScript>& c);

  /// Shows the corner with the settings and the play as they are now.
  void Open();
  void Close();
  void ToggleMute();
  void StepTimeLimit();
  void ToggleLicences();
  void QuitGame();

  Ref<LevelSlider> musicLevel;
  Ref<LevelSlider> effectsLevel;
  ObjectRef muteToggle;
  ObjectRef timeLimit;
  Ref<Text> playedToday;
  Ref<ResetProgressHold> resetProgress;
  ObjectRef closeButton;
  ObjectRef quitButton;
  ObjectRef licencesButton;
  ObjectRef licencesPanel;
  std::string mainScene = SceneHandler::kMainScene;

 private:
  void wire();
  void refresh();
  void show_time_limit();
  void show_played_today();
  bool wired_ = false;
  int shown_minutes_ = -1;
};

}  // namespace tf
