// game/shell/shell_classes.h — the game shell's scripts for scene data: the profile, the scene
// flow (title, main menu, difficulty choosers), the sound manager, the interface toggles and the
// screen fitting.
#pragma once

namespace tf {

/// Registers every shell script under its public name. Call once at start-up, after the engine's
/// classes (the sound manager's proxy copies the sound manager's operations).
void register_shell_classes();

}  // namespace tf
