// game/games/pair/memory_game_script.h — the Pair game's controller, on the scene's game object
// beside InstantiateCongrats.
//
// Set-up: on creation it reads the difficulty from the profile (none chosen, or one outside 1..3,
// plays at 1 with a log line), hands it to the congratulations screen, shows the 4-, 8- or 12-tile board and deals the first N sprites of "GFX/PairGame" onto
// its tiles in a random order; before the first frame it wires the home button and the tiles and
// switches the music to the Pair tune. When the scene ends it selects the main tune again.
//
// A turn: each tap records the tile's sprite name, turns its frame green and switches its button
// off. Once two names are chosen the board stops taking taps and `delayTimer` counts down; then
// the compare panel shows both pictures ("t" member in slot 0, "b" member in slot 1 for a pair).
// A pair scores, leaves the board, and one second later the slots turn green and the progress
// bar grows by one pair's share; a wrong pair turns the slots red. Three seconds after the panel
// opened it closes, the chosen frames turn brown, the names reset and the board takes taps again.
// From the frame in which the bar reads exactly 1, the congratulations screen follows 1.3 s later.
//
// Sprite names carry the pair key in their first character and the member letter in their second;
// a name of fewer than two characters matches nothing. "a" marks a name that is not chosen.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace tf {

template <class T>
class ClassBuilder;
class Image;
struct Sprite;

class MemoryGameScript : public Component {
 public:
  /// The resource path the tile pictures are loaded from.
  static constexpr const char* kSpritePath = "GFX/PairGame";
  /// The value of a sprite name that is not chosen.
  static constexpr const char* kNoName = "a";

  static void describe(ClassBuilder<MemoryGameScript>& c);

  // ---- shell operations, for the scene's interface elements ----
  /// Sets the tile count to 4, 8 or 12; switches no panel and deals nothing.
  void Click4Tiles() { startTileAmount = 4; }
  void Click8Tiles() { startTileAmount = 8; }
  void Click12Tiles() { startTileAmount = 12; }
  /// The deal: a random permutation of the first `startTileAmount` sprites onto the board's tiles,
  /// drawn once; later deals put the same sprites on the same tiles again.
  void ClickShuffleSprites();
  /// The button click of the sound manager.
  void PlayBtnSound();
  /// Loads the scene this game started in again.
  void ReloadGame();
  /// Loads "MainScene" and selects the main tune.
  void LoadMainScene();
  /// Makes the sound manager restart with the main tune on its next frame.
  void MainMusic();
  /// Selects the main tune for the next restart; changes nothing that plays now.
  void ChangeBGMusic();
  /// Writes the profile's star count to the preference store under "Stars".
  void SaveScore();

  /// True when both chosen names are set and form a pair: equal pair keys, different members.
  bool CompareSpriteStrings() const;

  /// Plays the sound of a tile picture's sprite name (its pair key, the first character, as an
  /// index into `pictureSounds`); nothing for a name without one.
  void PlayPictureSound(const std::string& spriteName) const;
  /// Designer-set: the pictures' own sounds, by pair key (a moo for the cow, ...).
  std::vector<AudioClipRef> pictureSounds;

  // ---- designer-set fields ----
  ObjectRef HomeBtn;
  ObjectRef game12Panel, game8Panel, game4Panel;
  ObjectRef comparePanel;
  ObjectRef progressBar;
  std::vector<ObjectRef> pair12BtnList, pair8BtnList, pair4BtnList;

  // ---- the turn ----
  std::string spriteName1 = kNoName, spriteName2 = kNoName;
  bool toggleSpriteNames = false;
  bool isSpriteNameFilled = false;
  bool isGeneratingTiles = true;
  float score = 0;
  bool updateScore = false;
  bool updating = true;
  /// Seconds between the second tap and the compare panel.
  float delayTimer = 1.5f;
  float resetDelayTimer = 0;

  // ---- the board and the deal ----
  /// Every sprite under kSpritePath, in path order. Valid for the sprite library's life.
  std::vector<const Sprite*> sprites;
  int startTileAmount = 0;
  int value = 0;
  std::vector<int> rrList;
  std::vector<int> rrTList;
  std::string pairScene;
  int difficulty = 0;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void LoadGameSprites();
  void EnableTiles() { set_tiles_interactable(true); }
  void DisableTiles() { set_tiles_interactable(false); }
  void PlayBtnClick() { PlayBtnSound(); }
  void HomeScreen();

  // Tile listeners, in the order they run on a tap.
  void GetSpriteName();
  void HighlightClickedTiles();
  void DisableHightlightedTile();

  void CheckSpriteStrings();
  void ShowChosenTiles();
  void DelayTimer();
  void ResetTimer() { delayTimer = resetDelayTimer; }
  Routine PlayCorrectTileStars();
  void HideSamePair();
  void CompareFrameColorTrue();
  void CompareFrameColorFalse();
  void UpdateProgressBar();
  Routine ResetGameMechanics();
  void ResetHighlightedTiles();
  Routine CompleteLevel();

  /// The tile list for a tile count: 12 and 8 have their own, any other count the 4-tile list.
  const std::vector<ObjectRef>& tiles_for(int count) const;
  void set_tiles_interactable(bool on);
  void attach_tile_listeners(const std::vector<ObjectRef>& tiles);
  /// The picture image of compare slot `slot` (0 or 1), or nullptr.
  Image* slot_picture(size_t slot) const;
  Image* slot_image(size_t slot) const;
  void show_star_effects(bool on) const;
  void colour_slots(float r, float g, float b) const;
  /// Takes a tile off the board: hides it and switches its frame off.
  void remove_tile(Object& tile, bool log_removal) const;
};

}  // namespace tf
