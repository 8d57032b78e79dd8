/*
 * Plays one clip through the AudioSource found on its own object at creation, either when
 * something enters the trigger or when the InjectSound operation is called; without an AudioSource
 * the handle stays empty and the sound is skipped.
 */
#include "game/farm/garden_harvest_target.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/data/class_builder.h"

namespace tf {

void HarvestTargetCollider::describe(ClassBuilder<HarvestTargetCollider>& c) {
  c.field("audioClip", &HarvestTargetCollider::audioClip);
  c.op("InjectSound", &HarvestTargetCollider::InjectSound);
}

void HarvestTargetCollider::awake() {
  if (auto* s = object().get_component<AudioSource>()) audioSource = s->ref<AudioSource>();
}

void HarvestTargetCollider::on_trigger_enter(Object&) {
  log("HELLO!! HARVEST OBJECT COLLIDED WITH BOX");
  InjectSound();
}

void HarvestTargetCollider::InjectSound() {
  if (AudioSource* s = audioSource.get()) s->play_one_shot(audioClip);
}

}  // namespace tf
