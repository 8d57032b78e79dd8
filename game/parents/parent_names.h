// game/parents/parent_names.h — the names of the parents' panels that scripts look for.
#pragma once

namespace tf::parent_names {

inline constexpr const char* kGate = "ParentGate";
inline constexpr const char* kCorner = "ParentCorner";

}  // namespace tf::parent_names
