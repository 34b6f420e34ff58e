#pragma once
// A two-image pointer: cursorb normally, cursora while the primary button is held (hot spot top-left).
//
//   {"type": "CursorCtrl", "fields": {"cursora": "sprites/cursor_down", "cursorb": "sprites/cursor_up"}}
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Cursor.h"
#include "engine/render/Texture2D.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class CursorCtrl : public engine::Component {
public:
    std::shared_ptr<engine::Texture2D> cursora, cursorb;
    engine::CursorMode cm = engine::CursorMode::Auto;

    void Start() override;
    void Update() override;
    static void Bind(engine::ComponentBinder<CursorCtrl>& b);

private:
    void Show(const std::shared_ptr<engine::Texture2D>& image);
};
