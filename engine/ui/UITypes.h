#pragma once
// Registration of the UI module's component types for data files: RectTransform, Canvas, CanvasScaler,
// CanvasGroup, RectMask2D, Image, Text, Button, Toggle, ToggleGroup, Slider, ScrollRect (and the abstract
// bases Graphic and Selectable, whose fields their subclasses share). Also registers the render module's
// types. Idempotent.
namespace engine {
void RegisterUITypes();
}  // namespace engine
