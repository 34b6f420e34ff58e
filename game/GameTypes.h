#pragma once
// Registers the game's component types with the engine (and installs the current-level hook the
// analytics manager reads).
namespace game {
void RegisterTypes();
}
