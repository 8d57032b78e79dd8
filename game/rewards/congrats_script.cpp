/*
 * Runs the award in two stages that share difficulty as the count of stars still owed. update
 * waits for the content to be active, then puts InitializeStars on a repeating timer; each call
 * lowers the count, and the last one starts the countdown that saves and goes home. late_update
 * settles the remaining count if the scene is left early, and finished_ keeps the two endings from
 * both paying and saving.
 */
#include "game/rewards/congrats_script.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/rewards/star_pref_script.h"
#include "game/shell/player.h"
#include "game/shell/scene_handler.h"

namespace tf {

void CongratsScript::describe(ClassBuilder<CongratsScript>& c) {
  c.field("completeWrapper", &CongratsScript::completeWrapper)
      .field("imgFeatured", &CongratsScript::imgFeatured)
      .field("imgFeaturedSprite", &CongratsScript::imgFeaturedSprite)
      .field("gratz1Star", &CongratsScript::gratz1Star)
      .field("gratz2Star", &CongratsScript::gratz2Star)
      .field("gratz3Star", &CongratsScript::gratz3Star)
      .field("starPrefab", &CongratsScript::starPrefab)
      .field("initStars", &CongratsScript::initStars)
      .field("currencyPanel", &CongratsScript::currencyPanel)
      .field("currencyText", &CongratsScript::currencyText)
      .field("difficulty", &CongratsScript::difficulty)
      .field("startCountdownToHomeScreen", &CongratsScript::startCountdownToHomeScreen)
      .field("countdownTimer", &CongratsScript::countdownTimer)
      .op("SetDifficulty", &CongratsScript::SetDifficulty)
      .op("InitializeStars", &CongratsScript::InitializeStars);
}

void CongratsScript::start() {
  ShowAward();
  SceneHandler::GetActiveScene();
}

// Reads difficulty, which InitializeStars counts down, so it has to run before the first star or
// the emblem would not match the award.
void CongratsScript::ShowAward() {
  if (Object* featured = imgFeatured.get())
    if (auto* image = featured->get_component<Image>()) image->set_sprite(imgFeaturedSprite.get());
  gratz1Star.set_active(difficulty == 1);
  gratz2Star.set_active(difficulty == 2);
  gratz3Star.set_active(difficulty != 1 && difficulty != 2);
}

bool CongratsScript::quiet() const {
  if (completeWrapper.active() && initStars) return false;
  // A pending quit or scene change needs one more frame, so that late_update can pay the stars
  // still owed.
  if (!finished_ && (runtime().quit_requested() || runtime().load_requested())) return false;
  const Player* player = Player::Instance();
  if (const Text* text = currencyText.get(); player && text && text->text() != std::to_string(player->StarAmount()))
    return false;
  return !startCountdownToHomeScreen || finished_ || clock_.awake_by(runtime(), countdownTimer);
}

void CongratsScript::update() {
  if (completeWrapper.active() && initStars) {
    initStars = false;
    if (difficulty > 0) {
      runtime().timers().call_later(*this, "InitializeStars", kFirstStarDelay, kStarInterval);
      log("SPAWN");
    } else {
      // Nothing to award: go home after the usual pause.
      startCountdownToHomeScreen = true;
    }
  }
  ShowStarCount();
  Player* player = Player::Instance();
  if (startCountdownToHomeScreen && !finished_) {
    countdownTimer -= clock_.elapsed(*this);
    if (countdownTimer <= 0) {
      // Set before the scene load is requested, so late_update does not settle the award a second
      // time.
      finished_ = true;
      cash_in_flying_stars();
      if (player) player->SaveScore();
      SceneHandler::LoadHomeScene();
    } else {
      clock_.wake_by(*this, countdownTimer);
    }
  } else {
    clock_.stop();
  }
}

void CongratsScript::late_update() {
  // The game is closing, or its scene is being left (the back key), during the award: every star
  // owed goes to the profile before it saves.
  if (finished_ || !(runtime().quit_requested() || runtime().load_requested())) return;
  finished_ = true;
  runtime().timers().cancel_all(*this);
  cash_in_flying_stars();
  Player* player = Player::Instance();
  if (!player) return;
  // With 3 stars awarded and one created, difficulty is 2: cashing in pays the created star and
  // this adds the other two.
  if (difficulty > 0) player->PlusStars(difficulty);
  difficulty = 0;
  player->SaveScore();
}

void CongratsScript::InitializeStars() {
  Object* wrapper = completeWrapper.get();
  if (wrapper) runtime().instantiate(starPrefab, wrapper);
  int before = difficulty--;
  // For 3 stars, before reads 3, 2 and 1 at 1.0, 1.5 and 2.0 s; the call that sees 1 has just
  // handled the last star, so it ends the timer.
  if (before <= 1) {
    runtime().timers().cancel_all(*this);
    startCountdownToHomeScreen = true;
  }
}

void CongratsScript::ShowStarCount() {
  if (Player* player = Player::Instance())
    if (Text* text = currencyText.get()) player->DisplayPlayerStars(*text);
}

void CongratsScript::cash_in_flying_stars() {
  Object* wrapper = completeWrapper.get();
  if (!wrapper) return;
  // Stars that have already paid ignore the call, so a star cannot be counted twice here.
  for (StarPrefScript* star : wrapper->get_components_in_children<StarPrefScript>(true)) star->CashIn();
}

}  // namespace tf
