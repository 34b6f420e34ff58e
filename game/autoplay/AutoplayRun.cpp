/*
 * Drives the autoplay bot through a set number of levels and turns the outcome into a summary line
 * and an exit status. The constructor seeds the random generator, creates the bot and subscribes
 * to the log. From then on two callbacks fill the shared state: one samples memory for each line
 * the bot prints, the other counts error lines. Finish() combines that state with the bot's
 * results, so it belongs after the run.
 */
#include "game/autoplay/AutoplayRun.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "game/autoplay/ResidentMemory.h"
#include "game/levellist/LevelList.h"

namespace autoplay {

namespace {

std::string Megabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

AutoplayRun::AutoplayRun(int levels, uint32_t seed)
    // A build list without levels still asks for one: the run then fails on the loader's error line.
    : levels_(levels == kEveryLevel ? std::max(1, game::LevelList::Current().count()) : levels) {
    engine::Random::InitState(seed);
    AutoplayOptions options;
    options.levels = levels_;
    options.seed = seed;
    // The sample is stored before the line is printed, so resident_.size() already counts this
    // line and serves as the level number below.
    options.print = [this](const std::string& line) {
        resident_.push_back(ResidentBytes());
        std::printf("%s\n", line.c_str());
        if (resident_.size() % 100 == 0)
            std::printf("autoplay: resident memory after level %zu: %s\n", resident_.size(),
                        Megabytes(resident_.back()).c_str());
        // Flushed per line so progress shows at once even when stdout is a pipe or a file, which
        // is normally fully buffered.
        std::fflush(stdout);
    };
    bot_ = std::make_unique<AutoplayBot>(options);
    // Kept in a member because the destructor needs the same delegate for Remove; the lambda
    // captures this and must not be called once the object is gone.
    onLog_ = [this](const std::string&, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error || type == engine::LogType::Exception ||
            type == engine::LogType::Assert)
            ++errors_;
    };
    engine::Log::messageReceived.Add(onLog_);
}

AutoplayRun::~AutoplayRun() {
    engine::Log::messageReceived.Remove(onLog_);
}

int AutoplayRun::Finish() {
    int won = static_cast<int>(bot_->results().size());
    int choices = 0, losses = 0;
    float seconds = 0;
    for (const auto& l : bot_->results()) choices += l.choices, losses += l.losses, seconds += l.seconds;
    char played[64];
    std::snprintf(played, sizeof played, "%.0f", static_cast<double>(seconds));
    std::string summary = "autoplay: " + std::to_string(won) + " of " + std::to_string(levels_) +
                          " levels won, " + std::to_string(choices) + " choices, " + std::to_string(losses) +
                          " losses, " + played + " s of play; " + std::to_string(errors_) +
                          " error lines in the log";
    // front(), back() and the peak need at least one sample. The middle is index size / 2: 5
    // samples give index 2, reported as level 3.
    if (!resident_.empty()) {
        // First, middle and last level, and the peak: a flat line means nothing piles up level after level.
        summary += "; resident memory " + Megabytes(resident_.front()) + " after level 1, " +
                   Megabytes(resident_[resident_.size() / 2]) + " after level " +
                   std::to_string(resident_.size() / 2 + 1) + ", " + Megabytes(resident_.back()) +
                   " at the end (peak " + Megabytes(*std::max_element(resident_.begin(), resident_.end())) +
                   ")";
    }
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    // One error line gives status 1 even when every level was won.
    return won >= levels_ && !bot_->failed() && errors_ == 0 ? 0 : 1;
}

}  // namespace autoplay
