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
// it; every other one is hidden, and no new hit test is made until the release. The frame after
// the release hides every vegetable again and makes any spent one (made invisible by a delivery,
// GroceryCollide) visible for its next appearance. A press cancelled (another finger took over,
// the app went into the background) ends at once and forgets what it hit.
//
// Following the finger: the vegetable appears where the finger is, then slides along the
// finger's path (Rigidbody2D::slide_to), the last stretch up to the release included, so it
// touches every animal it passes however slow the frames are. It can be delivered only once it
// has been moved off its crate: its collider is off until the finger has left the crate's box.
// Released over the speech bubble, it is offered to the animal shown (GroceryCollide::Deliver).
//
// Letting go (LetGo, when an animal does not take the vegetable): it leaves the finger, glides
// back to its crate in kReturnSeconds with its collider off, and is hidden there; the finger
// picks nothing more until it is lifted.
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
  /// Seconds a vegetable let go takes to glide back to its crate.
  static constexpr float kReturnSeconds = 0.4f;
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

  /// The finger lets go of `vegetable` (one of `vegetableList`): it glides back to the crate it
  /// was picked from and is hidden there. Nothing happens for any other object.
  void LetGo(Object& vegetable);
  /// True while `vegetable` glides back to its crate.
  bool returning(const Object& vegetable) const;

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
  /// Moves the dragged vegetable with the finger: a jump to it when it was not following yet,
  /// else a slide along this frame's path; its collider comes on once the finger left the crate.
  void follow(Object& veg, const Object& crate);
  /// Offers the dragged vegetable to the animal shown when the release is over the bubble.
  void drop_on_bubble();
  /// Advances the glides back to the crates.
  void glide_back();
  Object* shown_animal() const;

  struct Return {
    ObjectRef vegetable;
    Vec3 from, to;
    float seconds = 0;
  };
  bool winStarted_ = false;
  ObjectRef dragged_;    // the vegetable under the finger
  ObjectRef crate_;      // the object it was picked from
  bool offCrate_ = false;  // the finger has left the crate since the pick
  bool letGo_ = false;     // this press's vegetable was let go
  std::vector<Return> returns_;
};

}  // namespace tf
