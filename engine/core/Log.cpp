/*
 * Sends a message to standard error and then to the subscribers. The level helpers all lead into
 * Write, where the console switch and minimum apply to the console alone, so subscribers also get
 * what the console drops. The console settings are globals shared by the whole program.
 */
#include "engine/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define CROSSROADS_HAS_BACKTRACE 1
#endif

#include <cstdio>
#include <cstdlib>

namespace engine {

Event<void(const std::string&, const std::string&, LogType)> Log::messageReceived;

namespace {
bool g_consoleEnabled = true;
int g_consoleMinimum = 0;

// The enum's values do not follow severity (Error is 0, Log is 3), so levels are compared through
// this ranking. Error, Assert and Exception share rank 2.
int Severity(LogType type) {
    switch (type) {
        case LogType::Log:
            return 0;
        case LogType::Warning:
            return 1;
        default:
            return 2;
    }
}

// The stack of the caller, one frame per line, for errors and exceptions; plain messages carry none.
std::string CaptureStack() {
#ifndef CROSSROADS_HAS_BACKTRACE
    return {};  // the browser build: the console shows the page's own stack
#else
    void* frames[32];
    int n = backtrace(frames, 32);
    // One allocated block holds the array and its strings, so a single free releases both. It is
    // null on failure, which gives an empty text.
    char** symbols = backtrace_symbols(frames, n);
    std::string text;
    if (!symbols) return text;
    for (int i = 3; i < n; ++i) {  // skip CaptureStack, Write and the level helper
        text += symbols[i];
        text += '\n';
    }
    std::free(symbols);
    return text;
#endif
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::Info(std::string_view message) {
    Write(LogType::Log, message);
}
void Log::Warning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogType::Error, message);
}
void Log::Exception(std::string_view message) {
    Write(LogType::Exception, message);
}
void Log::Assert(std::string_view message) {
    Write(LogType::Assert, message);
}

void Log::Write(LogType type, std::string_view message) {
    if (g_consoleEnabled && Severity(type) >= g_consoleMinimum) {
        // The length goes along as the precision because a string_view need not end in a zero
        // byte.
        if (type == LogType::Log)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        else
            std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()),
                         message.data());
    }
    // Leaving here saves the stack capture and the string copies when nobody listens.
    if (messageReceived.Empty()) return;
    std::string stack = Severity(type) >= 2 ? CaptureStack() : std::string();
    messageReceived.Invoke(std::string(message), stack, type);
}

void Log::SetConsoleEnabled(bool enabled) {
    g_consoleEnabled = enabled;
}
bool Log::ConsoleEnabled() {
    return g_consoleEnabled;
}
void Log::SetConsoleMinimum(LogType type) {
    g_consoleMinimum = Severity(type);
}

}  // namespace engine
