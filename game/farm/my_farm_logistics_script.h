// game/farm/my_farm_logistics_script.h — the controller of the "MyFarm" scene: the farm's look
// and its saved form. One controller per loaded farm, reached through MyFarmLogisticsScript::instance.
//
// Start-up restores the sky ("BG"), the ground ("GR") and the buildings on the spawn positions
// ("savedBuSpawnPos") from the save store and writes none of them; it wires the home button, and
// on the child's very first visit shows the picture instructions and saves "FirstTime" false.
//
// Every frame a held touch is hit-tested through the interface (world_object_under: an open shop
// or the instructions cover the farm, so a touch there finds nothing and clears `hit`). While
// `hit` holds a collider whose name contains "BUbtn" the shop is shown on its buildings panel,
// and "addBUbtn<n>" (n from 1) selects spawn position n - 1 for the next building: "addBUbtn1",
// "addBUbtn2" and "addBUbtn3" stand for SP0, SP1 and SP2. The press on such a button clicks like
// a button.
//
// The shop reports an item it has charged with GetClickedObjectName and applies it at once with
// ChangeToNewBoughtItem (so the stars and the item go to the store in the same frame); the late
// update applies any name still pending. A name containing "bg" is a sky, one containing "ground"
// a ground (both swap the sprite of every tagged object and save the name under "BG" / "GR"), any
// other a building, put onto the selected spawn position (SwapBuildings).
//
// The placement map, in memory and under "savedBuSpawnPos": keys "SP" + the spawn position's index
// in plain decimal, values the exact name of the building standing there or "0". It keeps its
// order. Without a saved map it starts as SP0, SP1, SP2 = "0" and is first saved with the first
// placement. At start-up an entry whose key is not "SP" + a plain index, or names no spawn
// position, places nothing and stays in the map; a saved value of another type than a map reads
// as no map (with a log line).
//
// A spawn position holds only the building standing on it: a building that is replaced is hidden
// and parked under ParentScrollRect, and stays the child's (below); a building stands on one spot
// at a time, so placing it on another moves it there.
//
// What the child owns (owned_items.h): everything the farm applies, and from the start the
// scene's own sky and ground and whatever the saved "BG", "GR" and placement map show (so a save
// from before the set existed owns what it shows). StateOf tells the shop, for an entry's name,
// whether its item is what the farm shows now (the sky or ground on screen, the building on the
// selected spot), owned, or neither.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/save/save_store.h"
#include "game/farm/owned_items.h"

namespace tf {

template <class T>
class ClassBuilder;
class ShopItems;

class MyFarmLogisticsScript : public Component {
 public:
  static constexpr const char* kBGKey = "BG";
  static constexpr const char* kGRKey = "GR";
  static constexpr const char* kPlacementKey = "savedBuSpawnPos";
  static constexpr const char* kEmptySpot = "0";

  enum class ItemState { NotOwned, Owned, Shown };

  static void describe(ClassBuilder<MyFarmLogisticsScript>& c);

  /// The controller of the farm that is loaded, or nullptr. Valid until the end of the frame.
  static MyFarmLogisticsScript* Instance() { return instance.get(); }
  static Ref<MyFarmLogisticsScript> instance;

  /// The shop reports an item just paid for; it is applied by the next ChangeToNewBoughtItem.
  void GetClickedObjectName(std::string clickedObjectName);
  /// Applies the pending item (see the top of this file); nothing when none is pending.
  void ChangeToNewBoughtItem();
  /// True when the farm can show the item: a sprite for a sky or ground; for a building, a
  /// building object and a spawn position at selectedBuSpawnPos. The shop charges nothing else.
  bool CanApplyItem(const std::string& item) const;
  /// What the item named by a shop entry is to the child now (see above); NotOwned when the farm
  /// cannot show it.
  ItemState StateOf(const std::string& item) const;
  /// The home button's listener: back to the main menu.
  void MainMenu();
  /// The instructions' close button: hides the instructions.
  void CloseInstructions();

  /// The spawn position index of a placement key: "SP" followed by a plain decimal number
  /// ("SP0", "SP12"; not "SP", "SPx", "SP01", "SP-1" or a number beyond int).
  static std::optional<int> SpotIndex(const std::string& key);
  /// The spawn position a building button stands for: "addBUbtn<n>" with a plain n from 1 gives
  /// n - 1; any other name gives nothing.
  static std::optional<int> SpotOfButton(const std::string& name);

  /// The placement map as it is now.
  const SaveMap& PlacementMap() const { return savedBuSpawnPos; }
  /// What the child owns, as it is now.
  const OwnedItems& Owned() const { return owned_; }

  // ---- designer-set ----
  ObjectRef HomeBtn;
  ObjectRef InstructionsMenu;
  ObjectRef ParentScrollRect;
  std::vector<ObjectRef> ItemButtons;
  ObjectRef ShopWrapper, ShopBGPanel, ShopGRPanel, ShopBUPanel;
  std::vector<ObjectRef> BuSpawnPos;
  std::string shopItemName;
  int32_t selectedBuSpawnPos = 0;

  // ---- run-time state ----
  std::vector<ObjectRef> SceneBGSprites, SceneGRSprites;
  Vec3 mousePos3D;
  Vec2 mousePos2D;
  /// The object of the collider found by the last hit test; kept between frames.
  ObjectRef hit;
  std::string currentSavedBuKey;

 protected:
  void start() override;
  void update() override;
  void late_update() override;
  void on_destroy() override;

 private:
  SaveStore* store() const;
  ShopItems* items() const;
  Object* spot(int index) const;

  /// The placement map from the store (or the default one), and the buildings it names shown.
  void LoadPlacement();
  /// The saved owned set, with what the farm shows now and the scene's own sky and ground.
  void LoadOwned(const std::string& scene_sky, const std::string& scene_ground);
  /// Owns what was just applied and saves the whole set.
  void Own(const std::string& thing, OwnedItems::Kind kind);
  static OwnedItems::Kind KindOf(const std::string& item);
  void LoadEnvironments(const std::string& esKey, const std::vector<ObjectRef>& sceneEnvSprites);
  void DisplaySavedBu();
  void OpenShopPanel(const Object& ht);
  void SetTransformBUSpawnPos(const Object& ht);
  void SwapEnvironment(const std::vector<ObjectRef>& sceneEnvSprites, const std::string& setPlayerPrefKey);
  void SwapBuildings();
  std::string FindPreviouslySavedCurrentPosition(const Object& findSavedBuildingPosition) const;
  Routine ClearPreviouslySavedCurrentPosition(std::string foundKey);
  void SaveCurrentBuildingPosition(const Object& buildingToSave);
  void show_on_spot(Object& building, Object& spot);

  SaveMap savedBuSpawnPos;
  OwnedItems owned_;
  Ref<ShopItems> shopItems;
};

}  // namespace tf
