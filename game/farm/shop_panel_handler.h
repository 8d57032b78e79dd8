// game/farm/shop_panel_handler.h — the farm shop: one entry (a button made from the entry template)
// per catalogue record, the star balance, and the sale.
//
// On creation it builds the entries of the skies, grounds and buildings under their content
// panels; before its first frame it gives each entry its click listeners. A tap on an entry
// records it and closes the shop (building entries also close the building-add panels); the
// shop's button then shows the shop closed.
//
// The sale, in the late update of the frame of the tap, in this order: the balance label is
// refreshed (it shows the new balance from the next frame); then, only when the entry's price is
// at most the balance and the farm can show the item (MyFarmLogisticsScript::CanApplyItem), the
// stars fall by the price and are saved, the till plays, and the farm is told the item and applies
// it at once, so the stars and the item reach the store in the same frame. A tap on an entry the
// child cannot pay, or whose item the farm cannot show, closes the shop and does nothing else.
//
// An entry is interactable exactly when its price is at most the balance (greyed otherwise): the
// entries of a panel are checked in the late update of the frame in which the panel opens (from
// the shop's button, a tab or a building button), and every list again after each sale.
//
// The shop's button follows the shop: on while the shop's outer panel is shown, however it was
// opened, off while it is hidden.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "game/farm/shop_entity.h"

namespace tf {

template <class T>
class ClassBuilder;
class Text;
class ShopUIHelper;

class ShopPanelHandler : public Component {
 public:
  /// No panel opened or closed since the last late update, no tap to charge, the balance shown
  /// and the shop's button showing the shop as it is: open or closed, the shop then waits.
  bool quiet() const override;
  static void describe(ClassBuilder<ShopPanelHandler>& c);

  // ---- entry listeners, in the order they run on a tap ----
  /// Records the entry just clicked for the late update.
  void ClickedShopItemName();
  /// Hides every building-add panel (building entries only).
  void CloseBuAddPanels();
  /// The shop's button shows the shop closed: its state and picture off.
  void ToggleBuyMenuButton();
  void CloseShopItemPanels();
  void CloseShopWrapper();

  /// Shows the balance on currencyText.
  void DisplayCurrency();
  /// Each entry of one list becomes interactable exactly when its price is at most the balance.
  void DisableToExpensiveBGItems() { refresh(backgroundsHolder); }
  void DisableToExpensiveGRItems() { refresh(foregroundsHolder); }
  void DisableToExpensiveBUItems() { refresh(buildingsHolder); }

  /// The tabs' and the shop button's operations: show one catalogue panel and hide the others.
  void ShowBGPanel();
  void ShowGRPanel();

  // ---- designer-set ----
  std::vector<ShopEntity> Backgrounds, Foregrounds, Buildings;
  ObjectRef BackgroundContentPanel, ForegroundContentPanel, BuildingContentPanel;
  TemplateRef shopEntityPrefab;
  Ref<Text> currencyText;
  AudioClipRef cashRegister;

  // ---- run-time state ----
  std::vector<ObjectRef> backgroundsHolder, foregroundsHolder, buildingsHolder;
  ObjectRef buyMenuButton, shopWrapper;
  std::vector<ObjectRef> bUAddPanels, shopItemPanels;
  ObjectRef clickedShopItemObject;
  std::string clickedShopItemName;
  int32_t itemPrice = 0;

 protected:
  void awake() override;
  void start() override;
  void late_update() override;

 private:
  void InstantiateBackgrounds() { instantiate(Backgrounds, BackgroundContentPanel, backgroundsHolder); }
  void InstantiateForegrounds() { instantiate(Foregrounds, ForegroundContentPanel, foregroundsHolder); }
  void InstantiateBuildings() { instantiate(Buildings, BuildingContentPanel, buildingsHolder); }
  void instantiate(const std::vector<ShopEntity>& list, const ObjectRef& panel, std::vector<ObjectRef>& holder);
  void add_listeners(const std::vector<ObjectRef>& holder, bool building);
  void refresh(const std::vector<ObjectRef>& holder);
  void refresh_opened_panels();
  void charge();
  void follow_shop_with_button();
  void show_only(const ObjectRef& panel);

  Ref<ShopUIHelper> shopUIHelper;
  bool panel_open_[3] = {false, false, false};  // skies, grounds, buildings, as of the last late update
};

}  // namespace tf
