#include "engine/platform/sdl/internal/window_platform.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/sdl/draw_choice.h"
#include "engine/platform/sdl/internal/damage.h"

namespace tf::sdl {

namespace {

constexpr const char* kUseHeadless = "run with --headless to play without a window";

bool is_phone_or_tablet() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
  return true;
#else
  return false;
#endif
}

/// SDL falls back to its window-less drivers when it finds no display; only a caller who asked
/// for one of them by name (tests) gets it.
bool display_missing() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void set_hints() {
  // Touch and mouse are reported once each: no mouse made up from touch, no touch from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The Android back key arrives as a key (the game's back key) instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
}

/// True when the renderer's GL driver rasterises on the CPU (Mesa's llvmpipe or softpipe, a
/// software fallback): there is no graphics card to speak of.
bool rasterises_in_software(SDL_Renderer* renderer, std::string& gl_name) {
#ifdef __EMSCRIPTEN__
  return false;
#else
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (std::strcmp(info.name, "software") == 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;  // "opengl", "opengles2"
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = get_string ? get_string(kGlRenderer) : nullptr;
  if (!name) return false;
  gl_name = reinterpret_cast<const char*>(name);
  std::string lower = gl_name;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast", "swiftshader"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
#endif
}

}  // namespace

std::unique_ptr<SdlWindowPlatform> SdlWindowPlatform::create(const SdlOptions& options, const AssetFiles& assets,
                                                              Log& log, std::string& error) {
  std::unique_ptr<SdlWindowPlatform> platform(new SdlWindowPlatform(assets, log));
  if (!platform->open(options, error)) return nullptr;
  return platform;
}

bool SdlWindowPlatform::open(const SdlOptions& options, std::string& error) {
  set_hints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = "no display (" + last_error() + "); " + kUseHeadless;
    return false;
  }
  video_ = true;
  if (display_missing()) {
    error = std::string("no display (SDL found only its window-less \"") + SDL_GetCurrentVideoDriver() +
            "\" driver); " + kUseHeadless;
    return false;
  }

  if (!open_window(options, error)) return false;
  if (!options.raster_cache.empty())
    store_ = std::make_unique<RasterStore>(options.raster_cache, [this](const std::string& line) { log_.warning(line); });

  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  bool software = options.draw == SdlOptions::Draw::Software;
  std::string why = "as asked";
#ifdef __EMSCRIPTEN__
  // A browser draws with WebGL wherever it runs it: there is nothing to find out, and nothing to
  // keep in the preferences (whose first write would come before the first frame).
  const bool find_out = false;
#else
  const bool find_out = options.draw == SdlOptions::Draw::Auto;
#endif
  if (find_out) {
    const GraphicsFacts facts = read_graphics_facts(SDL_GetCurrentVideoDriver());
    why = software_without_trying(facts);
    software = !why.empty();
    const std::string key = graphics_key(facts);
    std::optional<bool> known;
    if (!software && options.remembered) known = options.remembered(key);
    if (known) {
      software = *known;
      why = "as an earlier start found";
    } else if (!software) {
      if (!create_gpu_renderer(vsync, error)) return false;
      std::string gl_name;
      software = rasterises_in_software(renderer_.get(), gl_name);
      why = "the GPU renderer is " + (gl_name.empty() ? std::string("SDL's own") : gl_name);
      if (options.remember) options.remember(key, software);
      if (software) {
        // The try turned the window into a GL one and loaded the driver: a new window without GL
        // lets SDL unload it again.
        renderer_.reset();
        window_.reset();
        if (!open_window(options, error)) return false;
      }
    }
  }

  if (software) {
    if (!use_window_surface(error)) return false;
  } else {
    if (!renderer_ && !create_gpu_renderer(vsync, error)) return false;
    canvas_ = std::make_unique<SdlCanvas>(
        renderer_.get(), assets_, [this](const std::string& line) { log_.warning(line); }, nullptr, store_.get());
    if (!canvas_->open_fonts(error)) return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    log_.info(std::string("video: ") + SDL_GetCurrentVideoDriver() + " driver, " + info.name + " renderer" +
              ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
  }
  if (software) log_.info("video: drawing in software on the window surface, only what changed (" + why + ")");

  refresh_sizes();
#ifdef __EMSCRIPTEN__
  // The browser makes its AudioContext as the device opens, which takes 60-300 ms: after the first
  // frame is shown (poll_events), since nothing is heard before a tap anyway.
  audio_ = std::make_unique<SdlAudioDevice>(assets_, log_, SdlAudioDevice::Start::Later);
#else
  audio_ = std::make_unique<SdlAudioDevice>(assets_, log_);
#endif
  frame_start_ = clock_.real();
  return true;
}

bool SdlWindowPlatform::open_window(const SdlOptions& options, std::string& error) {
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (is_phone_or_tablet()) {
    flags |= SDL_WINDOW_FULLSCREEN;
  } else if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, flags));
  if (!window_) {
    error = "cannot open a window (" + last_error() + "); " + kUseHeadless;
    return false;
  }
  return true;
}

bool SdlWindowPlatform::create_gpu_renderer(Uint32 vsync, std::string& error) {
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
  if (!renderer_) {
    std::string gpu_error = last_error();
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (renderer_) log_.warning("video: no GPU renderer (" + gpu_error + "); drawing in software");
  }
  if (!renderer_) {
    error = "cannot create a renderer for the window (" + last_error() + "); " + kUseHeadless;
    return false;
  }
  return true;
}

bool SdlWindowPlatform::use_window_surface(std::string& error) {
  // The old canvas's textures belong to the old renderer: both go, textures first.
  canvas_.reset();
  renderer_.reset();
  // Else SDL backs the window surface with a GPU texture: the rasteriser this avoids.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface) renderer_.reset(SDL_CreateSoftwareRenderer(surface));
  if (!renderer_) {
    error = "cannot draw on the window's surface (" + last_error() + "); " + kUseHeadless;
    return false;
  }
  software_ = true;
  redraw_ = true;
  canvas_ = std::make_unique<SdlCanvas>(
      renderer_.get(), assets_, [this](const std::string& line) { log_.warning(line); }, surface, store_.get());
  return canvas_->open_fonts(error);
}

SdlWindowPlatform::~SdlWindowPlatform() {
  if (canvas_) {
    log_.info("pictures: " + std::to_string(canvas_->pictures().rasterised()) + " rasterised, " +
              std::to_string(store_ ? store_->loads() : 0) + " read from the raster cache; turned shapes: " +
              std::to_string(canvas_->turned().made()) + " drawn, " + std::to_string(canvas_->turned().raster_count()) +
              " kept (" + std::to_string(canvas_->turned().bytes() >> 10) + " KiB)");
  }
  // Textures before their renderer, the renderer before its window, all before SDL's video part.
  audio_.reset();
  canvas_.reset();
  store_.reset();
  renderer_.reset();
  window_.reset();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

float SdlWindowPlatform::density(int window_w, int drawable_w) const {
  if (window_w <= 0 || drawable_w <= 0) return 0;
  float drawable_per_unit = static_cast<float>(drawable_w) / static_cast<float>(window_w);
#ifdef __EMSCRIPTEN__
  return drawable_per_unit / kMmPerCssPixel;
#else
  // Displays that do not know their size report nonsense (0, or thousands); 50..1000 dpi covers
  // every real monitor, tablet and phone.
  float dpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi >= 50 && dpi <= 1000)) return 0;
  return dpi / 25.4f * drawable_per_unit;
#endif
}

bool SdlWindowPlatform::refresh_sizes() {
  int window_w = 0, window_h = 0, drawable_w = 0, drawable_h = 0;
  SDL_GetWindowSize(window_.get(), &window_w, &window_h);
  if (SDL_GetRendererOutputSize(renderer_.get(), &drawable_w, &drawable_h) != 0) {
    drawable_w = window_w;
    drawable_h = window_h;
  }
  events_.set_sizes(window_w, window_h, drawable_w, drawable_h);
  bool changed = drawable_w != drawable_w_ || drawable_h != drawable_h_;
  drawable_w_ = drawable_w;
  pixels_per_mm_ = density(window_w, drawable_w);
  drawable_h_ = drawable_h;
  return changed;
}

void SdlWindowPlatform::set_background(bool background, std::vector<InputEvent>& out) {
  if (background == background_) return;
  background_ = background;
  clock_.set_paused(background);
  audio_->set_backgrounded(background);
  if (!background) redraw_ = true;
  out.push_back(AppBackgrounded{background});
}

void SdlWindowPlatform::handle_window_event(const SDL_WindowEvent& event, std::vector<InputEvent>& out) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      set_background(true, out);
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      set_background(false, out);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      redraw_ = true;
      return;
#ifdef __EMSCRIPTEN__
    // A hidden browser tab (another tab, the phone's home screen) is the app in the background.
    case SDL_WINDOWEVENT_HIDDEN:
      set_background(true, out);
      return;
    case SDL_WINDOWEVENT_SHOWN:
      set_background(false, out);
      break;
#endif
    default:
      break;
  }
  // A window surface is made for one size: a new size needs a new surface and renderer.
  if (software_ && event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    std::string error;
    if (!use_window_surface(error)) log_.error("video: " + error);
  }
  // A resize, a move to a screen of another density or a restore may change the drawable.
  if (refresh_sizes()) {
    redraw_ = true;
    out.push_back(ScreenResized{drawable_w_, drawable_h_});
  }
}

std::vector<InputEvent> SdlWindowPlatform::poll_events() {
  if (audio_->waiting() && frames_drawn_ > 0) audio_->open();
  std::vector<InputEvent> out;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        handle_window_event(event.window, out);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        set_background(true, out);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        set_background(false, out);
        break;
      case SDL_RENDER_DEVICE_RESET:
        canvas_->clear_textures();
        redraw_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
        redraw_ = true;
        break;
      default:
        events_.translate(event, out);
        break;
    }
  }
  return out;
}

void SdlWindowPlatform::present(const DrawList& list) {
  // A window in the background may have lost its surface: nothing is drawn until it returns.
  if (background_) return;
  if (software_) {
    // Compared as drawn: a frame whose pictures land on the same pixels as the last one's draws
    // nothing (a slow sway changes its drawn shape a few times a second, not every frame).
    canvas_->as_drawn(list, drawn_);
    if (!redraw_ && drawn_ == last_) return;
    present_changes(list);
    std::swap(last_, drawn_);
  } else {
    if (!redraw_ && list == last_) return;
    canvas_->draw(list);
    SDL_RenderPresent(renderer_.get());
    pixels_presented_ += static_cast<uint64_t>(drawable_w_) * static_cast<uint64_t>(drawable_h_);
    last_ = list;
  }
  redraw_ = false;
  ++frames_drawn_;
}

void SdlWindowPlatform::present_changes(const DrawList& list) {
  std::vector<SDL_Rect> areas;
  if (redraw_ || list.width != drawable_w_ || list.height != drawable_h_) {
    areas.push_back({0, 0, drawable_w_, drawable_h_});
  } else {
    areas = damaged_areas(last_, drawn_, [this](const DrawItem& item) { return canvas_->bounds(item); });
  }
  if (areas.empty()) return;
  canvas_->draw(list, areas);
  SDL_RenderFlush(renderer_.get());
  SDL_UpdateWindowSurfaceRects(window_.get(), areas.data(), static_cast<int>(areas.size()));
  for (const SDL_Rect& r : areas) pixels_presented_ += static_cast<uint64_t>(r.w) * static_cast<uint64_t>(r.h);
}

bool SdlWindowPlatform::screenshot(const DrawList& list, const std::string& file) {
  std::string error;
  if (!render_draw_list_to_png(list, assets_, file, error, &log_)) {
    log_.error("screenshot " + file + ": " + error);
    return false;
  }
  return true;
}

void SdlWindowPlatform::wait_for_next_frame() {
#ifdef __EMSCRIPTEN__
  // The browser calls each frame; sleeping would only block it.
  return;
#else
  double due = frame_start_ + kFrameSeconds;
  double now = clock_.real();
  if (now < due) {
    SDL_Delay(static_cast<Uint32>(std::floor((due - now) * 1000)));
    now = clock_.real();
  }
  // Keep the beat when on time; start afresh after a slow frame instead of rushing to catch up.
  frame_start_ = now - due < kFrameSeconds ? due : now;
#endif
}

bool SdlWindowPlatform::input_waiting() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void SdlWindowPlatform::wait_for_input(double seconds) {
  // A rest: the textures of sizes an animation passed through are not needed for what stays.
  const size_t turned = seconds >= kTrimTurnedAfterRest && canvas_ ? canvas_->trim_turned() : 0;
  if (seconds >= kTrimAfterRest && canvas_ && canvas_->trim() + turned > 0) {
#ifdef __GLIBC__
    malloc_trim(0);  // and the memory they took goes back to the system, not just to the heap
#endif
  }
#ifdef __EMSCRIPTEN__
  (void)seconds;  // the browser calls each frame; the host asks again then
#else
  // Whole milliseconds, rounded down: waking a little early only costs one more look.
  const double ms = std::clamp(std::floor(seconds * 1000), 1.0, 60000.0);
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));  // leaves the event in the queue
#endif
}

}  // namespace tf::sdl
