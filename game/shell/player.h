// game/shell/player.h — the player's profile: star count, the difficulty of the next game, the
// farm's first-time flag and the main camera's aspect ratio. One profile lives for the whole run
// (the first one created; later copies remove themselves) and is reached through Player::instance.
// Stars and the first-time flag come from the save store before the profile's first frame (a
// saved count outside 0..kMaxSavedStars is brought into it, game/shell/saved_stars.h) and are
// written only by SaveScore and SetFirstTimeStatus.
// The profile also keeps how many stars each scene has paid (for the parents' corner), under
// "StarsByGame" (scene name → count in decimal), written with the stars by SaveScore.
// The back key saves the stars and steps back one level: in a scene with an active "HomeBtn" (every
// game, chooser and the farm) it presses that button, at the main menu it opens the title, and
// only at the title it quits.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace tf {

template <class T>
class ClassBuilder;
class Text;
class SaveStore;

class Player : public Component {
 public:
  static void describe(ClassBuilder<Player>& c);

  /// The live profile, or nullptr. Valid until the end of the frame.
  static Player* Instance() { return instance.get(); }
  /// The one live profile (a handle: empty on a new runtime, nothing once its object is gone).
  static Ref<Player> instance;

  void SetDifficulty(int d) { difficulty = d; }
  int GetDifficulty() const { return difficulty; }
  /// Adds `stars` (may be negative); the count stops at the 32-bit limits instead of wrapping.
  void PlusStars(int stars);
  /// Subtracts `star`; the count stops at the 32-bit limits instead of wrapping.
  void MinusStar(int star);
  int StarAmount() const { return PlayerStars; }
  /// Writes the star count to the save store under "Stars".
  void SaveScore();
  /// Shows the star count in plain decimal on `label`.
  void DisplayPlayerStars(Text& label) const;
  /// Records the farm's first visit: the flag becomes false and is saved under "FirstTime".
  void SetFirstTimeStatus();
  bool GetFirstTimeStatus() const { return _firstTime; }
  /// The stars won in the scene named `scene` (its name in the catalogue, "MemoryScene"), ever.
  int StarsWonIn(const std::string& scene) const;
  /// Back to a first start: no stars, none won anywhere, the first-time flag set. Nothing is
  /// written (the caller empties the store).
  void ForgetProgress();
  /// Stores the camera's aspect ratio (width / height) and logs it.
  void GetAspectRatio(float aspectRatio);
  float ReturnAspectRatio() const { return AspectRatio; }
  /// What the back key does after saving (see above); the load waits for the end of the frame.
  void StepBack();

  // Designer-set fields, in the order the data describes them.
  int32_t PlayerStars = 0;
  float AspectRatio = 0;
  bool _firstTime = true;
  int32_t difficulty = 0;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void late_update() override;

 private:
  SaveStore* store() const;
  void load_stars_by_game(const SaveStore& s);
  std::map<std::string, int32_t> stars_by_game_;
  bool duplicate_ = false;      // a later copy: it removes itself and does nothing else
  bool saved_on_quit_ = false;  // the quit that was asked for has saved the stars
  bool was_in_background_ = false;
};

}  // namespace tf
