/*
 * Keeps the player's stars and flags in memory and moves them to and from the save store. awake
 * settles which copy is the profile, start loads the saved values over the designer's and keeps
 * the object across scene loads. After that, changes stay in memory until SaveScore runs: on the
 * back key, on a requested quit and on entering the background. The duplicate flag is tested first
 * in start and in both frame methods, so a rejected copy never loads or saves there.
 */
#include "game/shell/player.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <limits>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/save/save_store.h"
#include "engine/save/save_stores.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/shell/saved_stars.h"
#include "game/shell/scene_handler.h"

namespace tf {
namespace {

constexpr const char* kStarsKey = "Stars";
constexpr const char* kFirstTimeKey = "FirstTime";
constexpr const char* kHomeButton = "HomeBtn";
constexpr const char* kStarsByGameKey = "StarsByGame";

// Sums are made in 64 bits and narrowed here: 2147483647 plus 1 comes back as 2147483647, not as a
// negative count.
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

// A missing key leaves the field as the scene data set it; without a store nothing is loaded, but
// the object is still kept.
void Player::start() {
  if (duplicate_) return;
  if (SaveStore* s = store()) {
    if (auto first = s->get_bool(kFirstTimeKey)) _firstTime = *first;
    if (auto stars = saved_star_count(*s, kStarsKey, runtime().log())) PlayerStars = *stars;
    load_stars_by_game(*s);
  }
  runtime().keep_across_loads(object());
}

void Player::update() {
  if (duplicate_) return;
  const Input* input = runtime().service<Input>();
  if (input && input->back_pressed()) {
    // Stars added since the last save would be lost if the app ends, now or later.
    SaveScore();
    StepBack();
  }
}

// A caller must run SaveScore first, as update does: at the title this marks the stars as saved,
// and late_update then skips its own save.
void Player::StepBack() {
  Runtime& rt = runtime();
  if (rt.scene_name() == SceneHandler::kTitleScene) {
    saved_on_quit_ = true;
    rt.quit();
    return;
  }
  // Every game, chooser and the farm has a home button: the key is that button, with its click,
  // its music and whatever its scene does on the way out.
  if (Object* home = rt.find(kHomeButton)) {
    Button* button = home->get_component<Button>();
    auto* events = rt.service<EventSystem>();
    // A refused press ends here with a log line. It must not fall through to the load below, which
    // would leave the scene without the button's own listeners.
    if (button && events && events->click(*button)) return;
    log("back: the home button cannot be pressed now");
    return;
  }
  if (rt.scene_name() == SceneHandler::kMainScene) rt.load_scene(SceneHandler::kTitleScene);
  else SceneHandler::LoadHomeScene();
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
  // Saves on the change into the background only, not in each frame spent there.
  if (in_background && !was_in_background_) SaveScore();
  was_in_background_ = in_background;
}

void Player::load_stars_by_game(const SaveStore& s) {
  std::optional<SaveMap> kept = s.get_map(kStarsByGameKey);
  if (!kept) return;
  for (const auto& [scene, count] : *kept) {
    char* end = nullptr;
    long n = std::strtol(count.c_str(), &end, 10);
    // The whole text must be a number: "12a" stops at the a and is refused. Empty text needs its
    // own test, because there the end pointer already stands on the terminator. The upper bound is
    // tested before the cast narrows the value.
    if (count.empty() || *end != '\0' || n < 0 || n > std::numeric_limits<int32_t>::max()) {
      runtime().log().warning(std::string(kStarsByGameKey) + ": the count of " + scene + " is \"" + count +
                              "\", not a number of stars: it counts from 0");
      // Only the bad entry is dropped; the other scenes keep their counts.
      continue;
    }
    stars_by_game_[scene] = static_cast<int32_t>(n);
  }
}

int Player::StarsWonIn(const std::string& scene) const {
  auto it = stars_by_game_.find(scene);
  return it == stars_by_game_.end() ? 0 : it->second;
}

void Player::ForgetProgress() {
  PlayerStars = 0;
  _firstTime = true;
  stars_by_game_.clear();
}

// Only gains are credited to the scene running at the time of the call. After plus 3 and then
// minus 2 the total has risen by 1, while the scene's tally has risen by 3.
void Player::PlusStars(int stars) {
  PlayerStars = saturate(int64_t{PlayerStars} + stars);
  if (stars > 0) {
    int32_t& won = stars_by_game_[runtime().scene_name()];
    won = saturate(int64_t{won} + stars);
  }
}

void Player::MinusStar(int star) { PlayerStars = saturate(int64_t{PlayerStars} - star); }

void Player::SaveScore() {
  SaveStore* s = store();
  if (!s) return;
  s->set_int(kStarsKey, PlayerStars);
  // An empty tally is not written, so a map already in the store stays there.
  if (stars_by_game_.empty()) return;
  SaveMap won;
  for (const auto& [scene, count] : stars_by_game_) won.emplace_back(scene, std::to_string(count));
  s->set_map(kStarsByGameKey, std::move(won));
}

void Player::DisplayPlayerStars(Text& label) const { label.set_text(std::to_string(PlayerStars)); }

void Player::SetFirstTimeStatus() {
  _firstTime = false;
  if (SaveStore* s = store()) s->set_bool(kFirstTimeKey, false);
}

// Despite its name this sets the value. Seven significant digits are logged, so 16:9 reads
// 1.777778.
void Player::GetAspectRatio(float aspectRatio) {
  AspectRatio = aspectRatio;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(aspectRatio));
  log(std::string("ASPECT RATIO: ") + buf);
}

}  // namespace tf
