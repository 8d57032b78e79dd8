// game/farm/chicken_egg_script.h — a laid egg: it falls under its body's gravity and breaks on
// the first body tagged "Transparent_Collider": a broken picture drawn from `breakEggL`, the fall
// stopped, `crackSound` on its own audio source; it is gone a second later. It breaks once. Any
// other body leaves it whole. At least one broken picture is checked at load.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/contact_handler.h"
#include "engine/render/sprite_ref.h"

namespace tf {

template <class T>
class ClassBuilder;
class SpriteRenderer;
class Rigidbody2D;

class EggPrefabScript : public Component, public ContactHandler {
 public:
  static constexpr const char* kGroundTag = "Transparent_Collider";
  static void describe(ClassBuilder<EggPrefabScript>& c);

  void on_collision_enter(Object& other) override;
  void DestroyEgg();

  Ref<SpriteRenderer> spriteRenderer;
  Ref<Rigidbody2D> rigidBody;
  std::vector<SpriteRef> breakEggL;
  /// Played on the egg's own audio source when it breaks.
  AudioClipRef crackSound;
  int randomEgg = 0;
  bool broken = false;

 protected:
  void start() override;
};

}  // namespace tf
