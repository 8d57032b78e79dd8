/*
 * Builds the shop's entries from the three catalogue lists, wires their buttons, and settles a tap
 * at the end of the frame. The click listeners note the tapped entry in clickedShopItemObject and
 * hide panels; late_update() then charges for it and brings entries and button up to date. The
 * sale, the refresh, the answer to a refused press and quiet() all judge an entry through
 * state_for(), so they cannot disagree on its rules. awake() has to run before start(), which
 * wires the entries that awake() made. Entries are held as handles and resolved at use, so one
 * that no longer resolves is skipped.
 */
#include "game/farm/shop_panel_handler.h"

#include "engine/core/object.h"
#include "engine/data/class_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/farm/my_farm_logistics_script.h"
#include "game/farm/shop_entity_p_script.h"
#include "game/farm/shop_ui_helper.h"
#include "game/shell/player.h"
#include "game/shell/sound_manager.h"
#include "game/shell/toggle_button.h"

namespace tf {
namespace {

// Climbs the parent chain from o, with o itself as the first candidate. A null on either side
// gives false.
bool is_ancestor_or_self(const Object* maybe_ancestor, const Object* o) {
  for (; o; o = o->parent())
    if (o == maybe_ancestor) return true;
  return false;
}

// Null stands for both an unresolved handle and an object without a ToggleButton, so callers need
// a single test.
ToggleButton* toggle_of(const ObjectRef& ref) {
  Object* o = ref.get();
  return o ? o->get_component<ToggleButton>() : nullptr;
}

}  // namespace

void ShopPanelHandler::describe(ClassBuilder<ShopPanelHandler>& c) {
  c.field("Backgrounds", &ShopPanelHandler::Backgrounds)
      .field("Foregrounds", &ShopPanelHandler::Foregrounds)
      .field("Buildings", &ShopPanelHandler::Buildings)
      .field("BackgroundContentPanel", &ShopPanelHandler::BackgroundContentPanel)
      .field("ForegroundContentPanel", &ShopPanelHandler::ForegroundContentPanel)
      .field("BuildingContentPanel", &ShopPanelHandler::BuildingContentPanel)
      .field("shopEntityPrefab", &ShopPanelHandler::shopEntityPrefab)
      .field("currencyText", &ShopPanelHandler::currencyText)
      .field("cashRegister", &ShopPanelHandler::cashRegister)
      .field("chooseSound", &ShopPanelHandler::chooseSound)
      .field("starCounter", &ShopPanelHandler::starCounter)
      .field("notYetSound", &ShopPanelHandler::notYetSound)
      .field("notYetVolume", &ShopPanelHandler::notYetVolume)
      .field("notYetCount", &ShopPanelHandler::notYetCount)
      .field("clickedShopItemName", &ShopPanelHandler::clickedShopItemName)
      .field("itemPrice", &ShopPanelHandler::itemPrice);
  c.required("BackgroundContentPanel", &ShopPanelHandler::BackgroundContentPanel)
      .required("ForegroundContentPanel", &ShopPanelHandler::ForegroundContentPanel)
      .required("BuildingContentPanel", &ShopPanelHandler::BuildingContentPanel)
      .check([](const ShopPanelHandler& h) -> std::string {
        return h.shopEntityPrefab.empty() ? "field shopEntityPrefab: is required" : "";
      });
  c.op("ClickedShopItemName", &ShopPanelHandler::ClickedShopItemName)
      .op("CloseBuAddPanels", &ShopPanelHandler::CloseBuAddPanels)
      .op("ToggleBuyMenuButton", &ShopPanelHandler::ToggleBuyMenuButton)
      .op("CloseShopItemPanels", &ShopPanelHandler::CloseShopItemPanels)
      .op("CloseShopWrapper", &ShopPanelHandler::CloseShopWrapper)
      .op("DisplayCurrency", &ShopPanelHandler::DisplayCurrency)
      .op("DisableToExpensiveBGItems", &ShopPanelHandler::DisableToExpensiveBGItems)
      .op("DisableToExpensiveGRItems", &ShopPanelHandler::DisableToExpensiveGRItems)
      .op("DisableToExpensiveBUItems", &ShopPanelHandler::DisableToExpensiveBUItems)
      .op("ShowBGPanel", &ShopPanelHandler::ShowBGPanel)
      .op("ShowGRPanel", &ShopPanelHandler::ShowGRPanel)
      .op("NotYet", &ShopPanelHandler::NotYet);
}

// ---- building the entries ----

void ShopPanelHandler::awake() {
  InstantiateBackgrounds();
  InstantiateForegrounds();
  InstantiateBuildings();
  // The helper is looked up on this same object and kept as a handle for start(), which copies its
  // panels.
  auto* helper = object().get_component<ShopUIHelper>();
  shopUIHelper = helper ? helper->ref<ShopUIHelper>() : Ref<ShopUIHelper>{};
}

// Makes the entries in list order. A panel that does not resolve leaves the holder as it was, with
// nothing built.
void ShopPanelHandler::instantiate(const std::vector<ShopEntity>& list, const ObjectRef& panel,
                                   std::vector<ObjectRef>& holder) {
  Object* parent = panel.get();
  if (!parent) return;
  for (const ShopEntity& record : list) {
    Object* entry = runtime().instantiate(shopEntityPrefab, parent);
    // A record whose entry could not be made leaves no gap in the holder, so indexes in the two
    // lists may differ: if the second of three fails, holder[1] is the third record's entry.
    if (!entry) continue;
    holder.push_back(entry->ref());
    if (auto* script = entry->get_component<ShopEntityPScript>()) script->SetupEntity(record);
  }
}

void ShopPanelHandler::start() {
  // Without a helper the panel lists stay empty and the loops over them do nothing; quiet() and
  // follow_shop_with_button() then skip the button as well.
  if (ShopUIHelper* helper = shopUIHelper.get()) {
    buyMenuButton = helper->GetBuyMenuButton();
    bUAddPanels = helper->GetBuildingAddPanels();
    shopItemPanels = helper->GetShopItemPanels();
    shopWrapper = helper->GetShopWrapper();
  }
  add_listeners(backgroundsHolder, false);
  add_listeners(foregroundsHolder, false);
  add_listeners(buildingsHolder, true);
}

// The listeners capture a handle to this component instead of a raw pointer, so a click that comes
// after the component is gone finds null and does nothing.
void ShopPanelHandler::add_listeners(const std::vector<ObjectRef>& holder, bool building) {
  Ref<ShopPanelHandler> self = ref<ShopPanelHandler>();
  // Turns a member function into a listener that resolves the handle at the time of the click.
  auto bind = [self](void (ShopPanelHandler::*op)()) {
    return [self, op] {
      if (auto* me = self.get()) (me->*op)();
    };
  };
  for (const ObjectRef& ref : holder) {
    Object* entry = ref.get();
    Button* button = entry ? entry->get_component<Button>() : nullptr;
    if (!button) continue;
    // This listener carries the entry's own handle, because refused() must know which entry was
    // pressed; the tap listeners below learn it from the event system.
    button->add_refused_listener([self, ref] {
      if (auto* me = self.get()) me->refused(ref);
    });
    // None of these listeners takes stars or applies an item. They record the tap and close the
    // shop; the sale waits for charge() in the late update.
    button->add_listener(bind(&ShopPanelHandler::ClickedShopItemName));
    if (building) button->add_listener(bind(&ShopPanelHandler::CloseBuAddPanels));
    button->add_listener(bind(&ShopPanelHandler::ToggleBuyMenuButton));
    button->add_listener(bind(&ShopPanelHandler::CloseShopItemPanels));
    button->add_listener(bind(&ShopPanelHandler::CloseShopWrapper));
  }
}

// ---- a tap on an entry ----

void ShopPanelHandler::ClickedShopItemName() {
  // The listener gets no argument, so the entry comes from the event system. With no service or no
  // clicked object the record is emptied and charge() has nothing to do; a second tap before the
  // late update replaces the first.
  const auto* events = runtime().service<EventSystem>();
  Object* clicked = events ? events->just_clicked() : nullptr;
  clickedShopItemObject = clicked ? clicked->ref() : ObjectRef{};
}

void ShopPanelHandler::CloseBuAddPanels() {
  for (const ObjectRef& panel : bUAddPanels) panel.set_active(false);
}

void ShopPanelHandler::ToggleBuyMenuButton() {
  // The shop closes with every tap on an entry, whichever way it was opened: flipping the state
  // would leave it on after a shop opened from a building button.
  if (ToggleButton* toggle = toggle_of(buyMenuButton)) {
    toggle->SetManualToggle(false);
    toggle->SetManualSprite(false);
  }
}

void ShopPanelHandler::CloseShopItemPanels() {
  for (const ObjectRef& panel : shopItemPanels) panel.set_active(false);
}

void ShopPanelHandler::CloseShopWrapper() { shopWrapper.set_active(false); }

// ---- panels and prices ----

void ShopPanelHandler::show_only(const ObjectRef& content) {
  const Object* inner = content.get();
  // A panel stays on if it is the content object or one of its ancestors, so the list may name
  // outer panels while the content lies deeper. If the content handle does not resolve, all the
  // listed panels are hidden.
  for (const ObjectRef& panel : shopItemPanels) panel.set_active(is_ancestor_or_self(panel.get(), inner));
}

void ShopPanelHandler::ShowBGPanel() { show_only(BackgroundContentPanel); }

void ShopPanelHandler::ShowGRPanel() { show_only(ForegroundContentPanel); }

// Ownership is asked first, by the entry object's name, so price plays no part for an item shown
// or owned. Without a farm the item counts as not owned; without a player the balance is 0.
ShopEntityPScript::EntryState ShopPanelHandler::state_for(const Object& entry, const ShopEntityPScript& script) const {
  using State = ShopEntityPScript::EntryState;
  const MyFarmLogisticsScript* farm = MyFarmLogisticsScript::Instance();
  switch (farm ? farm->StateOf(entry.name()) : MyFarmLogisticsScript::ItemState::NotOwned) {
    case MyFarmLogisticsScript::ItemState::Shown: return State::Shown;
    case MyFarmLogisticsScript::ItemState::Owned: return State::Owned;
    case MyFarmLogisticsScript::ItemState::NotOwned: break;
  }
  const Player* player = Player::Instance();
  const int32_t balance = player ? player->StarAmount() : 0;
  // With a balance of 5, a price of 5 is ForSale and 6 is TooDear. A price of 0 is ForSale even at
  // balance 0, while a negative price is TooDear at any balance.
  return script.Price >= 0 && script.Price <= balance ? State::ForSale : State::TooDear;
}

void ShopPanelHandler::refresh(const std::vector<ObjectRef>& holder) {
  for (const ObjectRef& ref : holder)
    if (Object* entry = ref.get())
      if (auto* script = entry->get_component<ShopEntityPScript>()) script->SetState(state_for(*entry, *script));
}

void ShopPanelHandler::refused(const ObjectRef& ref) {
  Object* entry = ref.get();
  auto* script = entry ? entry->get_component<ShopEntityPScript>() : nullptr;
  if (!script) return;
  // The state is worked out anew and not read from the script, so the answer fits the farm and
  // balance at the moment of the press. ForSale and Owned get no answer.
  switch (state_for(*entry, *script)) {
    case ShopEntityPScript::EntryState::TooDear: NotYet(); break;
    case ShopEntityPScript::EntryState::Shown: wiggler_.start(*this, ref, {0.45f, 5, 0.04f, 1.5f}); break;
    default: break;
  }
}

void ShopPanelHandler::NotYet() {
  ObjectRef counter = starCounter;
  if (!counter)
    if (Text* label = currencyText.get()) counter = label->object().ref();
  // Returning here skips the count and the sound too, so notYetCount counts answers and not
  // presses: three quick presses with the last two declined add 1.
  if (!wiggler_.start(*this, counter, {0.5f, 8, 0.08f, 2})) return;  // one answer at a time
  ++notYetCount;
  if (SoundManager* sound = SoundManager::Instance(); sound && notYetSound)
    sound->PlaySoftSoundEffect(notYetSound, notYetVolume);
}

void ShopPanelHandler::DisplayCurrency() {
  Text* label = currencyText.get();
  const Player* player = Player::Instance();
  if (label && player) player->DisplayPlayerStars(*label);
}

// ---- the frame's end: balance, sale, button ----

bool ShopPanelHandler::quiet() const {
  // A recorded tap still waits for charge(), so the late update has to run.
  if (clickedShopItemObject.get()) return false;
  // Compares the state each entry shows with the one it should have now. If the balance drops from
  // 10 to 4, an entry priced 6 still shows ForSale while state_for() says TooDear, and the handler
  // is not quiet.
  for (const auto* holder : {&backgroundsHolder, &foregroundsHolder, &buildingsHolder})
    for (const ObjectRef& ref : *holder)
      if (const Object* entry = ref.get())
        if (const auto* script = entry->get_component<ShopEntityPScript>();
            script && script->State() != state_for(*entry, *script))
          return false;
  const Text* label = currencyText.get();
  // This relies on DisplayPlayerStars writing the plain decimal number, such as "12" for 12 stars;
  // with any other format the handler would not come to rest.
  if (const Player* player = Player::Instance(); label && player && label->text() != std::to_string(player->StarAmount()))
    return false;
  // The same two conditions let follow_shop_with_button() act. Without them a mismatch could not
  // be mended there, so it must not keep the handler awake.
  if (const ToggleButton* toggle = toggle_of(buyMenuButton); toggle && shopWrapper.get()) {
    const bool open = shopWrapper.active();
    if (toggle->IsToggled != open) return false;
    // State and picture are set by separate calls and can differ, so the picture is compared as
    // well.
    if (const Image* image = toggle->object().get_component<Image>();
        image && image->sprite() != (open ? toggle->sprToggleOn : toggle->sprToggleOff).get())
      return false;
  }
  return true;
}

// charge() runs before the three refreshes so that a sale reaches the entries in the same frame:
// with 10 stars, buying at 7 leaves 3, and an entry priced 5 turns TooDear at once. The label,
// written before the sale, then differs from the balance, which makes quiet() false until the next
// late update.
void ShopPanelHandler::late_update() {
  DisplayCurrency();
  charge();
  DisableToExpensiveBGItems();
  DisableToExpensiveGRItems();
  DisableToExpensiveBUItems();
  follow_shop_with_button();
  wiggler_.lay();
}

void ShopPanelHandler::charge() {
  Object* entry = clickedShopItemObject.get();
  // Cleared before the early returns below, so one tap is settled at most once, whatever its
  // outcome.
  clickedShopItemObject = {};
  if (!entry) return;
  auto* script = entry->get_component<ShopEntityPScript>();
  if (!script) return;
  // Name and price are noted before the checks, so they describe the last tapped entry even when
  // nothing is sold.
  clickedShopItemName = entry->name();
  itemPrice = script->Price;
  Player* player = Player::Instance();
  MyFarmLogisticsScript* farm = MyFarmLogisticsScript::Instance();
  if (!player || !farm) return;
  const ShopEntityPScript::EntryState state = state_for(*entry, *script);
  if (state == ShopEntityPScript::EntryState::Shown) {
    log("Shop: " + clickedShopItemName + " is what the farm shows; nothing to do");
    return;
  }
  if (state == ShopEntityPScript::EntryState::TooDear) {
    log("Shop: " + clickedShopItemName + " costs " + std::to_string(itemPrice) + ", the balance is " +
        std::to_string(player->StarAmount()) + "; nothing sold");
    return;
  }
  // Asked before any stars are taken, because nothing further down gives them back.
  if (!farm->CanApplyItem(clickedShopItemName)) {
    log("Shop: the farm cannot show " + clickedShopItemName + "; nothing sold");
    return;
  }
  SoundManager* sound = SoundManager::Instance();
  if (state == ShopEntityPScript::EntryState::ForSale) {
    // ForSale means the price lies between 0 and the balance, so the subtraction cannot go below
    // zero: 10 stars at price 10 leave 0.
    player->MinusStar(itemPrice);
    player->SaveScore();
    if (sound) sound->PlayExternalSoundEffect(cashRegister);
  } else if (sound && chooseSound) {
    // Only Owned gets this far without being ForSale, as Shown and TooDear have returned above; no
    // stars are taken.
    sound->PlayExternalSoundEffect(chooseSound);
  }
  // ChangeToNewBoughtItem() takes no argument, so the farm has to be given the name first.
  farm->GetClickedObjectName(clickedShopItemName);
  farm->ChangeToNewBoughtItem();
  if (ToggleButton* toggle = toggle_of(buyMenuButton)) toggle->SetManualSprite(false);
}

void ShopPanelHandler::follow_shop_with_button() {
  ToggleButton* toggle = toggle_of(buyMenuButton);
  // If the outer panel does not resolve, it cannot tell whether the shop is open, and the button
  // is left as it is.
  if (!toggle || !shopWrapper.get()) return;
  bool open = shopWrapper.active();
  toggle->SetManualToggle(open);
  toggle->SetManualSprite(open);
}

}  // namespace tf
