// How a window left to choose decides between the GPU and software before any renderer exists.
#include "engine/platform/sdl/draw_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tf::sdl {
namespace {

GraphicsFacts linux_desktop(std::vector<std::string> devices) {
  GraphicsFacts facts;
  facts.linux_desktop = true;
  facts.video_driver = "x11";
  facts.display = ":0";
  facts.devices = std::move(devices);
  return facts;
}

TEST(DrawChoice, SoftwareWithoutTryingOnlyWhereNothingElseCanDraw) {
  struct Case {
    const char* what;
    GraphicsFacts facts;
    bool software;
  };
  GraphicsFacts elsewhere;  // not a Linux desktop: only a try tells
  GraphicsFacts forced = linux_desktop({"i915"});
  forced.libgl_always_software = "true";
  GraphicsFacts not_forced = linux_desktop({"i915"});
  not_forced.libgl_always_software = "0";
  GraphicsFacts llvmpipe = linux_desktop({"amdgpu"});
  llvmpipe.gallium_driver = "llvmpipe";
  GraphicsFacts other_gallium = linux_desktop({"amdgpu"});
  other_gallium.gallium_driver = "radeonsi";
  const Case cases[] = {
      {"no graphics device", linux_desktop({}), true},
      {"a render node", linux_desktop({"i915"}), false},
      {"only a vendor's own device", linux_desktop({"nvidia"}), false},
      {"LIBGL_ALWAYS_SOFTWARE=true", forced, true},
      {"LIBGL_ALWAYS_SOFTWARE=0", not_forced, false},
      {"GALLIUM_DRIVER=llvmpipe", llvmpipe, true},
      {"GALLIUM_DRIVER=radeonsi", other_gallium, false},
      {"another system", elsewhere, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!software_without_trying(c.facts).empty(), c.software) << c.what;
  }
}

// A kept answer is only reused where the same graphics would give it again.
TEST(DrawChoice, KeyChangesWithWhatDecidesTheAnswer) {
  const GraphicsFacts base = linux_desktop({"i915"});
  EXPECT_EQ(graphics_key(base), graphics_key(linux_desktop({"i915"})));
  std::vector<GraphicsFacts> changed(5, base);
  changed[0].devices = {"amdgpu", "i915"};  // a card added
  changed[1].display = ":77";               // another X server (e.g. a virtual one)
  changed[2].video_driver = "wayland";
  changed[3].libgl_always_software = "1";
  changed[4].gallium_driver = "zink";
  for (size_t i = 0; i < changed.size(); ++i) {
    EXPECT_NE(graphics_key(changed[i]), graphics_key(base)) << "change " << i;
  }
}

}  // namespace
}  // namespace tf::sdl
