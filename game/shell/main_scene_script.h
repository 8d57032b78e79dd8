// game/shell/main_scene_script.h — the main menu: each listed picture button plays the click and
// loads the scene that belongs to its name. Quitting is held, not tapped (hold_to_quit.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Button;

class MainSceneScript : public Component {
 public:
  static void describe(ClassBuilder<MainSceneScript>& c);

  /// Plays the button click.
  void PlayBtnSound();
  /// Loads the scene the table of games gives a menu button's name ("PairGameBtn" →
  /// "MemorySceneD", ...); any other name does nothing.
  void LoadScene(std::string clicked);
  /// Ends the game.
  void QuitGame();

  std::vector<ObjectRef> BtnList;

 protected:
  void start() override;

 private:
  /// The load listener: the name of the element just clicked, against every listed button.
  void load_clicked();
};

}  // namespace tf
