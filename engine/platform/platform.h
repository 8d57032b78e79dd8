// engine/platform/platform.h — the one small interface between the runtime and a machine:
// window and drawing, input events, the audio device, the clock. The SDL backend (platform/sdl)
// and the deterministic headless backend (platform/headless) implement it; nothing above this
// folder knows which one runs. Files go through engine/platform/files.h and engine/data/asset_files.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/draw_list.h"

namespace tf {

// ---- input events (pixels, origin top-left, y down, as the window reports them) ----
struct PointerPressed { int64_t finger; Vec2 pixel; };   // finger -1 is the mouse
struct PointerMoved { int64_t finger; Vec2 pixel; };
struct PointerReleased { int64_t finger; Vec2 pixel; };
struct BackKeyPressed {};
struct ScreenResized { int width; int height; };        // drawable size in pixels
struct AppBackgrounded { bool in_background; };        // true: paused; false: resumed
struct QuitRequested {};
using InputEvent = std::variant<PointerPressed, PointerMoved, PointerReleased, BackKeyPressed, ScreenResized,
                                AppBackgrounded, QuitRequested>;

// ---- audio ----
/// A voice is one playing sound; ids are never reused within a run.
using VoiceId = uint64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Length of a clip in seconds (asset-relative path, e.g. "sounds/click.wav"); nullopt when it
  /// cannot be read.
  virtual std::optional<float> clip_length(const std::string& clip) = 0;
  /// Starts a clip; returns 0 when it cannot play (the caller treats that as silence).
  virtual VoiceId play(const std::string& clip, float volume, bool loop) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void set_volume(VoiceId voice, float volume) = 0;
  virtual bool is_playing(VoiceId voice) = 0;
  /// 0..1, applied at mix time to every voice, including those already playing.
  virtual void set_master_volume(float volume) = 0;
  /// Pauses or resumes every voice (the app in the background).
  virtual void set_paused(bool paused) = 0;
  /// Advances the device's own clock by the frame time (the headless device keeps time this way;
  /// a real device ignores it).
  virtual void advance(float seconds) {}
};

class Platform {
 public:
  virtual ~Platform() = default;
  /// The drawable size in pixels.
  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;
  /// The screen's pixel density, drawable pixels per millimetre, or 0 when it is not known (or
  /// what the system reports is not believable). Read again after every ScreenResized.
  virtual float pixels_per_mm() const { return 0; }
  /// Input events since the last call, in order.
  virtual std::vector<InputEvent> poll_events() = 0;
  /// Draws and shows a frame (a backend may skip a list equal to the last one).
  virtual void present(const DrawList& list) = 0;
  /// Writes a PNG of `list` to `file`; false with a log line on failure.
  virtual bool screenshot(const DrawList& list, const std::string& file) = 0;
  virtual AudioDevice& audio() = 0;
  /// Seconds of the platform clock (real time for SDL, fixed steps for headless).
  virtual double now() = 0;
  /// Waits until the next frame is due (no-op headless; browsers return at once).
  virtual void wait_for_next_frame() {}
  /// True when an input or window event waits to be polled.
  virtual bool input_waiting() { return false; }
  /// Sleeps until an event arrives or `seconds` have passed, whichever is first (no-op headless;
  /// browsers return at once: they call each frame).
  virtual void wait_for_input(double seconds) {}
};

}  // namespace tf
