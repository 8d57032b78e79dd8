// engine/render/screen.h — the screen's size in pixels, as a service of the runtime.
// Whoever reads the platform's resize events calls set_size(); every active, enabled component
// that implements ScreenSizeListener hears of a change at once, in scene order. A component that
// becomes active later reads width()/height() itself (e.g. in on_enable).
#pragma once

namespace tf {

class Runtime;

/// Implemented by components that lay themselves out by the screen (canvases, cameras' users).
class ScreenSizeListener {
 public:
  virtual ~ScreenSizeListener() = default;
  /// The screen now measures `width` x `height` pixels.
  virtual void on_screen_size_changed(int width, int height) = 0;
};

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

  /// `rt` must outlive the screen (the render system owns both ends).
  explicit Screen(Runtime& rt) : rt_(rt) {}

  /// Pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  /// Drawable pixels per millimetre of the physical screen; 0 when it is not known.
  float pixels_per_mm() const { return pixels_per_mm_; }
  /// Sets the size in pixels and the density (pixels per millimetre, 0 or less: unknown) and, when
  /// either changed, tells every active listener before returning. A size of zero or less (a
  /// minimised window) is ignored, density included: the last real screen stays.
  void set_size(int width, int height, float pixels_per_mm = 0);

 private:
  Runtime& rt_;
  int width_ = kDefaultWidth, height_ = kDefaultHeight;
  float pixels_per_mm_ = 0;
};

}  // namespace tf
