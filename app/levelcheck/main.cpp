// levelcheck: proves levels sound without playing them (see LevelCheck.h and README.md).
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/levelcheck/ContactSheet.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTypes.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "l10n/L10nTypes.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/SoundCues.h"

namespace {

// Parses the command line, then takes one of two routes: contact sheets, handed whole to
// RunSheets, or static checks run here. For the checks, main starts an engine, registers the
// component types, turns the arguments into resource paths, and puts each level through CheckLevel
// and SoundCues. Both add to one shared list of problems, printed at the end and deciding the exit
// status. Problem lines go to stdout, while cue lists, usage errors and the summary go to stderr,
// so stdout can be piped.
constexpr const char* kUsage =
    "usage: levelcheck [--assets DIR] [--sounds] (--all | LEVEL...)\n"
    "       levelcheck [--assets DIR] --sheet (--all | LEVEL...) [--out DIR]\n"
    "Checks level scenes and their timeline files without playing them: the scene builds (dormant, as\n"
    "the game would build it), every reference resolves, every caption is in the English table, every\n"
    "choice key is unique and has a timeline, every timeline has a positive duration, every chain of\n"
    "choices ends, and a winning path leads from the opening timeline. Prints one line per problem,\n"
    "\"file:line:column: message\", and exits 1 when there is any (0 when there is none, 2 on a usage\n"
    "error).\n"
    "\n"
    "  --all          every level of the build list (the assets' build.json entries after the start-up\n"
    "                 scene), and the list itself: a missing level file, a level listed twice, no level\n"
    "  LEVEL          a level's resource path (levels/Level07), its scene file\n"
    "                 (assets/levels/Level07.scene) or its build index (7)\n"
    "  --assets DIR   the assets folder (default: the one this program was built with)\n"
    "  --sounds       also list each level's sound cues (timeline, time, clip); a missing sound or a\n"
    "                 description that does not render is a problem either way\n"
    "  --sheet        instead of checking, plays each level in the game (headless) and writes its contact\n"
    "                 sheet, DIR/Level07.png: every choice along the level's paths, a row each, with\n"
    "                 frames of its timeline at the start, middle and end, its caption and outcome;\n"
    "                 exits 1 when a sheet cannot be made or written, 2 for a level not in the build list\n"
    "  --out DIR      where --sheet writes (default: the current folder; made when missing)\n"
    "  --help         this text\n";

// Returns the status as well as printing, so a caller in main can end with "return Usage(...)" and
// exit with 2.
int Usage(const std::string& error) {
    std::cerr << "levelcheck: " << error << "\n" << kUsage;
    return 2;
}

// Digits only, so "7" and "007" are build indexes, while "-1", "7a" and the empty string are not
// and get treated as paths.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A level named on the command line as its resource path.
std::string ResourcePath(std::string arg, const std::string& assets) {
    const std::string ext = ".scene";
    // Only a name ending in .scene is rewritten; levels/Level07 comes back unchanged. The strict
    // comparison leaves a bare ".scene" alone instead of cutting it to nothing.
    if (arg.size() > ext.size() && arg.compare(arg.size() - ext.size(), ext.size(), ext) == 0) {
        arg.resize(arg.size() - ext.size());
        // The chosen folder is tried first, then the literal assets/. With --assets /data, both
        // /data/levels/Level07.scene and assets/levels/Level07.scene become levels/Level07.
        for (const std::string& prefix : {assets + "/", std::string("assets/")})
            if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
    }
    return arg;
}

// The level's sound cues on stderr ("levels/Level01: 6 sound cues: open 0.15 s audio/story/rain, ..."), so
// that stdout stays the list of problems.
void ReportSounds(const std::string& level, bool list, std::vector<levelcheck::Problem>& problems) {
    // Runs even when nothing is to be listed, because it also adds sound problems to the shared
    // list; the flag controls only the printing.
    const auto cues = levelcheck::SoundCues(level, problems);
    if (!list) return;
    std::cerr << level << ": " << cues.size() << (cues.size() == 1 ? " sound cue" : " sound cues");
    for (size_t i = 0; i < cues.size(); ++i) std::cerr << (i ? ", " : ": ") << cues[i].Text();
    std::cerr << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = CROSSROADS_ASSET_DIR;
    bool all = false, sounds = false, sheet = false, outGiven = false;
    std::string out = ".";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Acts as soon as it is met, so a bad option before it still ends in a usage error.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--all") {
            all = true;
        } else if (a == "--sounds") {
            sounds = true;
        } else if (a == "--assets") {
            if (++i >= argc) return Usage("--assets needs a folder");
            assets = argv[i];
        } else if (a == "--sheet") {
            sheet = true;
        } else if (a == "--out") {
            if (++i >= argc || !*argv[i]) return Usage("--out needs a folder");
            out = argv[i];
            outGiven = true;
        } else if (a.rfind("--", 0) == 0) {
            // Only a double dash marks an option here; an argument such as "-x" falls through and
            // is taken as a level name.
            return Usage("unknown option " + a);
        } else {
            args.push_back(a);
        }
    }
    // True in both bad cases: --all together with levels (true == true), and neither of them
    // (false == false).
    if (all == !args.empty())
        return Usage(all ? "--all or levels, not both" : "name the levels to check, or --all");
    while (assets.size() > 1 && assets.back() == '/') assets.pop_back();
    // Tested after the loop, so --out may come before --sheet.
    if (outGiven && !sheet) return Usage("--out goes with --sheet");
    if (sheet) {
        // Build indexes are passed on as typed; other names are reduced to resource paths first.
        for (std::string& a : args)
            if (!IsNumber(a)) a = ResourcePath(a, assets);
        return levelcheck::RunSheets(assets, all, args, out, std::cout, std::cerr);
    }

    engine::EngineConfig config;
    config.assetsDir = assets;
    config.consoleLog = false;
    engine::Engine engine(config);
    // Every type a level scene may hold: the scene is built (dormant) as the game would build it.
    engine::RegisterRenderTypes();
    engine::RegisterUITypes();
    engine::RegisterTimelineTypes();
    l10n::RegisterTypes();
    game::RegisterTypes();

    std::vector<levelcheck::Problem> problems;
    std::vector<std::string> levels;
    if (all) {
        // Faults in the build list itself are reported as problems here, and the levels it returns
        // are still checked.
        levels = levelcheck::LevelsInBuild(problems);
    }
    for (const std::string& a : args) {
        if (IsNumber(a)) {
            // A separate list: when a level is asked for by index, a faulty build list ends the
            // run as a usage error instead of joining the reported problems.
            std::vector<levelcheck::Problem> buildProblems;
            std::vector<std::string> inBuild = levelcheck::LevelsInBuild(buildProblems);
            // The text is all digits, so only its size can go wrong: strtoul gives its largest
            // value on overflow, which the range test below rejects.
            const size_t index = std::strtoul(a.c_str(), nullptr, 10);
            // Build index 0 is the start-up scene: the levels follow it.
            if (!buildProblems.empty() || index < 1 || index > inBuild.size())
                return Usage("no level at build index " + a);
            // Index 7 is element 6, since the list leaves out the start-up scene.
            levels.push_back(inBuild[index - 1]);
        } else {
            levels.push_back(ResourcePath(a, assets));
        }
    }
    // A level named twice is checked, reported and counted twice.
    for (const std::string& level : levels) {
        for (auto& p : levelcheck::CheckLevel(level, true)) problems.push_back(std::move(p));
        // Must stay inside the loop, so that one level's objects are gone before the next scene is
        // built.
        engine.Step(0);  // tears down the objects the check built
        ReportSounds(level, sounds, problems);
    }
    for (const auto& p : problems) std::cout << p.Text() << "\n";
    // Reads, for example, "levelcheck: 1 level, no problems" or "levelcheck: 3 levels, 1 problem".
    std::cerr << "levelcheck: " << levels.size() << (levels.size() == 1 ? " level, " : " levels, ")
              << (problems.empty() ? "no" : std::to_string(problems.size()))
              << (problems.size() == 1 ? " problem" : " problems") << "\n";
    return problems.empty() ? 0 : 1;
}
