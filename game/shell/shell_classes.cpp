/*
 * Registers the shell's component classes, each under a string that equals its C++ name. A new
 * shell component needs both its header above and a line in the function below; the header must
 * give the full class, since the template is instantiated here with it.
 */
#include "game/shell/shell_classes.h"

#include "engine/data/class_builder.h"
#include "game/shell/animation_complete.h"
#include "game/shell/background_fit.h"
#include "game/shell/calculate_aspect_ratio.h"
#include "game/shell/camera_anchor.h"
#include "game/shell/camera_fit.h"
#include "game/shell/click_button_sound.h"
#include "game/shell/click_play.h"
#include "game/shell/finger_size_fit.h"
#include "game/shell/difficulty_panel_script.h"
#include "game/shell/hold_to_quit.h"
#include "game/shell/main_scene_script.h"
#include "game/shell/menu_stars.h"
#include "game/shell/mute_sound_gfx.h"
#include "game/shell/player.h"
#include "game/shell/reset_position.h"
#include "game/shell/scene_handler.h"
#include "game/shell/sound_manager.h"
#include "game/shell/sound_manager_proxy.h"
#include "game/shell/title_script.h"
#include "game/shell/toggle_button.h"
#include "game/shell/ui_handler_script.h"

namespace tf {

void register_shell_classes() {
  register_class<Player>("Player");
  // Its describe walks the table of games, so the operations it offers follow the rows of that
  // table rather than a list kept here.
  register_class<SceneHandler>("SceneHandler");
  register_class<TitleScript>("TitleScript");
  register_class<AnimationComplete>("AnimationComplete");
  register_class<ClickPlay>("ClickPlay");
  register_class<MainSceneScript>("MainSceneScript");
  register_class<MenuStars>("MenuStars");
  register_class<HoldToQuit>("HoldToQuit");
  register_class<DifficultyPanelScript>("DifficultyPanelScript");
  register_class<SoundManager>("SoundManager");
  // Keep this pair in order when sorting or adding lines.
  register_class<SoundManagerProxy>("SoundManagerProxy");  // after SoundManager: it mirrors its operations
  register_class<ClickButtonSound>("ClickButtonSound");
  register_class<UIHandlerScript>("UIHandlerScript");
  register_class<ToggleButton>("ToggleButton");
  register_class<MuteSoundGFX>("MuteSoundGFX");
  register_class<CameraFit>("CameraFit");
  register_class<CameraAnchor>("CameraAnchor");
  register_class<CalculateAspectRatio>("CalculateAspectRatio");
  // Declares no describe of its own, unlike Player or MenuStars, so the class itself names none of
  // its three public fields to a ClassBuilder.
  register_class<ResetPosition>("ResetPosition");
  register_class<BackgroundFit>("BackgroundFit");
  register_class<FingerSizeFit>("FingerSizeFit");
}

}  // namespace tf
