// game/rewards/instantiate_congrats.h — on a game controller's object: prepares the
// congratulations screen hidden before the game's first frame (with the game's featured picture
// and the number of stars to award) and shows it when the game is won.
//
//   On creation the controller calls GetDifficulty(stars); the screen is made before the first
//   frame; ActivateCongrats() shows it (calling it again while shown changes nothing).
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;

class InstantiateCongrats : public Component {
 public:
  static void describe(ClassBuilder<InstantiateCongrats>& c);

  /// The number of stars to award; reaches the screen only when set before the first frame.
  void GetDifficulty(int d) { diffi = d; }
  /// Shows the prepared screen, its star counter already up to date.
  void ActivateCongrats();

  SpriteRef completeSprite;
  TemplateRef cScreenPrefab;
  ObjectRef canvas;
  int diffi = 1;
  ObjectRef CongratsScreen;

 protected:
  void start() override;
};

}  // namespace tf
