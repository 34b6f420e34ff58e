#pragma once
// Hot reload for designers (`crossroads --watch`): watches the files of the level being played (its scene,
// the timeline files it names, every file of its folder levels/<Level>/, and the caption tables) and, when
// one changes on disk, checks the level as the game would build it and restarts it from its first
// question. Progress (the stored settings, coins, the level counter) is kept: the level scene is loaded
// again as it is, nothing else is touched. A level whose data has errors is not built: the window shows
// the errors as text, "file:line:column: message", in place of the level, and the next save that mends
// them brings the level back.
//
//   watch::LevelWatcher watcher;      // with the engine running: hooks its frames until destroyed
//   ... edit levels/Level07/open.timeline and save: the level restarts on the next frame ...
//
// Changes are found by polling, once a frame, each watched file's modification time and size (and whether
// it exists): it sees every way an editor saves (in place, or a new file renamed over the old), needs
// nothing of the platform beyond the file system, and costs about a microsecond a file a frame (13 µs for
// level 1's 13 files, bench/watch).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace watch {

class LevelWatcher {
public:
    LevelWatcher();
    ~LevelWatcher();
    LevelWatcher(const LevelWatcher&) = delete;
    LevelWatcher& operator=(const LevelWatcher&) = delete;

    // Looks at the watched files now (the frame hook calls it every frame); reloads when one changed.
    void Poll();

    // The level being watched ("levels/Level07"; "" while no level scene is up).
    const std::string& level() const { return level_; }
    // The files watched, full paths.
    std::vector<std::string> files() const;
    // The errors shown instead of the level; empty while the level is up.
    const std::vector<std::string>& errors() const { return errors_; }
    // Reloads carried out (good or not).
    int reloads() const { return reloads_; }

    // The name of the scene that shows the errors.
    static constexpr const char* kErrorScene = "Data error";

private:
    struct Stamp {
        bool exists = false;
        int64_t modified = 0;  // nanoseconds of the file clock
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);

    void Follow(int buildIndex, const std::string& level);
    void Rescan();
    void Reload(const std::vector<std::string>& changed);
    std::vector<std::string> Check() const;
    void ShowErrors();
    void HideGameScreens();

    int hook_ = -1;
    int buildIndex_ = -1;
    std::string level_;
    std::map<std::string, Stamp> stamps_;
    std::vector<std::string> errors_;
    int reloads_ = 0;
};

}  // namespace watch
