/*
 * Breaks the egg on its first contact with the ground tag and removes it through a delayed call.
 * The contact handler does not depend on start() having run: where a cached handle is empty it
 * looks the component up on the object. The `broken` flag is set once and never cleared here.
 */
#include "game/farm/chicken_egg_script.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"

namespace tf {

void EggPrefabScript::describe(ClassBuilder<EggPrefabScript>& c) {
  c.field("breakEggL", &EggPrefabScript::breakEggL).field("randomEgg", &EggPrefabScript::randomEgg)
      .field("crackSound", &EggPrefabScript::crackSound);
  // An empty entry is refused at load because any entry may be drawn as the broken picture.
  c.check([](const EggPrefabScript& s) -> std::string {
    if (s.breakEggL.empty()) return "field breakEggL: needs at least 1 entries, has 0";
    for (size_t i = 0; i < s.breakEggL.size(); ++i)
      if (!s.breakEggL[i]) return "field breakEggL: entry " + std::to_string(i) + " is empty";
    return "";
  });
  c.op("DestroyEgg", &EggPrefabScript::DestroyEgg);
}

void EggPrefabScript::start() {
  if (auto* r = object().get_component<SpriteRenderer>()) spriteRenderer = r->ref<SpriteRenderer>();
  if (auto* b = object().get_component<Rigidbody2D>()) rigidBody = b->ref<Rigidbody2D>();
}

void EggPrefabScript::on_collision_enter(Object& other) {
  // The egg stays in the scene for a second after breaking; the flag keeps further contacts in
  // that time from playing the sound again or scheduling a second removal.
  if (broken || other.tag() != kGroundTag) return;
  log("collision");
  if (!breakEggL.empty()) {
    randomEgg = runtime().random().range(0, static_cast<int>(breakEggL.size()));
    // Before the first frame the egg has not looked up its parts yet.
    SpriteRenderer* r = spriteRenderer.get() ? spriteRenderer.get() : object().get_component<SpriteRenderer>();
    if (r) r->set_sprite(breakEggL[static_cast<size_t>(randomEgg)].get());
  }
  // Same fallback as for the renderer above, for a contact that comes before start().
  Rigidbody2D* b = rigidBody.get() ? rigidBody.get() : object().get_component<Rigidbody2D>();
  if (b) b->gravity_scale = 0;
  broken = true;
  if (auto* s = object().get_component<AudioSource>()) s->play_one_shot(crackSound);
  // Leaves time for the broken picture to be seen and the sound on the egg's own source to be
  // heard; the name matches the op in describe().
  runtime().timers().call_later(*this, "DestroyEgg", 1);
}

void EggPrefabScript::DestroyEgg() { object().destroy(); }

}  // namespace tf
