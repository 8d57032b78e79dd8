// engine/render/render_module.h — the render model: sprites (pictures with a size, pivot and
// pixels per world unit), sprite renderers, the orthographic camera and its screen↔world
// conversions, the screen size service, and the draw list each frame shows.
// It produces a DrawList (engine/platform/draw_list.h) and draws no pixel itself. It must not know
// any backend (SDL, headless) nor anything of the game.
//
//   register_render_classes();                       // once, before scenes load
//   RenderSystem& render = install_render(rt, files);
//   render.screen().set_size(w, h);                  // from the platform's resize events
//   backend.present(render.last_draw_list());
#pragma once

#include "engine/core/runtime.h"
#include "engine/data/asset_files.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/drawable.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_quad.h"
#include "engine/render/sprite_ref.h"
#include "engine/render/sprite_renderer.h"

namespace tf {

/// Registers the components scene data may name: "SpriteRenderer" and "Camera".
void register_render_classes();

/// Installs the draw list builder at FrameStep::Render, scanning the sprites of `files` (which
/// need not outlive the call). Sets the SpriteLibrary and Screen services and logs every sprite
/// problem found. The runtime owns the returned system.
RenderSystem& install_render(Runtime& rt, const AssetFiles& files);

}  // namespace tf
