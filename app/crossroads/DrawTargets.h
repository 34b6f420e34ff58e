#pragma once
// Connects the timeline's colour and text tracks to the components that draw: sprite renderers, mesh
// renderers (their own material's main colour), text meshes, and UI graphics and texts. The timeline module
// does not know these types; the game registers them once at start-up.
namespace crossroads {
void RegisterDrawTargets();
}  // namespace crossroads
