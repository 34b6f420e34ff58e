#pragma once
// ExceptionLogger: copies every error and exception the engine logs into "exceptionLog.txt" in the
// persistent data folder, one line per message, so failures on a player's device can be read afterwards:
//   Logged at: 12/25/2026 03:04:05 - Log Desc: <message> -Trace: <stack> - Type: Exception
// Each run starts a new file; the previous run's file is kept beside it as "exceptionLog.prev.txt".
// A file that passes MaxLogBytes takes that place in turn and a new one starts, so the two together never
// hold more than twice MaxLogBytes however long the game runs and however much it logs.
// Line breaks inside a message or trace are written as " | " so that every message stays one line.
// Place it early (with the game manager's template) so it catches start-up errors.
#include <fstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class ExceptionLogger : public engine::Component {
public:
    std::string LogFileName = "exceptionLog.txt";
    int MaxLogBytes = 1 << 20;

    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);
    // The file of the running log, and where the previous run's log is kept.
    std::string LogPath() const;
    std::string PreviousLogPath() const;

    static void Bind(engine::ComponentBinder<ExceptionLogger>& b);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OpenNew();

    std::ofstream SW;
    long long written_ = 0;
};
