/*
 * Collects environment variables and device entries into a GraphicsFacts, on desktop Linux only.
 * The two functions that judge the facts work from that struct alone, so equal facts give equal
 * answers. One looks for a reason to rule the GPU out, the other flattens the facts into text.
 */
#include "engine/platform/sdl/draw_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tf::sdl {

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string lower(std::string text) {
  // tolower() is undefined for negative values, which a plain char may hold, hence the unsigned
  // char.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

/// Mesa reads a switch as on for "1", "y", "yes", "t", "true" in any case.
bool switched_on(const std::string& value) {
  const std::string v = lower(value);
  return v == "1" || v == "y" || v == "yes" || v == "t" || v == "true";
}

}  // namespace

GraphicsFacts read_graphics_facts(const std::string& video_driver) {
  GraphicsFacts facts;
  facts.video_driver = video_driver;
#if defined(__linux__) && !defined(__ANDROID__)
  facts.linux_desktop = true;
  facts.display = env("WAYLAND_DISPLAY");
  if (facts.display.empty()) facts.display = env("DISPLAY");
  facts.libgl_always_software = env("LIBGL_ALWAYS_SOFTWARE");
  facts.gallium_driver = env("GALLIUM_DRIVER");
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the loop is skipped and no device is listed.
  for (fs::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("renderD", 0) != 0) continue;
    fs::path driver = fs::read_symlink("/sys/class/drm/" + name + "/device/driver", ec);
    facts.devices.push_back(ec ? "unknown" : driver.filename().string());
    // The loop runs only while ec is clear: without this, one unreadable link would end the scan.
    ec.clear();
  }
  if (fs::exists("/dev/nvidiactl", ec)) facts.devices.push_back("nvidia");
  // Directory order is unspecified; sorting keeps graphics_key() the same from run to run.
  std::sort(facts.devices.begin(), facts.devices.end());
#endif
  return facts;
}

std::string software_without_trying(const GraphicsFacts& facts) {
  // Elsewhere devices stays empty because nothing looked, so it must not count as having none.
  if (!facts.linux_desktop) return "";
  if (switched_on(facts.libgl_always_software)) return "LIBGL_ALWAYS_SOFTWARE is set";
  const std::string gallium = lower(facts.gallium_driver);
  if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr")
    return "GALLIUM_DRIVER is " + facts.gallium_driver;
  if (facts.devices.empty()) return "no graphics device in /dev/dri";
  return "";
}

std::string graphics_key(const GraphicsFacts& facts) {
  std::string key = facts.video_driver + " display=" + facts.display + " devices=";
  for (size_t i = 0; i < facts.devices.size(); ++i) key += (i ? "," : "") + facts.devices[i];
  key += " LIBGL_ALWAYS_SOFTWARE=" + facts.libgl_always_software + " GALLIUM_DRIVER=" + facts.gallium_driver;
  return key;
}

}  // namespace tf::sdl
