// game/games/grow/plant_parts.h — the scripts on the parts of a Grow plant, each pointing at the
// plant's root (PlantPrefScript):
//   PlantPrefCollision, beside the root's collider: tells the root whether its last contact was
//     with water (an object tagged "Watersprinkle") or with anything else;
//   PlantPrefHarvest, on the grown stage: when first shown it plays the grow sound and reports
//     the plant as grown; a tap on it hides it and shows the fruit;
//   PlantPrefAnim, on the fruit: its animation's events play the harvest sound and ask the root to
//     remove the plant.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/pointer_handler.h"
#include "engine/physics/contact_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class PlantPrefScript;

class PlantPrefCollision : public Component, public ContactHandler {
 public:
  static constexpr const char* kWaterTag = "Watersprinkle";
  static void describe(ClassBuilder<PlantPrefCollision>& c);

  void on_collision_enter(Object& other) override { touched(other); }
  void on_trigger_enter(Object& other) override { touched(other); }

  ObjectRef PrefabWrapper;

 private:
  void touched(Object& other);
};

class PlantPrefHarvest : public Component, public PointerHandler {
 public:
  static void describe(ClassBuilder<PlantPrefHarvest>& c);

  void on_pointer_tap(const PointerEvent&) override;

  ObjectRef Fruit;
  ObjectRef PrefabSource;

 protected:
  void start() override;

 private:
  ObjectRef _game;
};

class PlantPrefAnim : public Component {
 public:
  static void describe(ClassBuilder<PlantPrefAnim>& c);

  void PlayHarvestSound();
  void DestroyPrefab();

  ObjectRef PrefabSource;
};

/// The PlantPrefScript on `root`, or nullptr.
PlantPrefScript* plant_root(const ObjectRef& root);

}  // namespace tf
