// engine/audio/audio_module.h — the audio module: sound clips named by scene data, the
// "AudioSource" component that plays them, the AudioSystem that owns the master volume, pause and
// the device clock, and the TimedAudioDevice that keeps time without mixing (headless and tests).
// It talks to sound hardware only through the platform's AudioDevice interface: it must not know
// SDL or any other sound library, nor anything of the game (its scripts hold AudioSource handles).
//
// Start-up:
//   register_audio_classes();                       // before any scene data loads
//   rt.set_service<AssetFiles>(&files);             // clip fields resolve against the asset tree
//   AudioSystem& audio = install_audio(rt, platform.audio());
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/timed_audio_device.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace tf {

/// Registers the component classes scene data may name: "AudioSource".
void register_audio_classes();

/// Installs the AudioSystem on `rt` for `device` (which must outlive `rt`) in the Input step, and
/// returns it; it is also the service `rt.service<AudioSystem>()`. Once per runtime. The returned
/// reference lives as long as `rt`.
AudioSystem& install_audio(Runtime& rt, AudioDevice& device);

}  // namespace tf
