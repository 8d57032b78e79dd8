// game/games/grocery/grocery_game_script.h — the Grocery game's controller, on the scene's game
// object beside InstantiateCongrats.
//
// Set-up: on creation it reads the difficulty from the profile (a value other than 1, 2 or 3 —
// the scene opened without the chooser — plays as 3, with one log line), hands it to the
// congratulations screen, empties the progress bar, sets the orders to win (difficulty + 1) and
// hides the vegetables. Before the first frame it wires the home button (click, then home).
//
// Picking: while the pointer is held and no vegetable is being dragged, the world object under
// it (interface elements cover the world) is kept as `hit`, by handle. The vegetable whose name
// contains the first three letters of the hit object's name is shown at the finger and follows
// it; every other one is hidden, and no new hit test is made until the release, which hides
// every vegetable again and makes any spent one (made invisible by a delivery, GroceryCollide)
// visible for its next appearance. A press cancelled (another finger took over, the app went into
// the background) ends the same way and forgets what it hit.
//
// Orders: GroceryOrders (from GroceryCollide::MoveForward once an animal stands) places
// difficulty + 1 order items, copies of randomly drawn templates named like them, under the
// bubble's content holder; kinds may repeat. RotateAnimals shows a randomly drawn animal, the
// one that just left included, or with `stop` hides every animal and the bubble.
//
// Progress: every frame the bar shows score / maxScore; in the frame it is first exactly full the
// win routine starts (once): 1.3 s later the congratulations screen is shown, `gameWon` is set and
// every animal and the bubble are hidden.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"

namespace tf {

template <class T>
class ClassBuilder;

class GroceryGameScript : public Component {
 public:
  /// How many letters of a pressed object's name choose the vegetable.
  static constexpr size_t kPickPrefix = 3;
  /// Seconds from the full bar to the congratulations screen.
  static constexpr float kWinDelay = 1.3f;

  /// Nothing held (a held finger keeps the frames coming itself), no vegetable left out from the
  /// last pick, and the bar as the score has it with the win, once due, on its way.
  bool quiet() const override;
  static void describe(ClassBuilder<GroceryGameScript>& c);

  /// Updates the bar from the score; starts the win routine the first time it is exactly full.
  void UpdateProgressBar();
  /// Places a new order of difficulty + 1 items in the bubble (see above).
  void GroceryOrders();
  /// Shows a randomly drawn animal, or with `stop` hides them all and the bubble.
  void RotateAnimals(bool stop);
  void HasSpawned() { grocery = true; }
  void PlayBtnClick();
  void HomeScreen();

  /// Order items per order for a difficulty: 2, 3 or 4 (4 for any other value).
  static int order_size(int difficulty);

  // ---- designer-set ----
  ObjectRef HomeBtn;
  int difficulty = 1;
  ObjectRef progressBar;
  std::vector<ObjectRef> animals;
  ObjectRef speechContent;
  std::vector<TemplateRef> speechPrefabs;
  std::vector<ObjectRef> vegetableList;
  bool isVegMoving = false;

  // ---- the game ----
  int maxScore = 0;
  int score = 0;
  Vec3 mousePos;
  Vec2 mousePos2D;
  /// The object the last hit test found (empty: none, or gone since).
  ObjectRef hit;
  bool grocery = false;
  std::vector<ObjectRef> spawned;
  bool gameWon = false;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void ClickVegetable(Object& ht);
  Routine WinGame();

  bool winStarted_ = false;
};

}  // namespace tf
