/*
 * Runs a round from closed buds to a full basket. Buds move one at a time from pollinateObj to
 * pollinateObjTmp as the countdown opens them, and the harvest waits until the first list is empty
 * and everything in the second is fruit. The bud scripts report back through ActivateStartTimer
 * when pollinated, and by raising harvestCount and getScore when delivered; update polls these
 * values each frame to drive the bar, the basket's look and the win. awake has to collect the buds
 * before start counts them, because the totals stay fixed from then on.
 */
#include "game/games/pollinate/pollinate_game_script.h"

#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/games/pollinate/pollinate_audio_script.h"
#include "game/games/pollinate/pollinate_obj_script.h"
#include "game/rewards/instantiate_congrats.h"
#include "game/shell/home_button.h"
#include "game/shell/player.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {
namespace {

const char* const kDifficultyTags[] = {"d1", "d2", "d3"};

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

PollinateObjScript* script_of(const ObjectRef& ref) {
  Object* o = ref.get();
  return o ? o->get_component<PollinateObjScript>() : nullptr;
}

void show_sprite(const ObjectRef& ref, const SpriteRef& sprite) {
  if (Object* o = ref.get())
    if (auto* renderer = o->get_component<SpriteRenderer>()) renderer->set_sprite(sprite.get());
}

void set_collider(Object* o, bool on) {
  if (o)
    if (auto* box = o->get_component<BoxCollider2D>()) box->set_enabled(on);
}

// A ref that resolves to nothing counts as no apple, so callers then choose the pear sprites.
bool is_apple(const ObjectRef& ref) {
  const Object* o = ref.get();
  return o && o->tag() == PollinateObjScript::kAppleTag;
}

}  // namespace

void PollinateGameScript::describe(ClassBuilder<PollinateGameScript>& c) {
  c.field("homeBtn", &PollinateGameScript::homeBtn)
      .field("pollinateObj", &PollinateGameScript::pollinateObj)
      .field("pollinateObjTmp", &PollinateGameScript::pollinateObjTmp)
      .field("a_budd", &PollinateGameScript::a_budd)
      .field("a_flower", &PollinateGameScript::a_flower)
      .field("apple", &PollinateGameScript::apple)
      .field("p_budd", &PollinateGameScript::p_budd)
      .field("p_flower", &PollinateGameScript::p_flower)
      .field("pear", &PollinateGameScript::pear)
      .field("bee", &PollinateGameScript::bee)
      .field("harvester", &PollinateGameScript::harvester)
      .field("basket", &PollinateGameScript::basket)
      .field("progressBar", &PollinateGameScript::progressBar)
      .field("harvestCount", &PollinateGameScript::harvestCount)
      .field("growTimer", &PollinateGameScript::growTimer)
      .field("startTimer", &PollinateGameScript::startTimer)
      .field("getScore", &PollinateGameScript::getScore)
      // Read by testers through the driver.
      .field("maxHarvest", &PollinateGameScript::maxHarvest)
      .field("maxScore", &PollinateGameScript::maxScore)
      .field("difficulty", &PollinateGameScript::difficulty);
  c.required("bee", &PollinateGameScript::bee)
      .required("harvester", &PollinateGameScript::harvester)
      .required("basket", &PollinateGameScript::basket)
      .required("progressBar", &PollinateGameScript::progressBar);
  c.op("ActivateStartTimer", &PollinateGameScript::ActivateStartTimer)
      .op("CountHarvest", &PollinateGameScript::CountHarvest);
}

// ---- set-up ----

void PollinateGameScript::awake() {
  if (Player* player = Player::Instance()) difficulty = player->GetDifficulty();
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->GetDifficulty(difficulty);
  collect_buds();
}

void PollinateGameScript::collect_buds() {
  // Guards the index below, where difficulties 1 to 3 map to entries 0 to 2. Outside that range
  // nothing is gathered or hidden.
  if (difficulty < 1 || difficulty > 3) return;
  const char* own = kDifficultyTags[difficulty - 1];
  for (Object* o : runtime().scene_order(true)) {
    const std::string& name = o->name();
    // The current tag is tested first, so at difficulty 2 "Bloom3_d2d3" is kept although it also
    // holds "d3". At difficulty 1 it falls through to the loop below and is hidden because of
    // "d2".
    if (contains(name, own)) {
      // Only a bud with its script can open, ripen and be counted; anything else that happens to
      // carry the tag is left alone.
      if (o->get_component<PollinateObjScript>())
        pollinateObj.push_back(o->ref());
      else
        runtime().log().warning("PollinateGameScript: " + name + " has no PollinateObjScript; not one of the buds");
      continue;
    }
    // Comparing the pointers is enough here, since own points into this same array.
    for (const char* tag : kDifficultyTags)
      if (tag != own && contains(name, tag)) {
        o->set_active(false);
        break;
      }
  }
}

void PollinateGameScript::start() {
  // Saved before update begins counting growTimer down, as every later countdown starts from this
  // value.
  resetGrowTimer = growTimer;
  Object* bar = progressBar.get();
  Image* fill = bar ? bar->get_component<Image>() : nullptr;
  if (fill) fill->set_fill_amount(0);
  // Taken while pollinateObj still holds all the buds. BuddToFlower removes entries later, and the
  // bar and the basket need the full total.
  maxScore = static_cast<float>(pollinateObj.size());
  maxHarvest = static_cast<int>(pollinateObj.size());
  for (const ObjectRef& o : pollinateObj) show_sprite(o, is_apple(o) ? a_budd : p_budd);
  harvester.set_active(false);
  basketSheet.clear();
  if (auto* library = runtime().service<SpriteLibrary>()) basketSheet = library->under(kBasketSpritePath);
  if (Object* audio = runtime().find(kAudioName)) {
    pollinateAudio = audio->ref();
    if (auto* script = audio->get_component<PollinateAudioScript>())
      pollinateAudioScript = script->ref<PollinateAudioScript>();
  }
  // Play goes on without the script; BuddToFlower then skips its sound.
  if (!pollinateAudioScript) runtime().log().warning("PollinateGameScript: no \"PollinateAudio\" with its script");
  wire_home_button(*this, homeBtn, &PollinateGameScript::PlayBtnClick, &PollinateGameScript::HomeScreen);
}

void PollinateGameScript::PlayBtnClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->SNDBtnClick();
}

void PollinateGameScript::HomeScreen() { SceneHandler::LoadHomeScene(); }

// ---- every frame ----

void PollinateGameScript::update() {
  if (startTimer) {
    growTimer -= runtime().delta_time();
    BuddToFlower();
  }
  CountScore();
  PrepareHarvest();
  changeBasketGFX();
  // Comes after PrepareHarvest so that the basket can be touched in the same frame the harvester
  // appears. Until then its collider is held off.
  set_collider(basket.get(), harvester.active());
}

void PollinateGameScript::BuddToFlower() {
  if (growTimer <= 0 && !pollinateObj.empty()) {
    randomFlower = runtime().random().range(0, static_cast<int>(pollinateObj.size()));
    // Copied rather than referenced, because the erase below removes this entry from the list.
    const ObjectRef chosen = pollinateObj[randomFlower];
    show_sprite(chosen, is_apple(chosen) ? a_flower : p_flower);
    if (PollinateObjScript* bud = script_of(chosen)) bud->isFlower = true;
    // Touchable from the frame it shows, not only from the flower's next update.
    set_collider(chosen.get(), true);
    if (PollinateAudioScript* audio = pollinateAudioScript.get()) audio->PlayBuddSnd();
    // The countdown rests until the bee's touch sets startTimer again. Resetting the time now
    // gives the next bud the whole interval.
    startTimer = false;
    ResetGrowTimer();
    pollinateObjTmp.push_back(chosen);
    pollinateObj.erase(pollinateObj.begin() + randomFlower);
  }
  // Pollinating the last flower sets startTimer once more; with no buds left, this clears it on
  // the next update.
  if (pollinateObj.empty()) startTimer = false;
}

float PollinateGameScript::bar_amount() const {
  // Without buds there is nothing to count: the bar stays empty rather than showing 0/0.
  return maxScore > 0 ? getScore / maxScore : 0;
}

void PollinateGameScript::CountScore() {
  const float amount = bar_amount();
  Object* bar = progressBar.get();
  if (Image* fill = bar ? bar->get_component<Image>() : nullptr) fill->set_fill_amount(amount);
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", amount);
  log(text);
  // The exact comparison works because both counts are whole numbers: 5 of 5 divides to exactly 1.
  // The bar stays at 1 on later frames, so without the flag each of them would start the routine
  // again.
  if (amount == 1.0f && !winStarted_) {
    winStarted_ = true;
    runtime().start_routine(*this, WinGame());
  }
}

// An entry without a script is not counted as fruit and so holds the harvest back. The last
// condition excludes a scene without buds, where 0 == 0 and an empty pollinateObj would otherwise
// pass.
bool PollinateGameScript::harvest_due() const {
  size_t fruits = 0;
  for (const ObjectRef& o : pollinateObjTmp)
    if (PollinateObjScript* s = script_of(o); s && s->isFruit) ++fruits;
  return fruits == pollinateObjTmp.size() && pollinateObj.empty() && fruits >= 1;
}

void PollinateGameScript::PrepareHarvest() {
  // Remains due after the first time, since delivery does not clear isFruit, so the steps below
  // repeat each frame with the same result. The colliders need switching on because HasCollided
  // turned them off at pollination.
  if (!harvest_due()) return;
  bee.set_active(false);
  harvester.set_active(true);
  for (const ObjectRef& o : pollinateObjTmp) set_collider(o.get(), true);
}

void PollinateGameScript::changeBasketGFX() {
  Object* b = basket.get();
  if (!b) return;
  // Entries 1 and 2 are read below, so a shorter list would be read past its end. The flag keeps
  // the warning to one, although this runs every frame.
  if (basketSheet.size() < 3) {
    if (!basketSheetWarned_)
      runtime().log().warning("PollinateGameScript: " + std::to_string(basketSheet.size()) + " basket sprites under " +
                              kBasketSpritePath + ", 3 needed; the basket keeps its look");
    basketSheetWarned_ = true;
    return;
  }
  // Integer division: 5 buds give 2. At counts 3 and 4 neither branch runs, so the look set at 2
  // stays until the count reaches 5.
  const int half = maxHarvest / 2;
  if (harvestCount == half) {
    if (auto* renderer = b->get_component<SpriteRenderer>()) renderer->set_sprite(basketSheet[1]);
  } else if (harvestCount == maxHarvest) {
    // The full look is drawn by the basket's first child, so the basket's own sprite is cleared or
    // both would show.
    if (auto* renderer = b->get_component<SpriteRenderer>()) renderer->set_sprite(nullptr);
    if (Object* full = b->child(0)) {
      full->set_active(true);
      if (auto* renderer = full->get_component<SpriteRenderer>()) renderer->set_sprite(basketSheet[2]);
    }
  }
}

Routine PollinateGameScript::WinGame() {
  // The wait suspends only this routine, while update keeps running. Without an
  // InstantiateCongrats beside this script nothing follows.
  co_await wait(1.3f);
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->ActivateCongrats();
}

}  // namespace tf
