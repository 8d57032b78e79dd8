// engine/platform/sdl/internal/window_platform.h — the Platform of a real window: the SDL window and its
// renderer, the canvas that draws frames, the sound device, input events and the clock.
// A frame equal to the last one shown is neither drawn nor presented again, and
// wait_for_next_frame() sleeps to the next 1/60 s; wait_for_input() sleeps in SDL until an event
// comes, for a host whose screen is still.
// Without a graphics card (the GPU renderer is a software rasteriser such as llvmpipe) filling
// every pixel of every frame is most of the cost; the window then draws with SDL's software
// renderer on its own surface, redraws only the areas that changed (damage.h) and presents just
// those (SDL_UpdateWindowSurfaceRects): a hopping button costs its own area, not the window's.
// Created through create_sdl_platform() (sdl_platform.h); this header is for tests and tools that
// need the window itself.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/platform/sdl/internal/pausable_clock.h"
#include "engine/platform/sdl/internal/raster_store.h"
#include "engine/platform/sdl/internal/sdl_audio_device.h"
#include "engine/platform/sdl/internal/sdl_canvas.h"
#include "engine/platform/sdl/internal/sdl_events.h"
#include "engine/platform/sdl/internal/sdl_handles.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace tf::sdl {

class SdlWindowPlatform : public Platform {
 public:
  /// The frame rate wait_for_next_frame() keeps when nothing else (vsync) sets it.
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  /// A wait at least this long (seconds) lets the canvas drop the textures the last frame did not use.
  static constexpr double kTrimAfterRest = 0.5;
  /// A wait at least this long (seconds) also lets the turned rasters go: longer than the pause
  /// between two nudges, which come back to the same shapes.
  static constexpr double kTrimTurnedAfterRest = 5.0;

  /// See create_sdl_platform().
  static std::unique_ptr<SdlWindowPlatform> create(const SdlOptions& options, const AssetFiles& assets, Log& log,
                                                   std::string& error);
  ~SdlWindowPlatform() override;

  int screen_width() const override { return drawable_w_; }
  int screen_height() const override { return drawable_h_; }
  /// In a browser: drawable pixels per CSS pixel over the millimetres of a CSS pixel on a touch
  /// screen (kMmPerCssPixel). Elsewhere: the display's DPI from SDL when it is believable, else 0.
  float pixels_per_mm() const override { return pixels_per_mm_; }
  /// What a CSS pixel measures on phones and tablets, where browsers size it for the hand (about
  /// 1/160 inch; a desktop's nominal 1/96 inch would make touch targets too small).
  static constexpr float kMmPerCssPixel = 0.16f;
  /// Pointer, back-key, quit, resize and background events since the last call, in order.
  std::vector<InputEvent> poll_events() override;
  /// Draws and presents `list`, unless it equals the last list presented and nothing has
  /// disturbed the window since (a resize, an expose, a lost device); nothing while in the background.
  void present(const DrawList& list) override;
  /// Draws `list` offscreen with the same canvas code and writes it as a PNG.
  bool screenshot(const DrawList& list, const std::string& file) override;
  AudioDevice& audio() override { return *audio_; }
  /// Seconds of real time since the window opened, without the time spent in the background.
  double now() override { return clock_.now(); }
  /// Sleeps until kFrameSeconds after the previous frame began (at once when that has passed).
  void wait_for_next_frame() override;
  bool input_waiting() override;
  void wait_for_input(double seconds) override;

  // ---- for tests and tools ----
  SDL_Window* window() const { return window_.get(); }
  SDL_Renderer* renderer() const { return renderer_.get(); }
  SdlAudioDevice& sdl_audio() { return *audio_; }
  /// The rasters kept on disk, or nullptr when SdlOptions::raster_cache was empty.
  RasterStore* raster_store() const { return store_.get(); }
  SdlCanvas& canvas() { return *canvas_; }
  /// Frames actually drawn and presented so far.
  uint64_t frames_drawn() const { return frames_drawn_; }
  /// True when frames are drawn in software on the window surface, only where they changed.
  bool draws_in_software() const { return software_; }
  /// Window pixels presented so far (a whole frame counts its whole window).
  uint64_t pixels_presented() const { return pixels_presented_; }
  bool in_background() const { return background_; }

 private:
  SdlWindowPlatform(const AssetFiles& assets, Log& log) : assets_(assets), log_(log) {}
  bool open(const SdlOptions& options, std::string& error);
  void handle_window_event(const SDL_WindowEvent& event, std::vector<InputEvent>& out);
  void set_background(bool background, std::vector<InputEvent>& out);
  /// Reads the window and drawable sizes; true when the drawable size changed.
  bool refresh_sizes();
  /// Drawable pixels per millimetre for a window `window_w` screen units wide drawing `drawable_w`
  /// pixels (see pixels_per_mm()).
  float density(int window_w, int drawable_w) const;
  bool open_window(const SdlOptions& options, std::string& error);
  /// A GPU renderer for the window, else SDL's software one (with a warning).
  bool create_gpu_renderer(Uint32 vsync, std::string& error);
  /// (Re)makes the software renderer on the window's surface and a canvas for it.
  bool use_window_surface(std::string& error);
  /// Draws and presents what changed from last_ to drawn_ (`list` as drawn).
  void present_changes(const DrawList& list);

  const AssetFiles& assets_;
  Log& log_;
  bool video_ = false;  // SDL's video part was started by this platform
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<RasterStore> store_;  // before the canvas, which uses it
  std::unique_ptr<SdlCanvas> canvas_;
  std::unique_ptr<SdlAudioDevice> audio_;
  EventTranslator events_;
  PausableClock clock_;
  int drawable_w_ = 0, drawable_h_ = 0;
  float pixels_per_mm_ = 0;
  bool background_ = false;
  DrawList last_;   // the last list presented; in software, as the canvas drew it (as_drawn)
  DrawList drawn_;  // in software, the list being presented as the canvas draws it
  bool redraw_ = true;  // the next present draws even an unchanged list
  bool software_ = false;
  uint64_t pixels_presented_ = 0;
  uint64_t frames_drawn_ = 0;
  double frame_start_ = 0;  // real seconds at which the current frame began
};

}  // namespace tf::sdl
