#pragma once
// The game's levels: the entries of the build list (assets/build.json) after the start-up scene, in build
// order. Build index i is level i, so the number of levels is the number of those entries and adding a
// level is adding a line there (no code knows the count).
//
//   const game::LevelList& levels = game::LevelList::Current();
//   if (!levels.ok()) Log::Error(levels.Summary());   // "build.json:5:5: no scene file ..."
//   int last = levels.count();                        // 28 with the shipped build
//
// A list no level can be played from as written is reported, each problem at its line and column of
// build.json: a file that does not parse, an entry that is not a scene path, a level whose scene file is
// missing, the same level at two build indices, no level at all.
#include <string>
#include <vector>

namespace game {

struct LevelListProblem {
    int line = 0;
    int column = 0;
    std::string message;

    // "build.json:line:column: message"
    std::string Text() const;
};

class LevelList {
public:
    static constexpr const char* kFile = "build.json";

    // The list of the assets folder `assetsDir`, read now.
    static LevelList Read(const std::string& assetsDir);
    // The list of the running engine's assets folder, read once per engine (and again when the folder
    // changes).
    static const LevelList& Current();

    // The number of levels: every entry after the start-up scene, as listed (problems or not).
    int count() const { return static_cast<int>(levels_.size()); }
    // The scene resource path of each level; levels()[i - 1] is level i ("" for an entry that is not text).
    const std::vector<std::string>& levels() const { return levels_; }
    const std::vector<LevelListProblem>& problems() const { return problems_; }
    bool ok() const { return problems_.empty(); }
    // One line: the first problem, and how many more there are.
    std::string Summary() const;

private:
    std::vector<std::string> levels_;
    std::vector<LevelListProblem> problems_;
    std::string readFrom_;
};

}  // namespace game
