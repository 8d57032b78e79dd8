#include "game/shell/player.h"

#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/save/save_stores.h"
#include "engine/ui/text.h"

namespace tf {
namespace {

constexpr const char* kStarsKey = "Stars";
constexpr const char* kFirstTimeKey = "FirstTime";

int32_t saturate(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

}  // namespace

Ref<Player> Player::instance;

void Player::describe(ClassBuilder<Player>& c) {
  c.field("PlayerStars", &Player::PlayerStars)
      .field("AspectRatio", &Player::AspectRatio)
      .field("_firstTime", &Player::_firstTime)
      .field("difficulty", &Player::difficulty)
      .op("SetDifficulty", &Player::SetDifficulty)
      .op("PlusStars", &Player::PlusStars)
      .op("MinusStar", &Player::MinusStar)
      .op("SaveScore", &Player::SaveScore)
      .op("SetFirstTimeStatus", &Player::SetFirstTimeStatus)
      .op("GetAspectRatio", &Player::GetAspectRatio);
}

void Player::awake() {
  Player* live = instance.get();
  if (live && live != this) {
    duplicate_ = true;
    object().destroy();
    return;
  }
  instance = ref<Player>();
}

SaveStore* Player::store() const {
  auto* stores = runtime().service<SaveStores>();
  return stores ? &stores->game : nullptr;
}

void Player::start() {
  if (duplicate_) return;
  if (SaveStore* s = store()) {
    if (auto first = s->get_bool(kFirstTimeKey)) _firstTime = *first;
    if (auto stars = s->get_int(kStarsKey)) PlayerStars = *stars;
  }
  runtime().keep_across_loads(object());
}

void Player::update() {
  if (duplicate_) return;
  const Input* input = runtime().service<Input>();
  if (input && input->back_pressed()) {
    // Stars added since the last save would be lost with the app.
    SaveScore();
    saved_on_quit_ = true;
    runtime().quit();
  }
}

void Player::late_update() {
  if (duplicate_) return;
  // Whatever asked to quit (the menu's quit button, the window closing), the stars go first.
  if (runtime().quit_requested() && !saved_on_quit_) {
    SaveScore();
    saved_on_quit_ = true;
  }
  // A phone may end an app in the background without asking it.
  const Input* input = runtime().service<Input>();
  bool in_background = input && input->in_background();
  if (in_background && !was_in_background_) SaveScore();
  was_in_background_ = in_background;
}

void Player::PlusStars(int stars) { PlayerStars = saturate(int64_t{PlayerStars} + stars); }

void Player::MinusStar(int star) { PlayerStars = saturate(int64_t{PlayerStars} - star); }

void Player::SaveScore() {
  if (SaveStore* s = store()) s->set_int(kStarsKey, PlayerStars);
}

void Player::DisplayPlayerStars(Text& label) const { label.set_text(std::to_string(PlayerStars)); }

void Player::SetFirstTimeStatus() {
  _firstTime = false;
  if (SaveStore* s = store()) s->set_bool(kFirstTimeKey, false);
}

void Player::GetAspectRatio(float aspectRatio) {
  AspectRatio = aspectRatio;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(aspectRatio));
  log(std::string("ASPECT RATIO: ") + buf);
}

}  // namespace tf
