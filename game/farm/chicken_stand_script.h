// game/farm/chicken_stand_script.h — a chicken on its stand. Pressed while ready and the disco is
// off, it shows its pressed picture, clucks, lays an egg (a copy of `eggPrefab` under the stand at
// (0, `offset`)) and rests `spawnTimer` (2 s) before it can lay again. On release it shows its
// resting picture again, also after a refused press. A press refused (resting, or the disco on) asks
// the stand's SoftAnswer, if it has one, for its answer. The rest counts the time a still window rests
// (rest_clock.h), so a waiting coop asks for no frames.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_handler.h"
#include "engine/render/sprite_ref.h"
#include "game/behaviours/rest_clock.h"

namespace tf {

template <class T>
class ClassBuilder;
class ChickenCoopScript;

class ChickenStandScript : public Component, public PointerHandler {
 public:
  /// Ready to lay, or resting with the loop woken when the rest ends. Told here, not by the
  /// engine: the rest counts through a rest clock, so it may rest while its field still moves.
  bool quiet() const override { return canClick || clock_.awake_by(runtime(), spawnTimer); }
  static void describe(ClassBuilder<ChickenStandScript>& c);

  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;

  TemplateRef eggPrefab;
  float offset = -1;
  bool canClick = true;
  float spawnTimer = 2;
  float resetTimer = 0;
  SpriteRef chicken_stand;
  SpriteRef chicken_stand_klick;
  ObjectRef chickenCoop;
  Ref<ChickenCoopScript> chickenCoopScript;

 protected:
  void start() override;
  void update() override;

 private:
  void show(const SpriteRef& sprite);

  RestClock clock_;
};

}  // namespace tf
