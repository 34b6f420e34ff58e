#pragma once
// Proves a level's files sound without playing or drawing them: the scene and its timeline files parse,
// every reference resolves, every choice key is unique and has a timeline, every timeline lasts, every
// chain of choices ends, and a winning path leads from the opening timeline (game/LEVELS.md).
//
//   engine::Engine engine({.assetsDir = dir});       // timelines are read through the engine's registry
//   engine::RegisterTimelineTypes();
//   for (const auto& p : levelcheck::CheckLevel("levels/Level07")) std::cout << p.Text() << "\n";
#include <string>
#include <vector>

namespace levelcheck {

struct Problem {
    std::string file;  // resource path with extension: "levels/Level07.scene", "levels/Level07/open.timeline"
    int line = 0;
    int column = 0;
    std::string message;

    // "file:line:column: message"
    std::string Text() const;
};

// Checks the level whose scene is the resource `level` (without ".scene") of the running engine's assets.
// With `load`, the scene is also built (dormant, nothing runs) through the component registry, which finds
// unknown components and fields and values of the wrong type: every component type the level uses must
// be registered then.
// `winningPath`, when given, receives the keys of the first winning path found (empty when there is none).
std::vector<Problem> CheckLevel(const std::string& level, bool load = false,
                                std::vector<std::string>* winningPath = nullptr);

// The levels of the build list (assets/build.json): its entries after the start-up scene, in build order,
// each once; the list's own problems (a missing level file, a level listed twice, no level) are added to
// `problems` at their place in build.json.
std::vector<std::string> LevelsInBuild(std::vector<Problem>& problems);

}  // namespace levelcheck
