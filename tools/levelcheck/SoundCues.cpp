/*
 * Lists the audio clips in a level's timeline files and checks the sound behind each one.
 * SoundCues parses the files one by one and passes the name of each string clip to CheckClip,
 * which appends to the caller's problems. A cue is kept even when its sound has a problem, and a
 * clip used twice is checked, and reported, twice. The folder is found under
 * Resources::AssetsDir(), so that must be set first.
 */
#include "tools/levelcheck/SoundCues.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Synth.h"
#include "engine/data/DataParser.h"
#include "engine/data/Resources.h"

namespace levelcheck {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The clip's own problems: missing, or a description that does not render.
void CheckClip(const std::string& origin, const engine::DataValue& at, const std::string& clip,
               std::vector<Problem>& problems) {
    const std::string file = engine::Resources::Locate(clip, {".synth", ".wav", ".tone"});
    if (file.empty()) {
        problems.push_back({origin, at.line, at.column, "no sound at '" + clip + "'"});
        return;
    }
    // Only a .synth description is parsed; for other sounds, being found is enough. The size test
    // keeps size() - 6 from wrapping around on a shorter path.
    if (file.size() < 6 || file.compare(file.size() - 6, 6, ".synth") != 0) return;
    std::string error;
    if (engine::SynthDescription::Parse(ReadFile(file), clip + ".synth", error)) return;
    // "audio/x.synth:3:12: message" as a problem of that file.
    Problem p{clip + ".synth", 0, 0, error};
    int line = 0, column = 0, used = 0;
    const std::string prefix = clip + ".synth:";
    // sscanf does not count %n in its result, so 2 alone would not show that the second colon
    // matched; used > 0 does. For "3:12: message" used is 6, which leaves "message". An error in
    // another form is kept whole, at 0:0.
    if (error.rfind(prefix, 0) == 0 &&
        std::sscanf(error.c_str() + prefix.size(), "%d:%d: %n", &line, &column, &used) == 2 && used > 0) {
        p.line = line, p.column = column, p.message = error.substr(prefix.size() + static_cast<size_t>(used));
    }
    problems.push_back(std::move(p));
}

}  // namespace

std::string SoundCue::Text() const {
    char time_[32];
    std::snprintf(time_, sizeof time_, "%.2f", time);
    return timeline + " " + time_ + " s " + clip;
}

std::vector<SoundCue> SoundCues(const std::string& level, std::vector<Problem>& problems) {
    std::vector<SoundCue> cues;
    const std::filesystem::path folder = std::filesystem::path(engine::Resources::AssetsDir()) / level;
    std::vector<std::filesystem::path> files;
    // With an error_code, a folder that cannot be opened gives no files instead of an exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".timeline") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the output repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        const std::string origin = level + "/" + name + ".timeline";
        std::string error;
        auto doc = engine::DataParser::Parse(ReadFile(file.string()), origin, error);
        const engine::DataValue* tracks = doc ? doc->Get("tracks") : nullptr;
        if (!tracks || !tracks->IsArray()) continue;  // the level check reports a timeline that does not read
        std::vector<SoundCue> own;
        for (const engine::DataValue& track : tracks->items) {
            const engine::DataValue* type = track.Get("type");
            const engine::DataValue* clips = track.Get("clips");
            if (!type || type->text != "audio" || !clips || !clips->IsArray()) continue;
            for (const engine::DataValue& c : clips->items) {
                // A clip is either an array, as in [0.15, "audio/story/rain"], or an object with
                // the keys start and clip.
                const engine::DataValue* start =
                    c.IsArray() && !c.items.empty() ? &c.items[0] : c.Get("start");
                const engine::DataValue* clip =
                    c.IsArray() && c.items.size() > 1 ? &c.items[1] : c.Get("clip");
                if (!clip || !clip->IsString()) continue;
                own.push_back({name, start && start->IsNumber() ? start->number : 0, clip->text});
                CheckClip(origin, *clip, clip->text, problems);
            }
        }
        // Sorted per file, so the cues stay grouped by timeline; stable, so clips that start
        // together keep their order in the file.
        std::stable_sort(own.begin(), own.end(),
                         [](const SoundCue& a, const SoundCue& b) { return a.time < b.time; });
        cues.insert(cues.end(), own.begin(), own.end());
    }
    return cues;
}

}  // namespace levelcheck
