/*
 * Turns key codes into names and names back into codes. Runs of consecutive codes get a name
 * computed from their offset, the other keys come from a table, and the reverse lookup tries codes
 * in turn through KeyCodeName until a name matches. Both directions therefore share one set of
 * names, and a new key needs a place in a range or in the table before it can be found.
 */
#include "engine/platform/KeyCode.h"

#include <cctype>

namespace engine {

namespace {

struct NamedKey {
    KeyCode key;
    const char* name;
};

constexpr NamedKey kNamedKeys[] = {
    {KeyCode::Backspace, "backspace"},
    {KeyCode::Tab, "tab"},
    {KeyCode::Return, "return"},
    {KeyCode::Pause, "pause"},
    {KeyCode::Escape, "escape"},
    {KeyCode::Space, "space"},
    {KeyCode::Comma, ","},
    {KeyCode::Minus, "-"},
    {KeyCode::Period, "."},
    {KeyCode::Slash, "/"},
    {KeyCode::Equals, "="},
    {KeyCode::Delete, "delete"},
    {KeyCode::KeypadEnter, "enter"},
    {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},
    {KeyCode::RightArrow, "right"},
    {KeyCode::LeftArrow, "left"},
    {KeyCode::Insert, "insert"},
    {KeyCode::Home, "home"},
    {KeyCode::End, "end"},
    {KeyCode::PageUp, "page up"},
    {KeyCode::PageDown, "page down"},
    {KeyCode::RightShift, "right shift"},
    {KeyCode::LeftShift, "left shift"},
    {KeyCode::RightControl, "right ctrl"},
    {KeyCode::LeftControl, "left ctrl"},
    {KeyCode::RightAlt, "right alt"},
    {KeyCode::LeftAlt, "left alt"},
};

int Code(KeyCode k) {
    return static_cast<int>(k);
}

}  // namespace

std::string KeyCodeName(KeyCode key) {
    int c = Code(key);
    if (c >= Code(KeyCode::A) && c <= Code(KeyCode::Z)) return std::string(1, static_cast<char>(c));
    if (c >= Code(KeyCode::Alpha0) && c <= Code(KeyCode::Alpha9)) return std::string(1, static_cast<char>(c));
    // The offset from the first key of the run gives the digit: Keypad3 is 259, and 259 - 256
    // makes "[3]". The brackets keep it apart from Alpha3, which is "3".
    if (c >= Code(KeyCode::Keypad0) && c <= Code(KeyCode::Keypad9))
        return "[" + std::to_string(c - Code(KeyCode::Keypad0)) + "]";
    // F1 is offset 0, hence the + 1: F5 is 286, and 286 - 282 + 1 gives "f5".
    if (c >= Code(KeyCode::F1) && c <= Code(KeyCode::F12))
        return "f" + std::to_string(c - Code(KeyCode::F1) + 1);
    if (c >= Code(KeyCode::Mouse0) && c <= Code(KeyCode::Mouse6))
        return "mouse " + std::to_string(c - Code(KeyCode::Mouse0));
    if (c >= Code(KeyCode::JoystickButton0) && c <= Code(KeyCode::JoystickButton19))
        return "joystick button " + std::to_string(c - Code(KeyCode::JoystickButton0));
    for (const auto& k : kNamedKeys)
        if (k.key == key) return k.name;
    return {};
}

KeyCode KeyCodeFromName(std::string_view name) {
    std::string lower;
    // std::tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour. Only the input is folded, so names in KeyCodeName must stay lower case.
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.empty()) return KeyCode::None;
    for (int c = 1; c < kKeyCodeCount; ++c) {
        auto key = static_cast<KeyCode>(c);
        std::string n = KeyCodeName(key);
        if (!n.empty() && n == lower) return key;
    }
    return KeyCode::None;
}

}  // namespace engine
