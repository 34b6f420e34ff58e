#pragma once
// Registers the UI kit's component types with the component registry, so that scene and template files can
// use them (and game subclasses can name them as their Base). Call once after the engine starts; calling
// again does nothing.
//
//   engine::Engine engine(config);
//   ui::RegisterTypes();
namespace ui {
void RegisterTypes();
}  // namespace ui
