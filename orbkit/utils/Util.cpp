/*
 * Checks the space key and joystick button 0 for a press, and has the platform open a mail link
 * built from its parts.
 */
#include "orbkit/utils/Util.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "orbkit/utils/UriEscape.h"

bool Util::IsPressed() {
    return engine::Input::GetKeyDown(engine::KeyCode::Space) ||
           engine::Input::GetKeyDown(engine::KeyCode::JoystickButton0);
}

bool Util::IsPressing() {
    return engine::Input::GetKey(engine::KeyCode::Space) ||
           engine::Input::GetKey(engine::KeyCode::JoystickButton0);
}

std::string Util::MailtoLink(const std::string& to, const std::string& subject, const std::string& body) {
    // With subject "Level 7" and body "x&y" the link ends in "?subject=Level%207&body=x%26y". The
    // recipient is inserted as given, so it must already be fit for a link.
    return "mailto:" + to + "?subject=" + OrbKit::Utils::EscapeDataString(subject) +
           "&body=" + OrbKit::Utils::EscapeDataString(body);
}

void Util::SendEmail(const std::string& to, const std::string& subject, const std::string& body) {
    engine::Application::OpenURL(MailtoLink(to, subject, body));
}
