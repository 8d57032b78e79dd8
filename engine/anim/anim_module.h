// engine/anim/anim_module.h — the animation module: animation controllers (parameters, states,
// transitions, clips with curves and events) read from `animations/<name>.json` in the asset tree,
// and the Animator component that plays one on its object in the frame's Animation step.
// Curves write local position, rotation and scale, a child's active flag and any registered
// component field (through the class registry's FieldInfo); events call operations by name.
// It must not know rendering, UI, audio or game scripts: "SpriteRenderer.color" or "Image.fillAmount"
// are only names that the class registry resolves. Links engine_core and engine_data only.
// Format and semantics: docs/animation.md; the Animator's contract: animator.h.
#pragma once

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/anim/controller_library.h"

namespace tf {

class AssetFiles;
class Runtime;

/// Registers the scene-data classes of this module: "Animator".
void register_anim_classes();

/// Installs the Animation step into `rt` and makes the ControllerLibrary (controllers read from
/// `files`) a service of it, which scene loads use to resolve "controller" fields. Install it before
/// loading scenes that contain Animators. `files` must outlive the runtime. Returns the system,
/// owned by the runtime.
AnimationSystem& install_anim(Runtime& rt, const AssetFiles& files);

}  // namespace tf
