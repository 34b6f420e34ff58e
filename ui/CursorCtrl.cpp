#include "ui/CursorCtrl.h"

#include "engine/core/ComponentBinder.h"
#include "engine/platform/Input.h"

void CursorCtrl::Start() {
    engine::Cursor::SetCursor(cursorb, {0, 0}, cm);
}

void CursorCtrl::Update() {
    Show(engine::Input::GetMouseButton(0) ? cursora : cursorb);
}

void CursorCtrl::Show(const std::shared_ptr<engine::Texture2D>& image) {
    // Only a change is passed on: the window rebuilds its system cursor on every change.
    if (engine::Cursor::texture() == image && engine::Cursor::mode() == cm) return;
    engine::Cursor::SetCursor(image, {0, 0}, cm);
}

void CursorCtrl::Bind(engine::ComponentBinder<CursorCtrl>& b) {
    b.Field("cursora", &CursorCtrl::cursora);
    b.Field("cursorb", &CursorCtrl::cursorb);
    b.Field("cm", &CursorCtrl::cm);
}
