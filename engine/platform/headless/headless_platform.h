// engine/platform/headless/headless_platform.h — the deterministic backend: no window, no sound
// device, a fixed frame time and input that the caller scripts (tests, the automation driver).
// Its clock advances by exactly one frame time per frame; its audio device mixes nothing but keeps
// time; a screenshot draws the frame's draw list with the same code as the window backend, on an
// offscreen software surface.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/audio/timed_audio_device.h"
#include "engine/data/asset_files.h"
#include "engine/platform/platform.h"

namespace tf {

class Log;

class HeadlessPlatform : public Platform {
 public:
  /// `frame_time` is in seconds; width/height in pixels.
  HeadlessPlatform(const AssetFiles& assets, Log& log, int width = 1280, int height = 720,
                   float frame_time = 1.0f / 60.0f);

  int screen_width() const override { return width_; }
  int screen_height() const override { return height_; }
  float pixels_per_mm() const override { return pixels_per_mm_; }
  std::vector<InputEvent> poll_events() override;
  void present(const DrawList& list) override;
  bool screenshot(const DrawList& list, const std::string& file) override;
  AudioDevice& audio() override { return audio_; }
  /// Frames presented so far × the frame time.
  double now() override { return clock_; }

  // ---- scripting ----
  /// Queues an event for the next poll (pixels, top-left origin, as a window would report them).
  void push_event(InputEvent event) { queue_.push_back(std::move(event)); }
  /// Changes the screen size and queues the resize event.
  void resize(int width, int height);
  /// Sets the pretended screen's density (pixels per millimetre; 0: unknown, the default) and
  /// queues a resize event, as a window moved to another display would.
  void set_pixels_per_mm(float pixels_per_mm);
  float frame_time() const { return frame_time_; }
  void set_frame_time(float seconds) { frame_time_ = seconds; }
  /// Advances the clock by one frame time (the host calls it once per frame).
  void tick() { clock_ += frame_time_; }
  TimedAudioDevice& timed_audio() { return audio_; }

 private:
  const AssetFiles& assets_;
  Log& log_;
  int width_, height_;
  float frame_time_;
  float pixels_per_mm_ = 0;
  double clock_ = 0;
  std::deque<InputEvent> queue_;
  TimedAudioDevice audio_;
};

}  // namespace tf
