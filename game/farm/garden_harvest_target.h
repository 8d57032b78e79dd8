// game/farm/garden_harvest_target.h — the garden's basket: each collider entering its trigger area
// plays `audioClip` once on the basket's own audio source.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/contact_handler.h"

namespace tf {

template <class T>
class ClassBuilder;
class AudioSource;

class HarvestTargetCollider : public Component, public ContactHandler {
 public:
  static void describe(ClassBuilder<HarvestTargetCollider>& c);

  void InjectSound();
  void on_trigger_enter(Object& other) override;

  Ref<AudioSource> audioSource;
  AudioClipRef audioClip;

 protected:
  void awake() override;
};

}  // namespace tf
