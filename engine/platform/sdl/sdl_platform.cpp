/*
 * Passes its arguments unchanged to SdlWindowPlatform::create, which builds the platform or fills
 * in `error`, keeping SDL types out of callers.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include "engine/platform/sdl/internal/window_platform.h"

namespace tf {

std::unique_ptr<Platform> create_sdl_platform(const SdlOptions& options, const AssetFiles& assets, Log& log,
                                              std::string& error) {
  return sdl::SdlWindowPlatform::create(options, assets, log, error);
}

}  // namespace tf
