#pragma once
// Plays a level in the real game, headless, along every path: at each choice point reachable from the
// opening, each choice is pressed once and its timeline is captured at its start, middle and end (what a
// player sees, shrunk to thumbnails). What the contact sheet is drawn from (ContactSheet.h).
//
//   std::vector<levelcheck::ChoicePoint> points;
//   std::string error;
//   if (!levelcheck::WalkLevel(assets, 7, {180, 320}, points, errorLines, error)) std::cerr << error;
//
// Each replay is a fresh engine (its data folder a temporary directory, removed afterwards; the language
// English; the 540 x 960 frame; fixed 1/60 s frames; advertisements closing themselves) that loads the
// start-up scene with the level stored as the current one, presses "tap to start" and presses the path to
// the choice point again. Everything is read from the running game objects (the director's entries, the
// shown choice buttons and their texts), never from the text of the level's files.
#include <string>
#include <vector>

#include "app/frontend/Raster.h"

namespace levelcheck {

enum class ChoiceOutcome { GoesOn = 0, Win = 1, Lose = 2 };

// "Win", "Lose", "Goes on".
const char* OutcomeName(ChoiceOutcome outcome);

inline constexpr int kFramesPerChoice = 3;  // start, middle, end

struct ChoiceFrames {
    std::string key, caption;  // the caption as its button shows it
    bool rewarded = false;     // an advertisement plays before its timeline
    ChoiceOutcome outcome = ChoiceOutcome::GoesOn;
    frontend::Surface thumbs[kFramesPerChoice];
    double times[kFramesPerChoice] = {};  // the timeline's time in each frame, seconds
};

struct ChoicePoint {
    size_t depth = 0;      // choices pressed before it
    std::string question;  // the texts shown beside its buttons
    std::vector<ChoiceFrames> choices;
};

struct ThumbSize {
    int width = 180, height = 320;
};

// Fills `points` by depth, then in the order they were found; a point reached along two paths (the same
// choices offered) is listed once. Error lines the game logs are added to `errorLines`. False, with
// `error`, when the level does not come up, a choice point never shows its choices, a choice's timeline
// never plays, or the paths hold more than 64 choices.
bool WalkLevel(const std::string& assetsDir, int buildIndex, ThumbSize thumb,
               std::vector<ChoicePoint>& points, std::vector<std::string>& errorLines, std::string& error);

}  // namespace levelcheck
