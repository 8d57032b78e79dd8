#include "game/rewards/instantiate_congrats.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "game/rewards/congrats_script.h"

namespace tf {

void InstantiateCongrats::describe(ClassBuilder<InstantiateCongrats>& c) {
  c.field("completeSprite", &InstantiateCongrats::completeSprite)
      .field("cScreenPrefab", &InstantiateCongrats::cScreenPrefab)
      .field("canvas", &InstantiateCongrats::canvas)
      .field("diffi", &InstantiateCongrats::diffi)
      .op("GetDifficulty", &InstantiateCongrats::GetDifficulty)
      .op("ActivateCongrats", &InstantiateCongrats::ActivateCongrats);
}

void InstantiateCongrats::ActivateCongrats() {
  Object* screen = CongratsScreen.get();
  if (!screen || screen->active_self()) return;
  // The screen's own Update, which keeps the counter, first runs in the next frame.
  if (auto* congrats = screen->get_component<CongratsScript>()) congrats->ShowStarCount();
  screen->set_active(true);
}

void InstantiateCongrats::start() {
  Object* screen = runtime().instantiate(cScreenPrefab, canvas.get());
  if (!screen) return;
  CongratsScreen = screen->ref();
  if (auto* congrats = screen->get_component<CongratsScript>()) {
    congrats->SetFeaturedImg(completeSprite);
    congrats->SetDifficulty(diffi);
    congrats->ShowAward();  // its own Start waits for the frame after it is shown
  }
  screen->set_active(false);
}

}  // namespace tf
