// game/shell/difficulty_panel_script.h — a difficulty chooser: button 0 goes home, buttons 1 to 3
// load the chooser's game with that difficulty stored in the profile. The listeners of a
// difficulty button run in the order click, load, store: the load waits for the end of the
// frame, so the game scene finds the difficulty already stored when it is created.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;

class DifficultyPanelScript : public Component {
 public:
  static void describe(ClassBuilder<DifficultyPanelScript>& c);

  void Difficulty1() { set_difficulty(1); }
  void Difficulty2() { set_difficulty(2); }
  void Difficulty3() { set_difficulty(3); }
  /// Loads the game whose chooser (in the table of games) is the scene recorded in getActiveScene;
  /// any other scene, nothing.
  void LoadScenes();

  /// Home, difficulty 1, 2 and 3, in this order (at least four, checked when the scene loads).
  std::vector<ObjectRef> diffBtnL;
  std::string getActiveScene;

 protected:
  void start() override;

 private:
  void set_difficulty(int d);
};

}  // namespace tf
