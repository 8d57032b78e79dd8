// game/game_module.h — the game's entry point for the app and the tests: every script class that
// scene data may name, registered under its public name.
#pragma once

namespace tf {

/// Registers every game script class. Call once at start-up, after the engine's classes.
void register_game_classes();

}  // namespace tf
