#pragma once
// Registration of the render module: its component types (SpriteRenderer, MeshFilter, MeshRenderer,
// TextMesh, Camera) for data files, and its resource loaders (Texture2D and Sprite from .png, SpriteAtlas
// from .atlas, Material from .mat, Font from .ttf/.otf). Both are idempotent; the app and the test
// fixtures call RegisterRenderTypes() once per process before loading scenes that use these types.
namespace engine {
void RegisterRenderTypes();
void RegisterRenderLoaders();
}  // namespace engine
