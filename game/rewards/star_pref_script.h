// game/rewards/star_pref_script.h — a reward star: it glides towards the star counter (the object
// tagged "CurrencyPanel"), and once its entries into the counter's area reach `health` it adds one
// star to the profile and disappears. Its trigger entry needs a collider on the star and on the
// counter (one of them a trigger) and a kinematic body on the star (see the template).
// A scene without a counter cashes the star in at once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/physics/contact_handler.h"

namespace tf {

template <class T>
class ClassBuilder;

class StarPrefScript : public Component, public ContactHandler {
 public:
  static constexpr const char* kCounterTag = "CurrencyPanel";
  /// Fraction of the remaining way covered per second of frame time, applied once per frame.
  static constexpr float kGlide = 0.6f;

  static void describe(ClassBuilder<StarPrefScript>& c);

  /// Adds the star to the profile and removes it; a star is cashed in at most once.
  void CashIn();
  /// True once the star has been added to the profile.
  bool cashed_in() const { return cashed_; }

  void on_trigger_enter(Object& other) override;

  Vec2 endPos;
  int health = 1;

 protected:
  void start() override;
  void update() override;

 private:
  /// Next frame: one glide step towards the counter.
  Routine WaitSpawn();
  /// Cashes the star in once its entries are used up.
  void RewardPlayer();
  bool cashed_ = false;
};

}  // namespace tf
