#pragma once
// Registers the navigation components (routes, followers, the camera tracker, the move-target marker) with
// the component registry, so that data files can use them. Idempotent.
namespace navigation {
void RegisterTypes();
}
