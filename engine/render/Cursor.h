#pragma once
// The pointer's look. Game code sets an image and its hot spot; the window front-end shows it (and the
// system arrow when no image is set). Headless runs just remember it.
//
//   Cursor::SetCursor(Resources::Load<Texture2D>("sprites/cursor"), {0, 0}, CursorMode::Auto);
//   Cursor::SetCursor(nullptr, {0, 0}, CursorMode::Auto);        // back to the system arrow
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class CursorMode { Auto, ForceSoftware };
enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    // hotspot: pixels from the image's top-left corner.
    static void SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot, CursorMode mode);
    static std::shared_ptr<Texture2D> texture();
    static Vector2 hotspot();
    static CursorMode mode();
    static bool visible();
    static void SetVisible(bool visible);
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    // Counts every change, so a front-end can tell when to rebuild the system cursor.
    static int version();
};

}  // namespace engine
