// engine/ui/ui_layout.h — the layout pass: places every rect of a tree from its fields, after
// the layout group of its parent has arranged it. Hidden objects are placed too (so a script may
// read their positions); only active, enabled groups arrange, and only their active children.
#pragma once

namespace tf {

class Object;
class Runtime;

/// Lays out `root` and everything under it, parents before children. A canvas found below `root`
/// is left to its own layout.
void lay_out_tree(Object& root);

/// Lays out every active canvas of the runtime, in scene order.
void lay_out_all_canvases(Runtime& rt);

}  // namespace tf
