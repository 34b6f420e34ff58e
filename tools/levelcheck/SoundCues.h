#pragma once
// The sound cues of a level: every clip of the audio tracks in its timeline files, with the checks a
// sound needs that the game itself only warns about (it plays on without the sound): the clip exists, and a
// sound description renders (an unknown note or a negative duration is reported at the description's
// line and column).
//
//   std::vector<levelcheck::Problem> problems;
//   for (const auto& cue : levelcheck::SoundCues("levels/Level01", problems)) std::cout << cue.Text() <<
//   "\n";
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"

namespace levelcheck {

struct SoundCue {
    std::string timeline;  // "open" for levels/Level01/open.timeline
    double time = 0;
    std::string clip;  // resource path, "audio/story/rain"

    // "open 0.15 s audio/story/rain"
    std::string Text() const;
};

// The cues of the level whose scene is the resource `level`, in file then time order.
std::vector<SoundCue> SoundCues(const std::string& level, std::vector<Problem>& problems);

}  // namespace levelcheck
