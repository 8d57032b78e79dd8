/*
 * Puts a render system into a runtime and publishes two of its members as services.
 */
#include "engine/render/render_module.h"

#include "engine/data/class_builder.h"

namespace tf {

void register_render_classes() {
  register_class<SpriteRenderer>("SpriteRenderer");
  register_class<Camera>("Camera");
}

RenderSystem& install_render(Runtime& rt, const AssetFiles& files) {
  RenderSystem& sys = rt.install(std::make_unique<RenderSystem>(rt, files), {FrameStep::Render});
  rt.set_service<SpriteLibrary>(&sys.sprites());
  rt.set_service<Screen>(&sys.screen());
  // The library's constructor is given no log, so what it found is written here, afterwards.
  for (const auto& [level, line] : sys.sprites().notes()) rt.log().write(level, line);
  for (const std::string& line : sys.sprites().problems()) rt.log().error("sprites: " + line);
  return sys;
}

}  // namespace tf
