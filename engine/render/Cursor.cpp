/*
 * Remembers the cursor's image, hot spot, mode, visibility and lock state in one shared State
 * reached through S(). Changes to the look raise version, which a front-end can compare with the
 * last value it saw.
 */
#include "engine/render/Cursor.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct State {
    std::shared_ptr<Texture2D> texture;
    Vector2 hotspot;
    CursorMode mode = CursorMode::Auto;
    bool visible = true;
    CursorLockMode lock = CursorLockMode::None;
    int version = 0;
    bool hooked = false;
};
State& S() {
    static State s;
    if (!s.hooked) {
        // Set before registering, and again after the reset below, so that the hook is added once;
        // a plain State() would clear the flag and the next S() would register another.
        s.hooked = true;
        Engine::AddResetHook([] {
            State& st = S();
            int v = st.version + 1;  // the front-end of the next run sees a change
            st = State();
            st.hooked = true;
            st.version = v;
        });
    }
    return s;
}
}  // namespace

void Cursor::SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotspot, CursorMode mode) {
    State& s = S();
    // Setting the same cursor every frame costs no rebuild. Textures are compared by pointer, so
    // redrawn pixels in the same texture do not count as a change.
    if (s.texture == texture && s.hotspot == hotspot && s.mode == mode) return;
    s.texture = std::move(texture);
    s.hotspot = hotspot;
    s.mode = mode;
    ++s.version;
}
std::shared_ptr<Texture2D> Cursor::texture() {
    return S().texture;
}
Vector2 Cursor::hotspot() {
    return S().hotspot;
}
CursorMode Cursor::mode() {
    return S().mode;
}
bool Cursor::visible() {
    return S().visible;
}
void Cursor::SetVisible(bool v) {
    if (S().visible != v) S().visible = v, ++S().version;
}
CursorLockMode Cursor::lockState() {
    return S().lock;
}
void Cursor::SetLockState(CursorLockMode m) {
    S().lock = m;
}
int Cursor::version() {
    return S().version;
}

}  // namespace engine
