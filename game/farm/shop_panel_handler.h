// game/farm/shop_panel_handler.h — the farm shop: one entry (a button made from the entry template)
// per catalogue record, the star balance, and the sale.
//
// On creation it builds the entries of the skies, grounds and buildings under their content
// panels; before its first frame it gives each entry its click listeners. A tap on an entry
// records it and closes the shop (building entries also close the building-add panels); the
// shop's button then shows the shop closed.
//
// What each entry is to the child follows the farm and the balance in every late update
// (ShopEntityPScript::EntryState): the item the farm shows now (the sky or ground on screen, the
// building on the selected spot) is Shown; one the child owns (MyFarmLogisticsScript::StateOf) is
// Owned; any other is ForSale when its price is at most the balance, TooDear otherwise.
//
// The sale, in the late update of the frame of the tap, in this order: the balance label is
// refreshed (it shows the new balance from the next frame); then, for an entry the farm can show
// (MyFarmLogisticsScript::CanApplyItem):
// - Owned: free and at once; the farm applies it and chooseSound plays;
// - ForSale, while its price is at most the balance: the stars fall by the price and are saved,
//   the till plays, and the farm applies the item and owns it.
// Either way the farm applies it in the same frame, so the stars, the item and the owned set
// reach the store in one write. A tap on any other entry, or one whose item the farm cannot
// show, closes the shop and does nothing else.
//
// A press on an entry that cannot be tapped is answered: a TooDear one with NotYet (a soft "not
// yet" and a wiggle of the star counter: the stars are what is missing), a Shown one with a small
// wiggle of the entry itself; the shop stays open.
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
#include "game/behaviours/wiggle.h"
#include "game/farm/shop_entity.h"
#include "game/farm/shop_entity_p_script.h"

namespace tf {

template <class T>
class ClassBuilder;
class Text;
class ShopUIHelper;

class ShopPanelHandler : public Component {
 public:
  /// No panel opened or closed since the last late update, no tap to charge, the balance shown
  /// and the shop's button showing the shop as it is: open or closed, the shop then waits. Told
  /// here, not by the engine: it compares what it shows with the entries' states, the farm's
  /// owned things and the pictures shown, none of which is a field the engine watches.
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
  /// Each entry of one list takes the state the farm and the balance give it (see above); an
  /// entry is interactable exactly when it is ForSale or Owned.
  void DisableToExpensiveBGItems() { refresh(backgroundsHolder); }
  void DisableToExpensiveGRItems() { refresh(foregroundsHolder); }
  void DisableToExpensiveBUItems() { refresh(buildingsHolder); }

  /// The tabs' and the shop button's operations: show one catalogue panel and hide the others.
  void ShowBGPanel();
  void ShowGRPanel();

  /// The answer to a press on an entry the child cannot pay yet: the star counter wiggles and
  /// notYetSound plays softly, once at a time.
  void NotYet();

  // ---- designer-set ----
  std::vector<ShopEntity> Backgrounds, Foregrounds, Buildings;
  ObjectRef BackgroundContentPanel, ForegroundContentPanel, BuildingContentPanel;
  TemplateRef shopEntityPrefab;
  Ref<Text> currencyText;
  AudioClipRef cashRegister;
  /// Played when the child chooses something owned (free); none: silent.
  AudioClipRef chooseSound;
  /// The star counter that wiggles for NotYet; empty: the currency label's object.
  ObjectRef starCounter;
  AudioClipRef notYetSound;
  float notYetVolume = 0.35f;
  /// NotYet answers given (read by tests).
  int notYetCount = 0;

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
  void on_disable() override { wiggler_.restore_all(); }

 private:
  void InstantiateBackgrounds() { instantiate(Backgrounds, BackgroundContentPanel, backgroundsHolder); }
  void InstantiateForegrounds() { instantiate(Foregrounds, ForegroundContentPanel, foregroundsHolder); }
  void InstantiateBuildings() { instantiate(Buildings, BuildingContentPanel, buildingsHolder); }
  void instantiate(const std::vector<ShopEntity>& list, const ObjectRef& panel, std::vector<ObjectRef>& holder);
  void add_listeners(const std::vector<ObjectRef>& holder, bool building);
  void refresh(const std::vector<ObjectRef>& holder);
  /// What an entry is to the child now.
  ShopEntityPScript::EntryState state_for(const Object& entry, const ShopEntityPScript& script) const;
  /// A press on an entry that cannot be tapped.
  void refused(const ObjectRef& entry);
  void charge();
  void follow_shop_with_button();
  void show_only(const ObjectRef& panel);

  Ref<ShopUIHelper> shopUIHelper;
  Wiggler wiggler_;
};

}  // namespace tf
