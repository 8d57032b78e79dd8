/*
 * Describes the seed bags to the loader, switches their touch on and off, and derives seed names.
 * ToggleBagsCollider goes through the three designer-set arrays while GetSeedNames goes by tag, so
 * a tagged object outside the arrays gives a name but is not switched.
 */
#include "game/farm/garden_seed_bag.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/physics/box_collider_2d.h"

namespace tf {

void SeedBag::describe(ClassBuilder<SeedBag>& c) {
  c.field("SeedBag1", &SeedBag::SeedBag1).field("SeedBag2", &SeedBag::SeedBag2).field("SeedBag3", &SeedBag::SeedBag3);
  c.min_items("SeedBag1", &SeedBag::SeedBag1, 2)
      .min_items("SeedBag2", &SeedBag::SeedBag2, 2)
      .min_items("SeedBag3", &SeedBag::SeedBag3, 2);
  c.check([](const SeedBag& s) -> std::string {
    const std::vector<ObjectRef>* bags[] = {&s.SeedBag1, &s.SeedBag2, &s.SeedBag3};
    for (int k = 0; k < 3; ++k) {
      // An empty array or reference is passed over here; the item count is min_items' concern.
      const Object* bag = bags[k]->empty() ? nullptr : (*bags[k])[0].get();
      if (!bag) continue;
      const std::string field = "field SeedBag" + std::to_string(k + 1) + ": ";
      if (bag->name().size() <= 3) return field + "the bag's name \"" + bag->name() + "\" leaves no seed name";
      if (!bag->get_component<BoxCollider2D>()) return field + bag->name() + " has no BoxCollider2D to be touched";
    }
    return "";
  });
}

void SeedBag::ToggleBagsCollider(bool toggleDisable) {
  for (const auto* bag : {&SeedBag1, &SeedBag2, &SeedBag3}) {
    Object* o = bag->empty() ? nullptr : (*bag)[0].get();
    if (!o) continue;
    // The flag is inverted: true switches the collider off.
    if (auto* collider = o->get_component<BoxCollider2D>()) collider->set_enabled(!toggleDisable);
  }
}

std::vector<std::string> SeedBag::GetSeedNames() const {
  std::vector<std::string> names;
  for (const Object* o : runtime().find_all_with_tag(kTag)) {
    const std::string& n = o->name();
    // "carrot_bag" has 10 characters, so 7 stay. Without the length test a shorter name would wrap
    // the unsigned subtraction and come back whole.
    names.push_back(n.size() > 3 ? n.substr(0, n.size() - 3) : "");
  }
  return names;
}

}  // namespace tf
