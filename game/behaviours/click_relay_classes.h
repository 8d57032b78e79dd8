// game/behaviours/click_relay_classes.h — registers the click relay (ClickController,
// ScreenClickScript) for scene data.
#pragma once

namespace tf {

void register_click_relay_classes();

}  // namespace tf
