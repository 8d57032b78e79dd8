// game/games/pollinate/pollinate_game_script.h — the Pollinate game's controller, on the scene
// object "PollinateGame" beside InstantiateCongrats.
//
// Set-up: on creation it reads the difficulty from the profile and hands it to the congratulations
// screen. The scene holds the buds of all three difficulties; a bud belongs to difficulty n when
// its name contains "dn" ("Bloom3_d2d3" serves 2 and 3). Every active object whose name holds the
// current tag and that carries a PollinateObjScript becomes one of this game's buds; objects whose
// names hold only the other tags are hidden. Before the first frame each bud shows the bud
// picture of its tree (tag "Apple": the apple sprites, any other tag the pear sprites), the
// harvester is hidden, the basket sprites are loaded and the home button is wired.
//
// The game: `growTimer` counts down while `startTimer` is set; when it runs out a random bud opens
// into a flower (bud sound) and the countdown waits until the bee has made that flower a fruit
// (ActivateStartTimer). Once every bud is a fruit the bee is hidden and the harvester shown, and
// the fruits' colliders are switched on to be picked. Each fruit in the basket raises the bar by
// 1/N; the basket shows its half-full look at N/2 (integer half) and its full look at N. From the
// frame in which the bar first reads exactly 1, the congratulations screen follows 1.3 s later,
// once. With no buds the bar stays at 0 and the game never completes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;
class PollinateAudioScript;

class PollinateGameScript : public Component {
 public:
  static constexpr const char* kControllerName = "PollinateGame";
  static constexpr const char* kAudioName = "PollinateAudio";
  /// Where the basket's looks come from, in name order: empty, half full, full.
  static constexpr const char* kBasketSpritePath = "GFX/PollinateGame/crates";

  static void describe(ClassBuilder<PollinateGameScript>& c);

  /// Lets the countdown to the next bud run (true) or stops it.
  void ActivateStartTimer(bool on) { startTimer = on; }
  /// Adds `n` fruits to the harvest.
  void CountHarvest(int n) { harvestCount += n; }
  /// True once the congratulations screen is on its way.
  bool won() const { return winStarted_; }

  // ---- designer-set fields ----
  ObjectRef homeBtn;
  std::vector<ObjectRef> pollinateObj;
  std::vector<ObjectRef> pollinateObjTmp;
  SpriteRef a_budd, a_flower, apple;
  SpriteRef p_budd, p_flower, pear;
  ObjectRef bee;
  ObjectRef harvester;
  ObjectRef basket;
  /// The image of the progress bar's fill.
  ObjectRef progressBar;
  int harvestCount = 0;
  /// Seconds until the next bud opens.
  float growTimer = 2;
  bool startTimer = true;
  /// Fruits delivered, as counted for the bar.
  float getScore = 0;

  // ---- set up by the script ----
  std::vector<const Sprite*> basketSheet;
  int maxHarvest = 0;
  float resetGrowTimer = 0;
  int randomFlower = 0;
  float maxScore = 0;
  ObjectRef pollinateAudio;
  Ref<PollinateAudioScript> pollinateAudioScript;
  int difficulty = 0;

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  void collect_buds();
  void BuddToFlower();
  void ResetGrowTimer() { growTimer = resetGrowTimer; }
  void CountScore();
  float bar_amount() const;
  bool harvest_due() const;
  void PrepareHarvest();
  void changeBasketGFX();
  Routine WinGame();
  void PlayBtnClick();
  void HomeScreen();

  bool winStarted_ = false;
  bool basketSheetWarned_ = false;
};

}  // namespace tf
