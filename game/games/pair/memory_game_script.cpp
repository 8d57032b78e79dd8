/*
 * Runs a picture-matching game from the deal to the end of the level. awake() picks a board of 4,
 * 8 or 12 tiles by difficulty and deals sprites to it; start() puts three listeners on the tiles'
 * buttons. A tap stores the tile's sprite name, and once two are stored update() waits out
 * `delayTimer`, shows both pictures in the compare panel and starts the routine that scores the
 * turn. `updating` stays false from that scoring until ResetGameMechanics clears the names three
 * seconds later, so a turn is compared once. A full progress bar leads to the congratulations.
 */
#include "game/games/pair/memory_game_script.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/save/save_stores.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/rewards/instantiate_congrats.h"
#include "game/shell/home_button.h"
#include "game/shell/player.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {
namespace {

// Scales channels of 0..255 to 0..1 with full opacity: 124 becomes about 0.486.
constexpr Color rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }

const Color kChosenGreen = rgb(124, 229, 126);  // a tapped tile's frame; both slots after a pair
const Color kWrongRed = rgb(226, 125, 125);     // both slots after a wrong pair
const Color kFrameBrown = rgb(173, 139, 94);    // the chosen frames once the panel closes
constexpr int kPairMusic = 1;
constexpr int kMainMusic = 0;

/// The name of the sprite the object's image shows, or "" when it shows none.
std::string sprite_name_of(const Object& o) {
  const Image* img = o.get_component<Image>();
  return img && img->sprite() ? img->sprite()->name : "";
}

/// The "contains" test of the turn: whether `candidate` contains the chosen name. A chosen name of
/// fewer than two characters (no pair key and member letter) matches nothing; so does "".
bool name_matches(const std::string& candidate, const std::string& chosen) {
  return chosen.size() >= 2 && candidate.find(chosen) != std::string::npos;
}

// A tile's coloured frame is the Image on its parent object, so a tile without a parent, or whose
// parent has no Image, gives nullptr.
Image* frame_image(const Object& tile) {
  Object* frame = tile.parent();
  return frame ? frame->get_component<Image>() : nullptr;
}

std::string bool_text(bool v) { return v ? "True" : "False"; }

}  // namespace

void MemoryGameScript::describe(ClassBuilder<MemoryGameScript>& c) {
  c.field("HomeBtn", &MemoryGameScript::HomeBtn)
      .field("game12Panel", &MemoryGameScript::game12Panel)
      .field("game8Panel", &MemoryGameScript::game8Panel)
      .field("game4Panel", &MemoryGameScript::game4Panel)
      .field("comparePanel", &MemoryGameScript::comparePanel)
      .field("progressBar", &MemoryGameScript::progressBar)
      .field("pair12BtnList", &MemoryGameScript::pair12BtnList)
      .field("pair8BtnList", &MemoryGameScript::pair8BtnList)
      .field("pair4BtnList", &MemoryGameScript::pair4BtnList)
      .field("isGeneratingTiles", &MemoryGameScript::isGeneratingTiles)
      .field("score", &MemoryGameScript::score)
      .field("updateScore", &MemoryGameScript::updateScore)
      .field("updating", &MemoryGameScript::updating)
      .field("delayTimer", &MemoryGameScript::delayTimer)
      .field("startTileAmount", &MemoryGameScript::startTileAmount)
      .field("rrList", &MemoryGameScript::rrList)
      .field("rrTList", &MemoryGameScript::rrTList)
      .field("pictureSounds", &MemoryGameScript::pictureSounds)
      // The turn: the two chosen tiles, which its update and the tiles' covers act on.
      .field("spriteName1", &MemoryGameScript::spriteName1)
      .field("spriteName2", &MemoryGameScript::spriteName2)
      .field("isSpriteNameFilled", &MemoryGameScript::isSpriteNameFilled);
  // Each board needs at least as many tiles as it deals pictures.
  c.min_items("pair12BtnList", &MemoryGameScript::pair12BtnList, 12)
      .min_items("pair8BtnList", &MemoryGameScript::pair8BtnList, 8)
      .min_items("pair4BtnList", &MemoryGameScript::pair4BtnList, 4);
  c.op("Click4Tiles", &MemoryGameScript::Click4Tiles)
      .op("Click8Tiles", &MemoryGameScript::Click8Tiles)
      .op("Click12Tiles", &MemoryGameScript::Click12Tiles)
      .op("ClickShuffleSprites", &MemoryGameScript::ClickShuffleSprites)
      .op("PlayBtnSound", &MemoryGameScript::PlayBtnSound)
      .op("ReloadGame", &MemoryGameScript::ReloadGame)
      .op("LoadMainScene", &MemoryGameScript::LoadMainScene)
      .op("MainMusic", &MemoryGameScript::MainMusic)
      .op("ChangeBGMusic", &MemoryGameScript::ChangeBGMusic)
      .op("SaveScore", &MemoryGameScript::SaveScore)
      // Reached by delayed calls, by these exact names.
      .op("UpdateProgressBar", &MemoryGameScript::UpdateProgressBar)
      .op("CompareFrameColorTrue", &MemoryGameScript::CompareFrameColorTrue)
      .op("CompareFrameColorFalse", &MemoryGameScript::CompareFrameColorFalse);
}

// ---- set-up ----

void MemoryGameScript::awake() {
  // Without a Player the field keeps its own value, which the range check below still covers.
  if (Player* player = Player::Instance()) difficulty = player->GetDifficulty();
  if (difficulty < 1 || difficulty > 3) {
    // Started without its chooser (a scene opened directly): the smallest board, not an empty one.
    log("no difficulty chosen (" + std::to_string(difficulty) + "): playing at difficulty 1");
    difficulty = 1;
  }
  // Comes after the range check, so the congratulations get the corrected difficulty too.
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->GetDifficulty(difficulty);
  // All boards are hidden before one is shown, because HideSamePair takes the active panel as the
  // board in play.
  game12Panel.set_active(false);
  game8Panel.set_active(false);
  game4Panel.set_active(false);
  comparePanel.set_active(false);
  LoadGameSprites();
  switch (difficulty) {
    case 3:
      startTileAmount = 12;
      game12Panel.set_active(true);
      break;
    case 2:
      startTileAmount = 8;
      game8Panel.set_active(true);
      break;
    case 1:
      startTileAmount = 4;
      game4Panel.set_active(true);
      break;
    default:
      break;
  }
  // Needs both `startTileAmount` and the loaded sprites, so it has to stay after the switch and
  // LoadGameSprites.
  ClickShuffleSprites();
}

void MemoryGameScript::start() {
  wire_home_button(*this, HomeBtn, &MemoryGameScript::PlayBtnClick, &MemoryGameScript::HomeScreen);
  // Keeps the full delay before update() starts counting `delayTimer` down.
  resetDelayTimer = delayTimer;
  attach_tile_listeners(pair12BtnList);
  attach_tile_listeners(pair8BtnList);
  attach_tile_listeners(pair4BtnList);
  spriteName1 = spriteName2 = kNoName;
  pairScene = runtime().scene_name();
  log(pairScene);
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->ToggleBGMusic(false);
    sound->ToggleSceneNr(kPairMusic);
  }
}

void MemoryGameScript::on_destroy() {
  // The Pair tune belongs to this scene only: however the scene ends (home button, the
  // congratulations screen, a reload), the next one starts with the main tune unless it selects
  // its own, as a reloaded Pair scene does before its first frame.
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->ToggleSceneNr(kMainMusic);
    sound->ToggleBGMusic(false);
  }
}

// Without a SpriteLibrary the list stays empty, and the deal then logs a warning and leaves the
// tiles' pictures as they are.
void MemoryGameScript::LoadGameSprites() {
  sprites.clear();
  if (auto* library = runtime().service<SpriteLibrary>()) sprites = library->under(kSpritePath);
}

// Any count other than 12 or 8 gives the board of four, so callers turn away counts of 0 or less
// first.
const std::vector<ObjectRef>& MemoryGameScript::tiles_for(int count) const {
  if (count == 12) return pair12BtnList;
  if (count == 8) return pair8BtnList;
  return pair4BtnList;
}

// Draws the tile indices 0..n-1 in random order into `rrTList`, then gives sprite i to the tile at
// `rrTList[i]`. With the order 2, 0, 3, 1, sprite 0 goes to tile 2 and sprite 1 to tile 0. Only
// the places are random: a board of four uses the first four sprites of the list, so these have to
// form the pairs.
void MemoryGameScript::ClickShuffleSprites() {
  const int n = startTileAmount;
  if (isGeneratingTiles)
    for (int i = 0; i < n; ++i) rrList.push_back(i);
  while (!rrList.empty()) {
    int k = runtime().random().range(0, static_cast<int>(rrList.size()));
    value = rrList[k];
    // Taking the drawn index out of `rrList` keeps a tile from being drawn twice and ends the loop
    // after n draws.
    rrList.erase(rrList.begin() + k);
    rrTList.push_back(value);
    // Once an order is drawn, a later call adds no new indices and deals the same order again.
    isGeneratingTiles = false;
  }
  if (n <= 0) return;
  const auto& tiles = tiles_for(n);
  // The order is drawn only once: after the count was raised there are fewer places in it than
  // tiles, and only the places drawn (and the sprites there are) get a picture.
  size_t places = std::min({static_cast<size_t>(n), rrTList.size(), sprites.size()});
  if (places < static_cast<size_t>(n))
    runtime().log().warning("MemoryGameScript: dealt " + std::to_string(places) + " of " + std::to_string(n) +
                            " tiles (" + std::to_string(rrTList.size()) + " places drawn, " +
                            std::to_string(sprites.size()) + " sprites)");
  for (size_t i = 0; i < places; ++i) {
    int index = rrTList[i];
    if (index < 0 || static_cast<size_t>(index) >= tiles.size()) continue;
    if (Object* tile = tiles[index].get())
      if (auto* image = tile->get_component<Image>()) image->set_sprite(sprites[i]);
  }
}

// The board of twelve is switched by its list, the smaller ones by the drawn order, so on those a
// tile whose index was not drawn keeps its state. Tiles already removed are switched as well, but
// stay hidden because only their button changes.
void MemoryGameScript::set_tiles_interactable(bool on) {
  auto set = [on](const ObjectRef& ref) {
    if (Object* tile = ref.get())
      if (auto* button = tile->get_component<Button>()) button->set_interactable(on);
  };
  const int n = startTileAmount;
  if (n == 12) {
    for (size_t i = 0; i < pair12BtnList.size() && i < 12; ++i) set(pair12BtnList[i]);
    return;
  }
  if (n <= 0) return;
  const auto& tiles = tiles_for(n);
  size_t places = std::min(static_cast<size_t>(n), rrTList.size());
  for (size_t i = 0; i < places; ++i) {
    int index = rrTList[i];
    if (index >= 0 && static_cast<size_t>(index) < tiles.size()) set(tiles[index]);
  }
}

void MemoryGameScript::PlayBtnSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->SNDBtnClick();
}

void MemoryGameScript::HomeScreen() { SceneHandler::LoadHomeScene(); }

void MemoryGameScript::ReloadGame() {
  // `pairScene` is filled in start(); before that a reload does nothing.
  if (!pairScene.empty()) runtime().load_scene(pairScene);
}

void MemoryGameScript::LoadMainScene() {
  runtime().load_scene(SceneHandler::kMainScene);
  MainMusic();
}

void MemoryGameScript::MainMusic() {
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->ToggleBGMusic(false);
    sound->ToggleSceneNr(kMainMusic);
  }
}

void MemoryGameScript::ChangeBGMusic() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ToggleSceneNr(kMainMusic);
}

// Stores the player's star total, not this game's `score`, and does nothing when the player or the
// stores are absent.
void MemoryGameScript::SaveScore() {
  Player* player = Player::Instance();
  auto* stores = runtime().service<SaveStores>();
  if (player && stores) stores->preferences.set_int("Stars", player->PlayerStars);
}

// ---- the tap ----

void MemoryGameScript::attach_tile_listeners(const std::vector<ObjectRef>& tiles) {
  // The listeners hold a Ref instead of `this`, so a tap that arrives after this component is gone
  // finds nullptr and does nothing.
  Ref<MemoryGameScript> self = ref<MemoryGameScript>();
  for (const ObjectRef& ref : tiles) {
    Object* tile = ref.get();
    Button* button = tile ? tile->get_component<Button>() : nullptr;
    if (!button) continue;
    // Three listeners share one tap: store the name, colour the frame, then switch the button off.
    // The last keeps the same tile from being chosen as both halves of a turn.
    button->add_listener([self] {
      if (auto* me = self.get()) me->GetSpriteName();
    });
    button->add_listener([self] {
      if (auto* me = self.get()) me->HighlightClickedTiles();
    });
    button->add_listener([self] {
      if (auto* me = self.get()) me->DisableHightlightedTile();
    });
  }
}

namespace {
Object* element_just_clicked(Runtime& rt) {
  auto* events = rt.service<EventSystem>();
  return events ? events->just_clicked() : nullptr;
}
}  // namespace

// `toggleSpriteNames` says which name is written next: false for the first, true for the second.
// It flips only when a clicked element was found, so an empty call doesn't shift the turn.
void MemoryGameScript::GetSpriteName() {
  Object* clicked = element_just_clicked(runtime());
  if (!clicked) return;
  (toggleSpriteNames ? spriteName2 : spriteName1) = sprite_name_of(*clicked);
  toggleSpriteNames = !toggleSpriteNames;
}

void MemoryGameScript::HighlightClickedTiles() {
  if (Object* clicked = element_just_clicked(runtime()))
    if (Image* frame = frame_image(*clicked)) frame->set_color(kChosenGreen);
}

void MemoryGameScript::DisableHightlightedTile() {
  if (Object* clicked = element_just_clicked(runtime()))
    if (auto* button = clicked->get_component<Button>()) button->set_interactable(false);
}

// ---- the turn ----

void MemoryGameScript::update() {
  // Refreshed first, so the test on the next line sees the names as they stand in this frame.
  CheckSpriteStrings();
  // `updating` is needed as well as the names, which stay set while the compare panel is open;
  // without it the same pair would be scored again on later frames.
  if (isSpriteNameFilled && updating) ShowChosenTiles();
  Object* bar = progressBar.get();
  Image* fill = bar ? bar->get_component<Image>() : nullptr;
  if (fill && fill->fill_amount() == 1.0f) runtime().start_routine(*this, CompleteLevel());
}

void MemoryGameScript::CheckSpriteStrings() {
  isSpriteNameFilled = spriteName1 != kNoName && spriteName2 != kNoName;
}

// Two tiles pair when their names share the first character, the pair key, and differ in the
// second, the member letter: "3t" and "3b" match, "3t" and "5b" don't, nor does "3t" with itself.
// The key has to be a single character, since position 1 is read as the letter.
bool MemoryGameScript::CompareSpriteStrings() const {
  if (!isSpriteNameFilled) return false;
  if (spriteName1.size() < 2 || spriteName2.size() < 2) return false;
  return spriteName1[0] == spriteName2[0] && spriteName1[1] != spriteName2[1];
}

// The name's leading digit is the index into `pictureSounds`: "3t" plays entry 3. A name that
// starts with anything else, a digit past the end of the list or an empty entry plays nothing.
void MemoryGameScript::PlayPictureSound(const std::string& spriteName) const {
  if (spriteName.empty() || spriteName[0] < '0' || spriteName[0] > '9') return;
  const size_t key = static_cast<size_t>(spriteName[0] - '0');
  SoundManager* sound = SoundManager::Instance();
  if (sound && key < pictureSounds.size() && pictureSounds[key]) sound->PlayExternalSoundEffect(pictureSounds[key]);
}

void MemoryGameScript::DelayTimer() {
  // Stops at exactly 0 when a frame is longer than the time left, which is the value
  // ShowChosenTiles waits for.
  delayTimer = std::max(0.0f, delayTimer - runtime().delta_time());
}

// Called on each frame once two names are stored, and returns early until the delay has run out;
// the frame that reaches 0 opens the panel and starts the scoring.
void MemoryGameScript::ShowChosenTiles() {
  // Comes before the countdown because a third tap during the delay would overwrite `spriteName1`,
  // the next name to be written.
  DisableTiles();
  DelayTimer();
  if (delayTimer > 0) return;
  comparePanel.set_active(true);
  Image* slot0 = slot_picture(0);
  Image* slot1 = slot_picture(1);
  auto put = [](Image* slot, const Sprite* sprite) {
    if (slot) slot->set_sprite(sprite);
  };
  // The first name decides the slots: with a 't' it goes to slot 0, with a 'b' to slot 1, and the
  // second name takes the other. Tapping "3b" and then "5t" puts "5t" in slot 0 and "3b" in slot
  // 1. With neither letter both slots keep their pictures.
  const bool first_is_t = spriteName1.find('t') != std::string::npos;
  const bool first_is_b = spriteName1.find('b') != std::string::npos;
  for (const Sprite* s : sprites) {
    if (first_is_t) {
      if (name_matches(s->name, spriteName1)) put(slot0, s);
      if (name_matches(s->name, spriteName2)) put(slot1, s);
    }
    if (first_is_b) {
      if (name_matches(s->name, spriteName1)) put(slot1, s);
      if (name_matches(s->name, spriteName2)) put(slot0, s);
    }
  }
  runtime().start_routine(*this, PlayCorrectTileStars());
}

Routine MemoryGameScript::PlayCorrectTileStars() {
  if (CompareSpriteStrings()) {
    log("COMPARESTRINGS: " + bool_text(true));
    show_star_effects(true);
    updateScore = true;
    log("UPDATESCORE: " + bool_text(updateScore));
    if (updateScore) {
      updateScore = false;
      score += 1;
    }
    // These one-second calls have to fire before the three-second reset, which whitens the slots;
    // a later one would leave its colour for the next turn.
    runtime().timers().call_later(*this, "UpdateProgressBar", 1.0f);
    runtime().timers().call_later(*this, "CompareFrameColorTrue", 1.0f);
    HideSamePair();
  } else {
    // The reset leaves the stars alone, so a wrong pair has to hide those an earlier match
    // switched on.
    show_star_effects(false);
    runtime().timers().call_later(*this, "CompareFrameColorFalse", 1.0f);
    log("COMPARESTRINGS: " + bool_text(false));
  }
  // Stops update() from comparing again and lets ResetGameMechanics through, as that routine gives
  // up if it finds `updating` true after its wait.
  updating = false;
  runtime().start_routine(*this, ResetGameMechanics());
  // The only suspension point in this body; without a co_await or co_return the function would not
  // be a coroutine.
  co_await next_frame();
}

// The frame belongs to the parent, which hiding the tile doesn't touch, so its Image is switched
// off separately while the parent object stays active.
void MemoryGameScript::remove_tile(Object& tile, bool log_removal) const {
  if (log_removal) log("TA BORT SPRITE");
  tile.set_active(false);
  if (Image* frame = frame_image(tile)) frame->set_enabled(false);
}

// Finds the two tiles by the names of the sprites they show, looking only at boards whose panel is
// active. The comparison is repeated here, so a call on a wrong pair removes nothing.
void MemoryGameScript::HideSamePair() {
  if (!CompareSpriteStrings()) return;
  struct Board {
    const ObjectRef& panel;
    const std::vector<ObjectRef>& tiles;
    bool logs;
  };
  const Board boards[] = {{game12Panel, pair12BtnList, true}, {game8Panel, pair8BtnList, false},
                          {game4Panel, pair4BtnList, true}};
  for (const Board& board : boards) {
    if (!board.panel.active()) continue;
    for (const ObjectRef& ref : board.tiles) {
      Object* tile = ref.get();
      if (!tile) continue;
      const std::string name = sprite_name_of(*tile);
      if (name_matches(name, spriteName1)) remove_tile(*tile, board.logs);
      if (name_matches(name, spriteName2)) remove_tile(*tile, board.logs);
    }
  }
}

// The compare panel's children 0 and 1 are the slots. The Image on the slot itself takes the
// result colour; the slot's child 0 holds the picture and its child 1 the stars, so the order of
// these children in the scene matters.
Image* MemoryGameScript::slot_image(size_t slot) const {
  Object* panel = comparePanel.get();
  Object* s = panel ? panel->child(slot) : nullptr;
  return s ? s->get_component<Image>() : nullptr;
}

Image* MemoryGameScript::slot_picture(size_t slot) const {
  Object* panel = comparePanel.get();
  Object* s = panel ? panel->child(slot) : nullptr;
  Object* picture = s ? s->child(0) : nullptr;
  return picture ? picture->get_component<Image>() : nullptr;
}

void MemoryGameScript::show_star_effects(bool on) const {
  Object* panel = comparePanel.get();
  for (size_t i = 0; i < 2; ++i) {
    Object* slot = panel ? panel->child(i) : nullptr;
    if (Object* stars = slot ? slot->child(1) : nullptr) stars->set_active(on);
  }
}

void MemoryGameScript::colour_slots(float r, float g, float b) const {
  for (size_t i = 0; i < 2; ++i)
    if (Image* img = slot_image(i)) img->set_color({r, g, b, 1});
}

void MemoryGameScript::CompareFrameColorTrue() { colour_slots(kChosenGreen.r, kChosenGreen.g, kChosenGreen.b); }

void MemoryGameScript::CompareFrameColorFalse() { colour_slots(kWrongRed.r, kWrongRed.g, kWrongRed.b); }

void MemoryGameScript::UpdateProgressBar() {
  // Two tiles make a pair, so twelve tiles need a score of 6. The check below keeps the division
  // from running with 0.
  const int pairs = startTileAmount / 2;
  if (pairs <= 0) {
    runtime().log().warning("MemoryGameScript: no pairs on a board of " + std::to_string(startTileAmount) +
                            " tiles; the progress bar stays");
    return;
  }
  // Three of six pairs give 0.5. The last pair divides a number by itself and gives exactly 1,
  // which the equality test in update() relies on.
  const float fill = score / static_cast<float>(pairs);
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", fill);
  log(text);
  Object* bar = progressBar.get();
  if (Image* image = bar ? bar->get_component<Image>() : nullptr) image->set_fill_amount(fill);
}

// Ends the turn three seconds after it was scored: closes the panel, restores the colours and
// opens the board for the next two taps.
Routine MemoryGameScript::ResetGameMechanics() {
  co_await wait(3.0f);
  if (updating) co_return;
  comparePanel.set_active(false);
  colour_slots(1, 1, 1);
  // Has to run before the names are cleared, since it finds the two frames by them.
  ResetHighlightedTiles();
  ResetTimer();
  // With the names left in place, update() would take the old pair for a new turn as soon as
  // `updating` is true again.
  spriteName1 = spriteName2 = kNoName;
  EnableTiles();
  updating = true;
}

// Turns the frames of the two chosen tiles brown again after a right or a wrong pair; for a
// removed pair this doesn't show, because its frames are switched off.
void MemoryGameScript::ResetHighlightedTiles() {
  const int n = startTileAmount;
  if (n <= 0) return;
  const auto& tiles = tiles_for(n);
  for (size_t i = 0; i < tiles.size() && i < static_cast<size_t>(n); ++i) {
    Object* tile = tiles[i].get();
    Image* frame = tile ? frame_image(*tile) : nullptr;
    if (!frame) continue;
    const std::string name = sprite_name_of(*tile);
    if (name_matches(name, spriteName1)) frame->set_color(kFrameBrown);
    if (name_matches(name, spriteName2)) frame->set_color(kFrameBrown);
  }
}

Routine MemoryGameScript::CompleteLevel() {
  // The bar fills one second after the scoring, so this wait ends about 2.3 seconds after it,
  // before the compare panel closes at three.
  co_await wait(1.3f);
  if (auto* congrats = object().get_component<InstantiateCongrats>()) congrats->ActivateCongrats();
}

}  // namespace tf
