#include "engine/setup/engine_setup.h"

namespace tf {

void register_engine_classes() {
  register_render_classes();
  register_physics_classes();
  register_anim_classes();
  register_audio_classes();
  register_input_classes();
  register_ui_classes();
}

EngineSystems install_engine(Runtime& rt, Platform& platform, AssetFiles& files, SaveStores& stores) {
  rt.set_service<AssetFiles>(&files);
  rt.set_service<Platform>(&platform);
  // The order within a step is the order installed: in the Input step the pointer is read
  // before the audio clock moves on. Render and physics come before input, whose hit tests and
  // screen size look them up.
  SaveSystem& saves = install_saves(rt, stores);
  RenderSystem& render = install_render(rt, files);
  PhysicsSystem& physics = install_physics(rt);
  InputSystem& input = install_input(rt, platform);
  AudioSystem& audio = install_audio(rt, platform.audio());
  EventSystem& ui = install_ui(rt);
  AnimationSystem& animation = install_anim(rt, files);
  render.screen().set_size(platform.screen_width(), platform.screen_height());
  return {saves, render, physics, input, audio, ui, *rt.service<LayoutPass>(), animation};
}

}  // namespace tf
