// game/games/grow/seeds_left.h — on the seed bag: a row of small seed pictures under it, one for
// each seed of the order still to plant, so a child sees how many taps are left; each tap takes
// one away (the last of the row goes first). Without an order the row is empty.
//
// It makes kMostSeeds pictures (`seedSprite`) as children of its object before its first frame,
// `spacing` apart (world units at the bag's scale) on a row `below` its centre, and shows the
// order's seeds (InstantiatePlant::SeedsFor PlantDecider's seed name) less those the bag has
// planted (ClickSeedBag::CountInstantiate). `shown` is read by tests.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;

class SeedsLeft : public Component {
 public:
  static constexpr int kMostSeeds = 5;

  static void describe(ClassBuilder<SeedsLeft>& c);

  SpriteRef seedSprite;
  float spacing = 0.62f;
  float below = 1.75f;
  int shown = 0;

 protected:
  void start() override;
  /// After the frame's updates, so the row shows the order and the taps of this very frame.
  void late_update() override;

 private:
  int wanted() const;
  std::vector<ObjectRef> seeds_;
};

}  // namespace tf
