#pragma once
// Registers the notify module's component types with the component registry, so that scene and template
// files can use them (and subclasses can name them as their Base). Call once after the engine starts;
// calling again does nothing.
//
//   engine::Engine engine(config);
//   notify::RegisterTypes();
namespace notify {
void RegisterTypes();
}  // namespace notify
