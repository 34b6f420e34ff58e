#pragma once
// Global helpers for quick input checks and a mail link (global namespace, as game scripts call them).
//
//   if (Util::IsPressed()) Jump();                       // space or the first joystick's button 0, this
//   frame Util::SendEmail("support@example.com", "Level 7", "It froze");
#include <string>

class Util {
public:
    // Went down in this frame.
    static bool IsPressed();
    // Held.
    static bool IsPressing();
    // Asks the platform to open "mailto:" + to + "?subject=" + subject + "&body=" + body, subject and body
    // percent-escaped so that their text cannot add or change fields of the link.
    static void SendEmail(const std::string& to, const std::string& subject, const std::string& body);
    // The link SendEmail opens.
    static std::string MailtoLink(const std::string& to, const std::string& subject, const std::string& body);
    // Does nothing (debug output hook kept for callers).
    template <typename T>
    static void Log(const T&) {}
};
