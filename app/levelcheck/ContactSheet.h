#pragma once
// A level's contact sheet: the real game is run headless over the level, every choice reachable along its
// paths is pressed once, and frames of that choice's timeline (its start, middle and end) are laid out in
// one PNG, a row per choice labelled with its caption and outcome, under the level's name and questions.
// A designer reviews a level in one picture.
//
//   levelcheck::SheetResult r = levelcheck::MakeContactSheet(assets, "levels/Level07", 7, "Level07.png");
//   if (!r.error.empty()) std::cerr << r.error << "\n";
//
// The frames come from LevelWalk.h (the real game along every path); this file lays them out and draws
// the text with the bundled fonts through the engine's Font.
#include <ostream>
#include <string>
#include <vector>

#include "app/levelcheck/LevelWalk.h"

namespace levelcheck {

// The sheet's geometry, shared with the tests that measure it.
struct SheetLayout {
    static constexpr int kThumbWidth = 180, kThumbHeight = 320;  // a third of the 540 x 960 frame
    static constexpr int kFramesPerRow = kFramesPerChoice;       // start, middle, end
    static constexpr int kMargin = 16, kGap = 10;
    static constexpr int kLabelWidth = 230;       // the caption and outcome left of each row's frames
    static constexpr int kFrameLabelHeight = 22;  // "start 0.00 s" over each frame
    static constexpr int kRowHeight = kFrameLabelHeight + kThumbHeight + kGap;
    static constexpr int kPointHeight = 34;  // the bar naming a choice point and its question
    static constexpr int kWidth =
        kMargin + kLabelWidth + kFramesPerRow * kThumbWidth + (kFramesPerRow - 1) * kGap + kMargin;
    // Frame i of a row has its top-left corner at (FrameLeft(i), row.top + kFrameLabelHeight).
    static constexpr int FrameLeft(int frame) { return kMargin + kLabelWidth + frame * (kThumbWidth + kGap); }
};

struct SheetRow {
    int point = 0;  // the choice point, 1 for the first question
    std::string key, caption;
    bool rewarded = false;
    ChoiceOutcome outcome = ChoiceOutcome::GoesOn;
    int top = 0;  // the row's top edge in the sheet (pixels from the top)
};

struct SheetResult {
    std::string error;  // empty when the sheet was written
    int width = 0, height = 0;
    int headerHeight = 0;  // where the first choice point's bar starts
    std::vector<SheetRow> rows;
    std::vector<std::string> questions;   // per choice point, in order
    std::vector<std::string> errorLines;  // error lines the game logged while it played the level
};

// Plays the level `level` (a resource path, "levels/Level07") at build index `buildIndex` of the assets
// folder `assetsDir` and writes its sheet to `pngFile`.
SheetResult MakeContactSheet(const std::string& assetsDir, const std::string& level, int buildIndex,
                             const std::string& pngFile);

// `levelcheck --sheet`: the sheet of each level named (a resource path "levels/Level07" or a build index
// "7"), or of every level of the build list with `all`, written to `outDir` as "<scene name>.png" (the
// folder is made when missing). One line per sheet written on `out`, problems on `err`. Returns the exit
// status: 0 every sheet written, 1 a sheet could not be made or written, 2 a level that is not in the build
// list (nothing is played then).
int RunSheets(const std::string& assetsDir, bool all, const std::vector<std::string>& levels,
              const std::string& outDir, std::ostream& out, std::ostream& err);

}  // namespace levelcheck
