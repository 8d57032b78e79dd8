// game/parents/parents_classes.h — the parents' corner and the daily play time: the gate, the
// corner and its controls, the play clock and the good-night scene.
#pragma once

namespace tf {

void register_parents_classes();

}  // namespace tf
