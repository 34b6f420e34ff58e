#pragma once
// Registers the demo's component types and teaches Resources to load stored objects for their template
// fields. Idempotent; the app and the tests call it before loading the sample scenes.
namespace VIZDemo {
void RegisterTypes();
}
