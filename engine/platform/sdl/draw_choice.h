// engine/platform/sdl/draw_choice.h — how a window left to choose (SdlOptions::Draw::Auto) finds
// out whether to draw on the GPU or in software without creating a GPU renderer to look. Creating
// one costs tens of milliseconds and loads the GL driver, which stays in memory for good (tens of
// MiB with a software rasteriser), so the machine is asked first: without a graphics device or with
// a software rasteriser asked for by name, only software is possible. Where that does not tell,
// the window tries once and the answer is remembered under graphics_key().
#pragma once

#include <string>
#include <vector>

namespace tf::sdl {

/// What the machine says about its graphics, read before any renderer exists.
struct GraphicsFacts {
  /// Checks below apply: a Linux desktop, where the GL driver is Mesa's (or a vendor's with its
  /// own device) and rasterises on the CPU when there is no device to use.
  bool linux_desktop = false;
  std::string video_driver;             // SDL's, e.g. "x11", "wayland"
  std::string display;                  // $WAYLAND_DISPLAY or $DISPLAY
  std::vector<std::string> devices;     // kernel drivers of /dev/dri/renderD*, "nvidia" for /dev/nvidiactl
  std::string libgl_always_software;    // Mesa's switches, as set in the environment
  std::string gallium_driver;
};

/// Reads the facts of this machine for SDL's current video driver.
GraphicsFacts read_graphics_facts(const std::string& video_driver);

/// Why only software drawing is possible here, or "" when only trying a GPU renderer tells.
std::string software_without_trying(const GraphicsFacts& facts);

/// Names what decides the answer of a try: the same key means the same answer. A new graphics
/// device, another display or another Mesa switch makes a new key, so the window tries again.
std::string graphics_key(const GraphicsFacts& facts);

}  // namespace tf::sdl
