#pragma once
// Registration of the controls module's component types for data files (TableView, TableViewCell) and of
// the UI and render types they build on. Idempotent.
namespace engine {
void RegisterControlsTypes();
}  // namespace engine
