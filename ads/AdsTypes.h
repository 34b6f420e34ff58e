#pragma once
// Registers the advertising module's component types (AdsMgr, MaxAdsMgr, DeveloperOverlay), so scene and
// template files can place them. Calling again does nothing.
namespace ads {
void RegisterTypes();
}  // namespace ads
