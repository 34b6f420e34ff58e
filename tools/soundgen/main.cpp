// soundgen: renders sound descriptions (.synth) with the game's own synthesiser, reports their length and
// levels, and writes them as WAV files for listening and measuring (see README.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: soundgen [--out DIR] FILE.synth|DIR...\n"
    "Renders each sound description (a folder: every .synth file under it) with the game's synthesiser\n"
    "and prints one line per sound: seconds, sample rate, peak and RMS level in dBFS. Errors are printed as\n"
    "\"file:line:column: message\" (an unknown note, a negative duration, ...). Exits 1 when any file has\n"
    "an error or a sound peaks above -1 dBFS, 0 otherwise, 2 on a usage error.\n"
    "\n"
    "  --out DIR   also write each sound as a 16-bit WAV file under DIR (same relative name, .wav)\n"
    "  --help      this text\n";

// Full scale, 1.0, is 0 dBFS and 0.5 is about -6.0. Silence has no logarithm and is given as minus
// infinity.
double Dbfs(double linear) {
    return linear > 0 ? 20.0 * std::log10(linear) : -std::numeric_limits<double>::infinity();
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--out") {
            // The comma operator prints the message first and then makes 2 the value returned.
            if (i + 1 >= argc) return std::cerr << "soundgen: --out needs a folder\n" << kUsage, 2;
            out = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return std::cerr << "soundgen: unknown option " << a << "\n" << kUsage, 2;
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty()) return std::cerr << "soundgen: no description named\n" << kUsage, 2;

    // Each file with the name it is reported under (relative to the folder it was found in).
    std::vector<std::pair<fs::path, fs::path>> files;
    // The folder "sfx" holding "sfx/ui/click.synth" gives the name "ui/click.synth", which later
    // becomes DIR/ui/click.wav. A file named directly keeps only its file name and so lands in DIR
    // itself.
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (fs::is_directory(input, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(input, ec))
                if (e.is_regular_file() && e.path().extension() == ".synth")
                    files.emplace_back(e.path(), fs::relative(e.path(), input));
        } else if (fs::is_regular_file(input, ec)) {
            files.emplace_back(input, fs::path(input).filename());
        } else {
            std::cerr << "soundgen: cannot read " << input << "\n";
            return 2;
        }
    }
    // Directory iteration has no defined order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    int failures = 0;
    for (const auto& [file, name] : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto clip = engine::Synth::FromSynthText(file.string(), text.str(), error);
        // A faulty description is counted and skipped, so one run reports the errors of all files.
        if (!clip) {
            std::cout << error << "\n";
            ++failures;
            continue;
        }
        double peak = 0, energy = 0;
        // The samples 0.5 and -0.5 give a peak of 0.5 and an energy of 0.5, hence an RMS of 0.5.
        // The sums are kept in double so that long sounds lose little precision.
        for (float s : clip->data()) {
            peak = std::max(peak, static_cast<double>(std::abs(s)));
            energy += static_cast<double>(s) * s;
        }
        // A clip without samples would divide by zero; it counts as silence instead.
        const double rms =
            clip->data().empty() ? 0 : std::sqrt(energy / static_cast<double>(clip->data().size()));
        char line[256];
        // snprintf cuts a very long name short at the buffer's end.
        std::snprintf(line, sizeof line, "%-32s %6.3f s %6d Hz  peak %6.1f dBFS  rms %6.1f dBFS",
                      name.string().c_str(), clip->length(), clip->frequency(), Dbfs(peak), Dbfs(rms));
        std::cout << line << "\n";
        // Compared as linear values, not in decibels. No single place in the description is at
        // fault, so the message points at 1:1, and the WAV is still written.
        if (peak > engine::Synth::kCeiling) {
            std::cout << file.string() << ":1:1: peaks above -1 dBFS\n";
            ++failures;
        }
        if (!out.empty()) {
            fs::path target = fs::path(out) / name;
            target.replace_extension(".wav");
            // An output stream does not create folders, so those in the relative name have to
            // exist first.
            fs::create_directories(target.parent_path());
            auto wav = clip->ToWav();
            std::ofstream(target, std::ios::binary)
                .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        }
    }
    // The summary goes to standard error, leaving only the lines about sounds on standard output.
    // A file adds at most one failure, as a faulty description never reaches the peak check.
    std::cerr << "soundgen: " << files.size() << (files.size() == 1 ? " sound, " : " sounds, ") << failures
              << " with problems\n";
    return failures ? 1 : 0;
}
