/*
 * Shows how many seeds are still to plant as a row of child sprites. start() builds the whole pool
 * hidden, and late_update() asks wanted() for the count and touches the row only when it differs
 * from `shown`.
 */
#include "game/games/grow/seeds_left.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/render/sprite_renderer.h"
#include "game/games/grow/click_seed_bag.h"
#include "game/games/grow/instantiate_plant.h"
#include "game/games/grow/plant_decider.h"

namespace tf {

void SeedsLeft::describe(ClassBuilder<SeedsLeft>& c) {
  c.field("seedSprite", &SeedsLeft::seedSprite)
      .field("spacing", &SeedsLeft::spacing)
      .field("below", &SeedsLeft::below)
      .field("shown", &SeedsLeft::shown);
  c.required("seedSprite", &SeedsLeft::seedSprite);
}

void SeedsLeft::start() {
  int order = 0;
  if (const auto* bag = object().get_component<SpriteRenderer>()) order = bag->sorting_order() + 1;
  for (int i = 0; i < kMostSeeds; ++i) {
    Object* seed = runtime().spawn("SeedLeft", &object());
    auto* picture = seed->add_component<SpriteRenderer>();
    picture->set_sprite(seedSprite.get());
    picture->set_sorting_order(order);
    seed->set_active(false);
    seeds_.push_back(seed->ref());
  }
  shown = -1;  // lays the row out in the first update
}

int SeedsLeft::wanted() const {
  if (PlantDecider::SeedName.empty()) return 0;
  const auto* bag = object().get_component<ClickSeedBag>();
  const int planted = bag ? bag->CountInstantiate : 0;
  // Planting more than the order asks for gives 0. An order above the pool's size stays full at
  // first: with 7 seeds, the row shows 5 until the third is planted, then 4.
  return std::clamp(InstantiatePlant::SeedsFor(PlantDecider::SeedName) - planted, 0, kMostSeeds);
}

void SeedsLeft::late_update() {
  const int now = wanted();
  if (now == shown) return;
  // The row of the order's size stays where it is while its seeds go, the last first.
  const int order = PlantDecider::SeedName.empty() ? 0 : std::clamp(InstantiatePlant::SeedsFor(PlantDecider::SeedName), 0, kMostSeeds);
  for (int i = 0; i < kMostSeeds; ++i) {
    Object* seed = seeds_[i].get();
    if (!seed) continue;
    // Centres the row on the bag by the order's size, not by the seeds left: three seeds at
    // spacing 0.62 sit at -0.62, 0 and 0.62.
    seed->set_local_position({(static_cast<float>(i) - 0.5f * static_cast<float>(order - 1)) * spacing, -below, 0});
    seed->set_active(i < now);
  }
  shown = now;
}

}  // namespace tf
