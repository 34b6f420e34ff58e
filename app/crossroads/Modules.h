#pragma once
namespace crossroads {
// Registers the component types of every module the game is built from, so that scene files can use
// them. The one place to extend when a module joins the game.
void RegisterAllTypes();
}  // namespace crossroads
