#pragma once
// The engine's log: one line per message, with a level, to the console sink and to every subscriber of
// Log::messageReceived (message, stack trace text, type).
//
//   engine::Log::Info("load level 3");
//   engine::Log::Warning("no atlas for fr");
//   auto id = engine::Log::messageReceived.Add([](const std::string& msg, const std::string&, engine::LogType
//   t) { ... });
//
// Code above the engine writes through these calls only; tests capture lines with a subscriber.
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message);
    static void Assert(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // Raised for every message, after the console sink wrote it: (message, stack trace text, type).
    static Event<void(const std::string&, const std::string&, LogType)> messageReceived;

    // The console sink writes to standard error; quiet by default in tests that set it so.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
    // Messages below this level are not written to the console (subscribers still get them).
    // Order of severity: Log < Warning < Error/Assert/Exception.
    static void SetConsoleMinimum(LogType type);
};

}  // namespace engine
