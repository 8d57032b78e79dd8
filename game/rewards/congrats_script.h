// game/rewards/congrats_script.h — the congratulations screen: shows the game's featured picture
// and the emblem of the stars earned, creates one reward star per star (the first 1.0 s after the
// content is first seen shown, then every 0.5 s), shows the profile's star count every frame, and
// 3.5 s after the last star was created saves the stars and returns to the main menu.
// A star still under way when the countdown ends is cashed in before the save; so is every star
// owed when the game is asked to quit, or its scene to be left, during the award. A count of 0 or
// less awards nothing and goes straight to the countdown. The countdown counts the time a still
// window rests (rest_clock.h): once the stars have landed the screen asks for no frames.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_ref.h"
#include "game/behaviours/rest_clock.h"

namespace tf {

template <class T>
class ClassBuilder;
class Text;

class CongratsScript : public Component {
 public:
  static constexpr float kFirstStarDelay = 1.0f;  // seconds after the content is first shown
  static constexpr float kStarInterval = 0.5f;    // seconds between stars
  static constexpr float kCountdown = 3.5f;       // seconds from the last star to the main menu

  /// The stars are on their timers (or all created), the counter shows the profile's stars, and
  /// the countdown, if it runs, wakes the loop when it ends. Told here, not by the engine: the
  /// countdown counts the rested time (a rest clock), so it may rest while its field still moves.
  bool quiet() const override;
  static void describe(ClassBuilder<CongratsScript>& c);

  /// Stars still to be created.
  void SetDifficulty(int diff) { difficulty = diff; }
  void SetFeaturedImg(SpriteRef tmpSprite) { imgFeaturedSprite = tmpSprite; }
  /// Puts the featured picture and the emblem of the stars to award in place. Start does it too;
  /// whoever prepares the screen hidden calls it, so the frame that first shows it is right.
  void ShowAward();
  /// Shows the profile's star count on the counter (Update does so every frame).
  void ShowStarCount();
  /// Creates one reward star under the content group; after the last, starts the countdown.
  void InitializeStars();

  ObjectRef completeWrapper;
  ObjectRef imgFeatured;
  SpriteRef imgFeaturedSprite;
  ObjectRef gratz1Star, gratz2Star, gratz3Star;
  TemplateRef starPrefab;
  bool initStars = true;
  ObjectRef currencyPanel;
  Ref<Text> currencyText;
  int difficulty = 0;
  bool startCountdownToHomeScreen = false;
  float countdownTimer = kCountdown;

 protected:
  void start() override;
  void update() override;
  void late_update() override;

 private:
  /// Adds every star still gliding to the profile.
  void cash_in_flying_stars();
  bool finished_ = false;  // saved and on the way to the main menu
  RestClock clock_;
};

}  // namespace tf
