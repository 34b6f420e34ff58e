#pragma once
// Registers the pools' component types (the particle observers, the projectile effect) with the component
// registry, so that data files can use them. Idempotent.
namespace pools {
void RegisterTypes();
}
