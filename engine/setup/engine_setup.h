// engine/setup/engine_setup.h — the whole engine on one runtime: every module's classes
// registered, and every module's frame systems installed in the frame's order (runtime.h lists
// the steps and which system runs at each). An app or a test that wants the engine as the game
// runs it calls these two and nothing else, so no order of install calls can leave a step out or
// run one system of a step before another.
// It stands on every engine module and on no backend: the platform comes in as its interface.
//
//   register_engine_classes();                              // once, before scenes load
//   EngineSystems engine = install_engine(rt, platform, files, stores);
//   engine.render.set_build_every_frame(false);             // a headless backend
#pragma once

#include "engine/anim/anim_module.h"
#include "engine/audio/audio_module.h"
#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/platform.h"
#include "engine/render/render_module.h"
#include "engine/save/save_stores.h"
#include "engine/save/save_system.h"
#include "engine/ui/ui_module.h"

namespace tf {

/// Registers the component classes of every engine module (render, physics, animation, audio,
/// input, ui). Safe to call again.
void register_engine_classes();

/// The systems install_engine() installed; all are owned by the runtime and live as long as it.
struct EngineSystems {
  SaveSystem& saves;
  RenderSystem& render;
  PhysicsSystem& physics;
  InputSystem& input;
  AudioSystem& audio;
  EventSystem& ui;
  LayoutPass& layout;
  AnimationSystem& animation;
};

/// Installs every module on `rt`: the save stores' commit at the end of the frame, the draw list
/// (sprites read from `files`), physics, input and the audio clock (both from `platform`), the
/// ui's events and layout pass, the animators; and sets the AssetFiles, Platform, SaveStores and
/// every module's services. Sets the screen to the platform's size. `platform`, `files` and
/// `stores` must outlive the runtime. Once per runtime.
EngineSystems install_engine(Runtime& rt, Platform& platform, AssetFiles& files, SaveStores& stores);

}  // namespace tf
