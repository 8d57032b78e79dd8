// game/behaviours/drag_classes.h — registers the drag, snap and screen-bounds behaviours.
#pragma once

namespace tf {

void register_drag_classes();

}  // namespace tf
