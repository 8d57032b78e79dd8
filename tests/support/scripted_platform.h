// A platform for engine tests: a fixed screen, one scripted batch of input events per poll, and an
// audio device that plays nothing and records pauses.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace tf::test {

class QuietAudio : public AudioDevice {
 public:
  std::optional<float> clip_length(const std::string&) override { return 1.f; }
  VoiceId play(const std::string&, float, bool) override { return 0; }
  void stop(VoiceId) override {}
  void set_volume(VoiceId, float) override {}
  bool is_playing(VoiceId) override { return false; }
  void set_master_volume(float) override {}
  void set_paused(bool paused) override { paused_calls.push_back(paused); }
  std::vector<bool> paused_calls;
};

class ScriptedPlatform : public Platform {
 public:
  explicit ScriptedPlatform(int width = 1280, int height = 720) : width_(width), height_(height) {}
  int screen_width() const override { return width_; }
  int screen_height() const override { return height_; }
  std::vector<InputEvent> poll_events() override {
    if (batches.empty()) return {};
    auto b = std::move(batches.front());
    batches.pop_front();
    return b;
  }
  void present(const DrawList&) override {}
  bool screenshot(const DrawList&, const std::string&) override { return false; }
  AudioDevice& audio() override { return audio_device; }
  double now() override { return 0; }
  std::deque<std::vector<InputEvent>> batches;
  QuietAudio audio_device;

 private:
  int width_, height_;
};

}  // namespace tf::test
