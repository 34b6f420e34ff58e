#pragma once
// Registers the tracker's component type (OrbTracker) with the component registry, so scene and template
// files can place it. Call once after the engine starts; calling again does nothing.
//
//   engine::Engine engine(config);
//   OrbKit::RegisterTrackerTypes();
//   // scene: {"type": "OrbTracker", "fields": {"debug": true, "maxBatch": 10}}
namespace OrbKit {
void RegisterTrackerTypes();
}  // namespace OrbKit
