/*
 * Draws the plant an animal asks for, shows its matching pair of icons and publishes the seed name
 * cut from the bag icon's object name. Name and bag reference are static, so the other Grow
 * scripts read the order and switch the bag's collider without an instance. awake has to run
 * before those calls, since it finds the bag and resets what an earlier visit left behind.
 */
#include "game/games/grow/plant_decider.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/physics/box_collider_2d.h"

namespace tf {

ObjectRef PlantDecider::_seedBag;
std::string PlantDecider::_iconName;
std::string PlantDecider::SeedName;

void PlantDecider::describe(ClassBuilder<PlantDecider>& c) {
  c.field("SeedbagIcons", &PlantDecider::SeedbagIcons)
      .field("OrderPlantIcons", &PlantDecider::OrderPlantIcons)
      .field("ChangeIcon", &PlantDecider::ChangeIcon)
      .field("rnd", &PlantDecider::rnd)
      .field("_maxIcons", &PlantDecider::_maxIcons)
      .min_items("SeedbagIcons", &PlantDecider::SeedbagIcons, 1)
      .check([](const PlantDecider& d) -> std::string {
        // One drawn index is used for both lists, so each seed icon needs a partner at the same
        // position.
        if (d.OrderPlantIcons.size() < d.SeedbagIcons.size())
          return "field OrderPlantIcons: needs at least as many entries as SeedbagIcons (" +
                 std::to_string(d.SeedbagIcons.size()) + "), has " + std::to_string(d.OrderPlantIcons.size());
        for (size_t i = 0; i < d.OrderPlantIcons.size(); ++i)
          if (!d.OrderPlantIcons[i]) return "field OrderPlantIcons: entry " + std::to_string(i) + " is empty";
        return "";
      })
      .op("RandomizeSeedIcon", &PlantDecider::RandomizeSeedIcon)
      .op("HideSeedIcons", &PlantDecider::HideSeedIcons);
}

void PlantDecider::awake() {
  ResetSeedName();
  _iconName.clear();
  HideSeedIcons();
  Object* bag = runtime().find(kSeedBagName);
  // Storing an empty reference when no bag is found drops the one from an earlier scene; the
  // collider calls then do nothing.
  _seedBag = bag ? bag->ref() : ObjectRef{};
  ChangeIcon = false;
}

void PlantDecider::start() { _maxIcons = static_cast<int>(SeedbagIcons.size()); }

void PlantDecider::update() {
  if (!ChangeIcon) _iconName.clear();
}

void PlantDecider::HideSeedIcons() {
  for (const ObjectRef& icon : SeedbagIcons) icon.set_active(false);
  for (const ObjectRef& icon : OrderPlantIcons) icon.set_active(false);
}

// Hides the old pair and resets the name before drawing, so the early return leaves no icon of the
// previous order showing.
void PlantDecider::RandomizeSeedIcon() {
  HideSeedIcons();
  ResetSeedName();
  rnd = runtime().random().range(0, _maxIcons);
  log(std::to_string(rnd));
  // The load checks keep both lists long enough; a count changed by hand reads nothing past them.
  if (rnd < 0 || rnd >= static_cast<int>(SeedbagIcons.size()) || rnd >= static_cast<int>(OrderPlantIcons.size()))
    return;
  ShowSeedIcon(rnd);
  ShowPlantIcon(rnd);
  // Fills _iconName, which the next line reads; swapping the two would use the previous name.
  ExtractIconName(rnd);
  SetSeedName(ConvertIconNameToSeedName(_iconName, kIconPrefixLength));
}

void PlantDecider::ShowSeedIcon(int index) { SeedbagIcons[index].set_active(true); }
void PlantDecider::ShowPlantIcon(int index) { OrderPlantIcons[index].set_active(true); }

void PlantDecider::ExtractIconName(int index) {
  Object* icon = SeedbagIcons[index].get();
  _iconName = icon ? icon->name() : "";
}

// With countFromIndex 4, "abcdefg" gives "efg". The size test also keeps short names away from
// substr, which throws when the start lies past the end.
std::string PlantDecider::ConvertIconNameToSeedName(const std::string& iconName, size_t countFromIndex) {
  return iconName.size() > countFromIndex ? iconName.substr(countFromIndex) : "";
}

void PlantDecider::SetSeedName(std::string name) {
  // SeedName is static and not a described field, so its change is reported to the runtime by
  // hand. The comparison has to come before the assignment, or no difference would be left to
  // find.
  if (Runtime* rt = Runtime::current(); rt && name != SeedName) rt->note_unseen_change();
  SeedName = std::move(name);
}

// Returns a copy, so callers see a new order only when they ask again; each call also logs the
// name.
std::string PlantDecider::GetSeedName() {
  if (Runtime* rt = Runtime::current()) rt->log().info(SeedName);
  return SeedName;
}

void PlantDecider::SetSeedBagCollider(bool enabled) {
  if (Object* bag = _seedBag.get())
    if (auto* collider = bag->get_component<BoxCollider2D>()) collider->set_enabled(enabled);
}

void PlantDecider::EnableSeedBag() { SetSeedBagCollider(true); }
void PlantDecider::DisableSeedBag() { SetSeedBagCollider(false); }

}  // namespace tf
