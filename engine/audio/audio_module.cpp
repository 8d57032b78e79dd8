/*
 * Registers the audio component class for scene data and gives the runtime an AudioSystem built on
 * the caller's device, run in the Input step.
 */
#include "engine/audio/audio_module.h"

#include <cassert>
#include <memory>

#include "engine/data/class_builder.h"

namespace tf {

void register_audio_classes() { register_class<AudioSource>("AudioSource"); }

AudioSystem& install_audio(Runtime& rt, AudioDevice& device) {
  assert(!rt.service<AudioSystem>() && "install_audio: this runtime already has an audio system");
  return rt.install(std::make_unique<AudioSystem>(device), {FrameStep::Input});
}

}  // namespace tf
