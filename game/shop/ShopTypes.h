#pragma once
// Registers the shop's, the level select's and the coin display's component types. Idempotent.
namespace shop {
void RegisterTypes();
}
