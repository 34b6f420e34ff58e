#pragma once
// Registers the analytics module's component types (AnalyzeMgr, AdjustLiveOn, FBinit, ExceptionLogger), so
// scene and template files can place them. Calling again does nothing.
namespace analytics {
void RegisterTypes();
}  // namespace analytics
