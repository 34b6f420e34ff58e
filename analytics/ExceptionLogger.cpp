/*
 * Writes the engine's error and exception messages to a size-limited log file and keeps one
 * earlier file beside it. OnEnable subscribes HandleLog to the engine's log, but the file is first
 * opened by Start through OpenNew, and messages that arrive before then are dropped. HandleLog and
 * OpenNew share the stream and written_, the count of bytes in the current file, which goes back
 * to zero with a new file.
 */
#include "analytics/ExceptionLogger.h"

#include <filesystem>

#include "engine/core/ComponentBinder.h"
#include "engine/core/DateText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "orbkit/utils/DateTime.h"

namespace {

// Joins the lines of a text with " | " and takes "\r\n" as one break: "a\r\nb\n" becomes "a | b".
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\n' && c != '\r') {
            out += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (i + 1 < text.size()) out += " | ";  // a trailing break adds nothing
    }
    return out;
}

}  // namespace

std::string ExceptionLogger::LogPath() const {
    return engine::Application::persistentDataPath() + "/" + LogFileName;
}

// The suffix goes between stem and extension, so "crash.log" gives "crash.prev.log".
std::string ExceptionLogger::PreviousLogPath() const {
    std::filesystem::path name(LogFileName);
    return engine::Application::persistentDataPath() + "/" + name.stem().string() + ".prev" +
           name.extension().string();
}

void ExceptionLogger::Start() {
    engine::GameObject* root = gameObject();
    while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
    engine::Object::DontDestroyOnLoad(root);
    // Without a data folder no file is opened, and HandleLog then discards what it receives.
    if (engine::Application::persistentDataPath().empty()) return;
    // The last run's log is what a player's failure report needs: keep it instead of overwriting it.
    OpenNew();
    engine::Log::Info(LogPath());
}

void ExceptionLogger::OpenNew() {
    // Opening an ofstream that is still open fails, so the old file is closed first.
    if (SW.is_open()) SW.close();
    const std::string path = LogPath();
    std::error_code ec;
    // Replaces an older previous log. A failure goes into ec instead of being thrown, and the open
    // below then truncates the file where it is.
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, PreviousLogPath(), ec);
    SW.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    written_ = 0;
}

void ExceptionLogger::OnEnable() {
    engine::Log::messageReceived.Add(
        engine::Delegate<void(const std::string&, const std::string&, engine::LogType)>(
            this, &ExceptionLogger::HandleLog));
}

void ExceptionLogger::OnDisable() {
    engine::Log::messageReceived.Remove(
        engine::Delegate<void(const std::string&, const std::string&, engine::LogType)>(
            this, &ExceptionLogger::HandleLog));
}

void ExceptionLogger::HandleLog(const std::string& logString, const std::string& stackTrace,
                                engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    if (!SW.is_open()) return;
    const std::string line = "Logged at: " + engine::DateText::Format(OrbKit::Utils::DateTime::Now().ticks) +
                             " - Log Desc: " + OneLine(logString) + " -Trace: " + OneLine(stackTrace) +
                             " - Type: " + engine::LogTypeName(type) + "\n";
    // Tested before writing: 1048500 bytes plus a line of 100 passes a limit of 1048576, so that
    // line starts the new file. An empty file is not replaced, so a single line longer than the
    // limit is still written.
    if (written_ > 0 && written_ + static_cast<long long>(line.size()) > MaxLogBytes) {
        OpenNew();
        if (!SW.is_open()) return;
    }
    SW << line;
    written_ += static_cast<long long>(line.size());
    // Written through at once: the line must survive the crash it may be reporting.
    SW.flush();
}

void ExceptionLogger::OnDestroy() {
    if (SW.is_open()) SW.close();
}

void ExceptionLogger::Bind(engine::ComponentBinder<ExceptionLogger>& b) {
    b.Field("LogFileName", &ExceptionLogger::LogFileName);
    b.Field("MaxLogBytes", &ExceptionLogger::MaxLogBytes);
}
