/*
 * Keeps the farm's look in step with the child's touches, the shop and the save. At the start it
 * shows the saved sky, ground and buildings, then works out what the child owns. update turns a
 * touch on a building button into an open shop and a selected spawn position. A chosen item
 * arrives by name through GetClickedObjectName, and late_update applies it: "bg" in the name means
 * sky, "ground" means ground, and other names mean a building for the selected position. Applied
 * items are written to the save store; without a store the farm still works but nothing is kept.
 */
#include "game/farm/my_farm_logistics_script.h"

#include <algorithm>
#include <charconv>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/input/input.h"
#include "engine/input/pointer_hit.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/save/save_stores.h"
#include "engine/ui/button.h"
#include "game/farm/shop_items.h"
#include "game/shell/player.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"

namespace tf {
namespace {

// The spot button's prefix contains the building button's text, so "addBUbtn2" passes both tests:
// it opens the shop and also picks a position.
constexpr const char* kBuildingButton = "BUbtn";
constexpr const char* kSpotButton = "addBUbtn";

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string spot_key(int index) { return "SP" + std::to_string(index); }

// A plain decimal number from `text` on: no sign, no leading zero, within int.
std::optional<int> plain_number(const std::string& text, size_t from) {
  if (from >= text.size()) return std::nullopt;
  const char* first = text.data() + from;
  const char* last = text.data() + text.size();
  // from_chars alone would take a minus sign and leading zeros. Refusing "-1" and "07" while
  // taking "0" and "12" gives each number one spelling, so "SP07" cannot stand for the same
  // position as "SP7".
  if (*first < '0' || *first > '9' || (*first == '0' && last - first > 1)) return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(first, last, n);
  // Too large a number sets ec, and trailing text, as in "12a", leaves end short of last.
  if (ec != std::errc() || end != last) return std::nullopt;
  return n;
}

// The name of the sprite the first of `tagged` shows, or "".
std::string shown_sprite(const std::vector<ObjectRef>& tagged) {
  const Object* o = tagged.empty() ? nullptr : tagged.front().get();
  const auto* r = o ? o->get_component<SpriteRenderer>() : nullptr;
  return r && r->sprite() ? r->sprite()->name : "";
}

}  // namespace

Ref<MyFarmLogisticsScript> MyFarmLogisticsScript::instance;

void MyFarmLogisticsScript::describe(ClassBuilder<MyFarmLogisticsScript>& c) {
  c.field("HomeBtn", &MyFarmLogisticsScript::HomeBtn)
      .field("InstructionsMenu", &MyFarmLogisticsScript::InstructionsMenu)
      .field("ParentScrollRect", &MyFarmLogisticsScript::ParentScrollRect)
      .field("ItemButtons", &MyFarmLogisticsScript::ItemButtons)
      .field("ShopWrapper", &MyFarmLogisticsScript::ShopWrapper)
      .field("ShopBGPanel", &MyFarmLogisticsScript::ShopBGPanel)
      .field("ShopGRPanel", &MyFarmLogisticsScript::ShopGRPanel)
      .field("ShopBUPanel", &MyFarmLogisticsScript::ShopBUPanel)
      .field("BuSpawnPos", &MyFarmLogisticsScript::BuSpawnPos)
      .field("shopItemName", &MyFarmLogisticsScript::shopItemName)
      .field("selectedBuSpawnPos", &MyFarmLogisticsScript::selectedBuSpawnPos)
      .field("currentSavedBuKey", &MyFarmLogisticsScript::currentSavedBuKey)
      .field("hit", &MyFarmLogisticsScript::hit);
  c.min_items("BuSpawnPos", &MyFarmLogisticsScript::BuSpawnPos, 0)
      .required("ParentScrollRect", &MyFarmLogisticsScript::ParentScrollRect);
  c.op("GetClickedObjectName", &MyFarmLogisticsScript::GetClickedObjectName)
      .op("MainMenu", &MyFarmLogisticsScript::MainMenu)
      .op("CloseInstructions", &MyFarmLogisticsScript::CloseInstructions);
}

std::optional<int> MyFarmLogisticsScript::SpotIndex(const std::string& key) {
  if (key.compare(0, 2, "SP") != 0) return std::nullopt;
  return plain_number(key, 2);
}

std::optional<int> MyFarmLogisticsScript::SpotOfButton(const std::string& name) {
  const size_t prefix = std::char_traits<char>::length(kSpotButton);
  if (name.compare(0, prefix, kSpotButton) != 0) return std::nullopt;
  std::optional<int> n = plain_number(name, prefix);
  // Button numbers start at 1 and positions at 0: "addBUbtn3" gives 2, and "addBUbtn0" is refused
  // rather than becoming -1.
  if (!n || *n < 1) return std::nullopt;
  return *n - 1;
}

SaveStore* MyFarmLogisticsScript::store() const {
  auto* stores = runtime().service<SaveStores>();
  return stores ? &stores->game : nullptr;
}

ShopItems* MyFarmLogisticsScript::items() const { return shopItems.get(); }

Object* MyFarmLogisticsScript::spot(int index) const {
  // The index may come from a save or a button name, so both ends are tested here; callers read
  // null as no such position.
  if (index < 0 || static_cast<size_t>(index) >= BuSpawnPos.size()) return nullptr;
  return BuSpawnPos[index].get();
}

// ---- start-up ----

void MyFarmLogisticsScript::start() {
  MyFarmLogisticsScript* live = instance.get();
  if (!live) instance = ref<MyFarmLogisticsScript>();
  else if (live != this) object().destroy();

  auto* catalogue = object().get_component<ShopItems>();
  shopItems = catalogue ? catalogue->ref<ShopItems>() : Ref<ShopItems>{};
  SceneBGSprites.clear();
  SceneGRSprites.clear();
  for (Object* o : runtime().find_all_with_tag("MyFarm_BGSprite")) SceneBGSprites.push_back(o->ref());
  for (Object* o : runtime().find_all_with_tag("MyFarm_GRSprite")) SceneGRSprites.push_back(o->ref());
  // The scene's own sky and ground are the child's from the start.
  const std::string scene_sky = shown_sprite(SceneBGSprites), scene_ground = shown_sprite(SceneGRSprites);
  // From here the scene's sprites may be replaced, so the two names above have to be read first.
  LoadEnvironments(kBGKey, SceneBGSprites);
  LoadEnvironments(kGRKey, SceneGRSprites);

  // Placement goes first because LoadOwned counts the buildings it finds standing on spawn
  // positions.
  LoadPlacement();
  LoadOwned(scene_sky, scene_ground);

  if (Object* home = HomeBtn.get())
    if (auto* button = home->get_component<Button>()) {
      // The listener holds a handle, not a pointer, so a click that arrives after this script is
      // gone does nothing.
      Ref<MyFarmLogisticsScript> self = ref<MyFarmLogisticsScript>();
      button->add_listener([self] {
        if (auto* me = self.get()) me->MainMenu();
      });
    }

  if (Player* player = Player::Instance(); player && player->GetFirstTimeStatus()) {
    InstructionsMenu.set_active(true);
    player->SetFirstTimeStatus();
  }
}

void MyFarmLogisticsScript::LoadPlacement() {
  SaveStore* s = store();
  std::optional<SaveMap> saved = s ? s->get_map(kPlacementKey) : std::nullopt;
  // get_map gives nothing both for a missing and for an unreadable value; has_key tells them
  // apart, so a first visit brings no warning.
  if (!saved && s && s->has_key(kPlacementKey))
    runtime().log().warning(std::string("MyFarm: the saved ") + kPlacementKey +
                            " is not a map of names; the farm starts with empty spawn positions");
  if (saved) {
    savedBuSpawnPos = std::move(*saved);
    DisplaySavedBu();
  } else {
    // Saved with the first placement, not before.
    savedBuSpawnPos = {{spot_key(0), kEmptySpot}, {spot_key(1), kEmptySpot}, {spot_key(2), kEmptySpot}};
  }
}

void MyFarmLogisticsScript::LoadOwned(const std::string& scene_sky, const std::string& scene_ground) {
  SaveStore* s = store();
  if (s && !owned_.load(*s))
    runtime().log().warning(std::string("MyFarm: the saved ") + OwnedItems::kKey +
                            " is not a map of names; the child owns what the farm shows");
  // Not saved here: the set is written with the next item applied. Until then a save from before
  // the set existed keeps reading as owning what it shows.
  owned_.add(scene_sky, OwnedItems::Kind::Sky);
  owned_.add(scene_ground, OwnedItems::Kind::Ground);
  // These differ from the two names above when a saved sky or ground was restored; then both the
  // scene's own and the restored one are owned.
  owned_.add(shown_sprite(SceneBGSprites), OwnedItems::Kind::Sky);
  owned_.add(shown_sprite(SceneGRSprites), OwnedItems::Kind::Ground);
  if (!items()) return;
  // Being in the catalogue is not enough: a building counts only while it is shown and its parent
  // is one of the spawn positions.
  for (const ObjectRef& ref : items()->BuildingItems)
    if (const Object* building = ref.get(); building && building->active_self() && building->parent() &&
                                            std::find(BuSpawnPos.begin(), BuSpawnPos.end(), building->parent()->ref()) !=
                                                BuSpawnPos.end())
      owned_.add(building->name(), OwnedItems::Kind::Building);
}

OwnedItems::Kind MyFarmLogisticsScript::KindOf(const std::string& item) {
  // "bg" is tested first, so a name holding both parts is a sky; ChangeToNewBoughtItem tests in
  // the same order. A building's name must hold neither, or it would be looked up as a sprite.
  if (contains(item, "bg")) return OwnedItems::Kind::Sky;
  if (contains(item, "ground")) return OwnedItems::Kind::Ground;
  return OwnedItems::Kind::Building;
}

void MyFarmLogisticsScript::Own(const std::string& thing, OwnedItems::Kind kind) {
  owned_.add(thing, kind);
  if (SaveStore* s = store()) owned_.save(*s);
}

MyFarmLogisticsScript::ItemState MyFarmLogisticsScript::StateOf(const std::string& item) const {
  if (item.empty() || !items()) return ItemState::NotOwned;
  const OwnedItems::Kind kind = KindOf(item);
  if (kind != OwnedItems::Kind::Building) {
    const Sprite* sprite = items()->FindEnvironmentSprite(item);
    if (!sprite) return ItemState::NotOwned;
    // Compared by sprite name, which is also what Own stores, and not by the item name passed in.
    if (shown_sprite(kind == OwnedItems::Kind::Sky ? SceneBGSprites : SceneGRSprites) == sprite->name)
      return ItemState::Shown;
    return owned_.owns(sprite->name) ? ItemState::Owned : ItemState::NotOwned;
  }
  const Object* building = items()->FindBuilding(item);
  if (!building) return ItemState::NotOwned;
  // The answer depends on the selected position: a house on position 0 is Shown while 0 is
  // selected and, if owned, Owned while 1 is.
  const Object* target = spot(selectedBuSpawnPos);
  if (target && building->parent() == target && building->active_self()) return ItemState::Shown;
  return owned_.owns(building->name()) ? ItemState::Owned : ItemState::NotOwned;
}

void MyFarmLogisticsScript::on_destroy() {
  // A second copy that is destroyed must not unregister the first, so only the registered one
  // clears the handle.
  if (instance.get() == this) instance = {};
}

void MyFarmLogisticsScript::LoadEnvironments(const std::string& esKey, const std::vector<ObjectRef>& sceneEnvSprites) {
  SaveStore* s = store();
  std::optional<std::string> name = s ? s->get_string(esKey) : std::nullopt;
  if (!name) return;
  const Sprite* sprite = items() ? items()->FindEnvironmentSprite(*name) : nullptr;
  if (!sprite) {
    // A farm with no sky is worse than the scene's own one.
    runtime().log().warning("MyFarm: the saved " + esKey + " \"" + *name + "\" matches no sprite; the scene's stays");
    return;
  }
  for (const ObjectRef& ref : sceneEnvSprites)
    if (Object* o = ref.get())
      if (auto* r = o->get_component<SpriteRenderer>()) r->set_sprite(sprite);
}

void MyFarmLogisticsScript::DisplaySavedBu() {
  for (const auto& [key, value] : savedBuSpawnPos) {
    std::optional<int> index = SpotIndex(key);
    Object* target = index ? spot(*index) : nullptr;
    if (!target) {
      runtime().log().warning("MyFarm: the saved placement " + key + " = " + value + " names no spawn position; kept, not shown");
      continue;
    }
    // Loading moves the selection too: with three positions saved as SP0, SP1 and SP2 in that
    // order, it stands at 2 until a spot button is touched.
    selectedBuSpawnPos = *index;
    if (!items()) continue;
    for (const ObjectRef& ref : items()->BuildingItems)
      if (Object* building = ref.get(); building && building->name() == value) show_on_spot(*building, *target);
  }
}

// Moves the one scene object rather than a copy, so a building can stand on one position at a
// time; SwapBuildings therefore has to free its old key.
void MyFarmLogisticsScript::show_on_spot(Object& building, Object& target) {
  building.set_position(target.position());
  building.set_parent(&target, true);
  building.set_active(true);
}

// ---- touches ----

void MyFarmLogisticsScript::update() {
  const Input* input = runtime().service<Input>();
  if (input && input->pointer_held()) {
    Vec2 screen = input->pointer_position();
    if (const Camera* camera = main_camera(runtime())) mousePos3D = camera->screen_to_world({screen.x, screen.y, 0});
    mousePos2D = mousePos3D.xy();
    Object* under = world_object_under(runtime(), screen);
    hit = under ? under->ref() : ObjectRef{};
    // The shop opens from a building button without a button's click: give the touch its sound.
    if (input->pointer_pressed() && under && contains(under->name(), kBuildingButton))
      if (SoundManager* sound = SoundManager::Instance()) sound->SNDBtnClick();
  }
  // hit outlives the touch: after the release these calls repeat every frame with the last object,
  // until a held touch finds another one or none.
  if (Object* touched = hit.get()) {
    OpenShopPanel(*touched);
    SetTransformBUSpawnPos(*touched);
  }
}

void MyFarmLogisticsScript::OpenShopPanel(const Object& ht) {
  const std::string& name = ht.name();
  runtime().log().debug("MyFarm: touched " + name);
  if (!contains(name, kBuildingButton)) return;
  for (const ObjectRef& ref : ItemButtons) {
    Object* button = ref.get();
    if (!button || !contains(button->name(), kBuildingButton)) continue;
    ShopWrapper.set_active(true);
    ShopBUPanel.set_active(true);
    ShopBGPanel.set_active(false);
    ShopGRPanel.set_active(false);
  }
}

void MyFarmLogisticsScript::SetTransformBUSpawnPos(const Object& ht) {
  const std::string& name = ht.name();
  if (!contains(name, kBuildingButton)) return;
  // A building button without a valid number leaves the selection as it was; "addBUbtn2" sets it
  // to 1.
  if (std::optional<int> index = SpotOfButton(name)) selectedBuSpawnPos = *index;
}

// ---- applying what the shop sold ----

void MyFarmLogisticsScript::GetClickedObjectName(std::string clickedObjectName) {
  shopItemName = std::move(clickedObjectName);
  log("CLICKED " + shopItemName);
}

bool MyFarmLogisticsScript::CanApplyItem(const std::string& item) const {
  if (item.empty() || !items()) return false;
  if (contains(item, "bg") || contains(item, "ground")) return items()->FindEnvironmentSprite(item) != nullptr;
  return items()->FindBuilding(item) != nullptr && spot(selectedBuSpawnPos) != nullptr;
}

void MyFarmLogisticsScript::late_update() {
  if (!shopItemName.empty()) ChangeToNewBoughtItem();
}

void MyFarmLogisticsScript::ChangeToNewBoughtItem() {
  if (shopItemName.empty()) return;
  if (contains(shopItemName, "bg")) SwapEnvironment(SceneBGSprites, kBGKey);
  else if (contains(shopItemName, "ground")) SwapEnvironment(SceneGRSprites, kGRKey);
  else SwapBuildings();
}

void MyFarmLogisticsScript::SwapEnvironment(const std::vector<ObjectRef>& sceneEnvSprites,
                                            const std::string& setPlayerPrefKey) {
  // The name stays pending: the swap repeats every frame until another item is reported (its
  // save then writes nothing, the value being the same).
  const Sprite* sprite = items() ? items()->FindEnvironmentSprite(shopItemName) : nullptr;
  if (!sprite) return;  // the farm keeps what it shows, and the store what it holds
  for (const ObjectRef& ref : sceneEnvSprites)
    if (Object* o = ref.get())
      if (auto* r = o->get_component<SpriteRenderer>()) r->set_sprite(sprite);
  // The store gets the item name, which LoadEnvironments looks up again on the next visit, while
  // ownership is kept under the sprite's name.
  if (SaveStore* s = store()) s->set_string(setPlayerPrefKey, shopItemName);
  Own(sprite->name, KindOf(shopItemName));
}

void MyFarmLogisticsScript::SwapBuildings() {
  Object* building = items() ? items()->FindBuilding(shopItemName) : nullptr;
  // Cleared after the lookup that needs it but before the checks, so an item that cannot be placed
  // warns once instead of every frame.
  shopItemName.clear();
  Object* target = spot(selectedBuSpawnPos);
  if (!building || !target) {
    runtime().log().warning("MyFarm: no building or no spawn position " + std::to_string(selectedBuSpawnPos) +
                            " for the item; nothing placed");
    return;
  }
  currentSavedBuKey = FindPreviouslySavedCurrentPosition(*building);
  // The old key has to be emptied before the save below. When a building is put back on the same
  // position, old and new key are equal, and emptying it afterwards would wipe the fresh entry.
  if (!currentSavedBuKey.empty()) runtime().start_routine(*this, ClearPreviouslySavedCurrentPosition(currentSavedBuKey));
  show_on_spot(*building, *target);
  // With one child the new building stands alone and nothing is removed. With two, child 0 is
  // hidden and moved under ParentScrollRect; it stays owned. Say A is on SP1 and B moves there
  // from SP0: SP0 becomes empty, SP1 becomes B, and A has no entry left.
  if (target->child_count() > 1)
    if (Object* before = target->child(0)) {
      before->set_active(false);
      before->set_parent(ParentScrollRect.get(), true);
    }
  SaveCurrentBuildingPosition(*building);
  Own(building->name(), OwnedItems::Kind::Building);
}

std::string MyFarmLogisticsScript::FindPreviouslySavedCurrentPosition(const Object& findSavedBuildingPosition) const {
  // The key whose value IS the building's name: a building "BU_house" must not clear the key of
  // a "BU_house2" standing elsewhere.
  for (const auto& [key, value] : savedBuSpawnPos)
    if (value == findSavedBuildingPosition.name()) {
      log("Found existing key: " + findSavedBuildingPosition.name());
      return key;
    }
  return "";
}

// The key is taken by value because a coroutine keeps its own copy of such a parameter; a
// reference could outlive what it names once the routine waits.
Routine MyFarmLogisticsScript::ClearPreviouslySavedCurrentPosition(std::string foundKey) {
  for (auto& [key, value] : savedBuSpawnPos)
    if (key == foundKey) {
      value = kEmptySpot;
      log("Cleared Saved Postion: " + value + " " + value);
    }
  co_await wait(0);
}

void MyFarmLogisticsScript::SaveCurrentBuildingPosition(const Object& buildingToSave) {
  const std::string key = spot_key(selectedBuSpawnPos);
  bool found = false;
  // Overwriting the entry also drops the building that stood there. Position 3, beyond the three
  // starting keys, finds no SP3 and appends it.
  for (auto& [k, value] : savedBuSpawnPos)
    if (k == key) {
      value = buildingToSave.name();
      found = true;
      break;
    }
  if (!found) savedBuSpawnPos.emplace_back(key, buildingToSave.name());
  // The whole map is written, so loaded entries that name no known position stay in the save.
  if (SaveStore* s = store()) s->set_map(kPlacementKey, savedBuSpawnPos);
}

// ---- interface ----

void MyFarmLogisticsScript::MainMenu() { SceneHandler::LoadHomeScene(); }

void MyFarmLogisticsScript::CloseInstructions() { InstructionsMenu.set_active(false); }

}  // namespace tf
