// engine/platform/sdl/sdl_platform.h — the real backend: an SDL2 window with a GPU renderer,
// pictures through SDL2_image (SVG rasterised at the size the screen shows it), labels through
// SDL2_ttf, sound through SDL2_mixer, touch and mouse as pointer events, the back key, and a clock
// that stops while the app is in the background.
// It knows the platform interface and the asset tree only: nothing of scenes or of the game.
// This header needs no SDL header, so the headless backend and the app can include it freely.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/asset_files.h"
#include "engine/platform/platform.h"

namespace tf {

class Log;

/// How the window starts.
struct SdlOptions {
  std::string title = "Tiny Farm";
  /// The desktop window's first size in screen units (the drawable may be larger on HiDPI
  /// screens); phones and tablets always fill the screen.
  int width = 1280;
  int height = 720;
  /// Full screen on a desktop too (at the desktop's resolution).
  bool fullscreen = false;
  /// Presents in step with the display's refresh.
  bool vsync = true;
  /// How frames are drawn: Auto draws in software on the window surface, presenting only what
  /// changed, when the GPU renderer would be a software rasteriser (no graphics card) and on the
  /// GPU otherwise; Gpu and Software force one way.
  enum class Draw { Auto, Gpu, Software } draw = Draw::Auto;
  /// Auto's answer from an earlier start on this machine, so that it need not create a GPU
  /// renderer to find out (which costs time and keeps the GL driver loaded): `remembered(key)` is
  /// the answer kept for `key` (true: software), if any; `remember(key, software)` keeps a new one.
  /// The key names the machine's graphics (draw_choice.h). Either may be left empty.
  std::function<std::optional<bool>(const std::string& key)> remembered{};
  std::function<void(const std::string& key, bool software)> remember{};
  /// A folder where rasters of vector pictures are kept between starts (the user's cache folder),
  /// so that a later start reads them instead of rasterising; "" keeps none.
  std::string raster_cache{};
};

/// Opens the window, the renderer, the font and the sound device. Returns nullptr with `error`
/// set when the game cannot show a window: no display (the message says to use --headless), no
/// renderer, a missing or broken font. No sound device is not an error: the game runs silent and
/// the log says so once. `assets` and `log` must outlive the platform. Only one SDL platform may
/// exist at a time.
std::unique_ptr<Platform> create_sdl_platform(const SdlOptions& options, const AssetFiles& assets, Log& log,
                                              std::string& error);

/// Draws `list` (list.width × list.height pixels) with the same drawing code as the window, on an
/// offscreen software surface, and writes it to `file` as a PNG. Needs no display, no video driver
/// and no window. False with `error` set when the list has no size, the font for its labels cannot
/// be opened or the file cannot be written. `file` then keeps what it held: the picture goes to a
/// temporary file beside it that replaces it only once wholly written (a device or a pipe, which
/// cannot be replaced, is written straight through). A missing or broken picture is not an error: it is
/// drawn as nothing, with one line in `log` (or on standard error when `log` is null).
bool render_draw_list_to_png(const DrawList& list, const AssetFiles& assets, const std::string& file,
                             std::string& error, Log* log = nullptr);

}  // namespace tf
