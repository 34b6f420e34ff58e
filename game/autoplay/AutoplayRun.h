#pragma once
// `crossroads --autoplay N [--seed S]` and `--autoplay-all`: the bot of AutoplayBot.h for one run of the
// game, printing one line per won level on stdout (and the resident memory every 100 levels), counting the
// log's error lines, and sampling the resident memory after every level. Finish() prints the summary and
// gives the exit status: 0 when all N levels were won and the log holds no error line, else 1.
//
//   autoplay::AutoplayRun run(56, 7);   // before the first frame
//   ... step the engine until it quits ...
//   return run.Finish();
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayBot.h"

namespace autoplay {

class AutoplayRun {
public:
    // `levels` of kEveryLevel: every level of the build list, 1..N in order (`--autoplay-all`).
    static constexpr int kEveryLevel = 0;

    AutoplayRun(int levels, uint32_t seed);
    ~AutoplayRun();

    bool finished() const { return bot_->finished(); }
    int errorLines() const { return errors_; }
    int Finish();

private:
    int levels_;
    std::unique_ptr<AutoplayBot> bot_;
    int errors_ = 0;
    engine::Delegate<void(const std::string&, const std::string&, engine::LogType)> onLog_;
    std::vector<uint64_t> resident_;  // after each won level
};

}  // namespace autoplay
