#pragma once
// Registers the action engine's component types (the demo component) with the component registry, so that
// data files can use them. Idempotent; the app and the tests call it before loading such files.
namespace OrbKit::Actions {
void RegisterTypes();
}
