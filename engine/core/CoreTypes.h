#pragma once
namespace engine {
// Registers the core's own component types (Transform) with the component registry. Idempotent.
void RegisterCoreTypes();
}  // namespace engine
