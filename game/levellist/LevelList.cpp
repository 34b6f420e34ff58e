/*
 * Reads the build list into level paths and checks it, collecting problems with their positions
 * instead of stopping at the first bad entry. Read() parses the file, walks the entries after the
 * first and records both the paths and what is wrong with them. Current() keeps one such result
 * per engine and replaces it when the assets folder differs, and Summary() condenses the result to
 * one line.
 */
#include "game/levellist/LevelList.h"

#include <filesystem>
#include <map>

#include "engine/core/DataValue.h"
#include "engine/core/EngineLocal.h"
#include "engine/data/DataParser.h"
#include "engine/data/Resources.h"

namespace game {

namespace {

// "build.json:3:5: message" from the parser, taken apart into its position and message.
LevelListProblem FromParserError(const std::string& error) {
    // Text that does not have the expected shape is kept whole as the message, at position 0:0.
    LevelListProblem p{0, 0, error};
    const std::string prefix = std::string(LevelList::kFile) + ":";
    if (error.rfind(prefix, 0) != 0) return p;
    const size_t a = prefix.size(), b = error.find(':', a);
    const size_t c = b == std::string::npos ? b : error.find(':', b + 1);
    if (c == std::string::npos) return p;
    p.line = std::atoi(error.substr(a, b - a).c_str());
    p.column = std::atoi(error.substr(b + 1, c - b - 1).c_str());
    p.message = error.substr(c + 1 + (error.size() > c + 1 && error[c + 1] == ' ' ? 1 : 0));
    return p;
}

bool IsSceneFile(const std::string& assetsDir, const std::string& path) {
    // With an error_code the check returns false on a file system error instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(assetsDir + "/" + path + ".scene", ec);
}

}  // namespace

std::string LevelListProblem::Text() const {
    return std::string(LevelList::kFile) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
           message;
}

LevelList LevelList::Read(const std::string& assetsDir) {
    LevelList list;
    // Set before parsing, so a failed read is remembered for this folder too and Current() does
    // not parse the broken file again on each call.
    list.readFrom_ = assetsDir;
    std::string error;
    auto doc = engine::DataParser::ParseFile(assetsDir + "/" + kFile, kFile, error);
    if (!doc) {
        list.problems_.push_back(FromParserError(error));
        return list;
    }
    const engine::DataValue* scenes = doc->IsObject() ? doc->Get("scenes") : nullptr;
    if (!scenes || !scenes->IsArray()) {
        list.problems_.push_back({doc->line, doc->column, "expected {\"scenes\": [\"scenes/Start\", ...]}"});
        return list;
    }
    // emplace keeps the first index: a path at 2, 5 and 7 is reported as 2 and 5, then as 2 and 7.
    // Entries that failed an earlier check never get here, so an entry adds at most one problem.
    std::map<std::string, size_t> firstIndex;  // level path -> its build index
    for (size_t index = 1; index < scenes->items.size(); ++index) {
        const engine::DataValue& entry = scenes->items[index];
        // Pushed before any check, so a bad entry still takes its place and levels_[index - 1]
        // stays in step with the build index.
        list.levels_.push_back(entry.IsString() ? entry.text : std::string());
        const std::string where = " (build index " + std::to_string(index) + ")";
        if (!entry.IsString() || entry.text.empty()) {
            list.problems_.push_back(
                {entry.line, entry.column, "expected a scene path such as \"levels/Level07\"" + where});
            continue;
        }
        // The path test comes first, so a path it rejects is never looked up on disk.
        if (!engine::Resources::IsSafePath(entry.text) || !IsSceneFile(assetsDir, entry.text)) {
            list.problems_.push_back(
                {entry.line, entry.column, "no scene file " + entry.text + ".scene in the assets" + where});
            continue;
        }
        // The same level twice would be played twice and shown twice in the level list, and its name
        // would stand for two build indices.
        if (auto [it, fresh] = firstIndex.emplace(entry.text, index); !fresh)
            list.problems_.push_back({entry.line, entry.column,
                                      entry.text + " is listed twice: build index " +
                                          std::to_string(it->second) + " and " + std::to_string(index) +
                                          "; a level has one build index"});
    }
    if (list.levels_.empty())
        list.problems_.push_back({scenes->line, scenes->column,
                                  "the build list holds no levels: list them after the start-up scene, "
                                  "\"levels/Level01\" at build index 1"});
    return list;
}

const LevelList& LevelList::Current() {
    LevelList& current = engine::EngineLocal<LevelList>();
    const std::string dir = engine::Resources::AssetsDir();
    // The assignment reuses the same object: references from earlier calls then see the new list,
    // but iterators into its vectors no longer hold. An empty folder name is read on every call,
    // since it would equal the readFrom_ of a list never read.
    if (current.readFrom_ != dir || dir.empty()) current = Read(dir);
    return current;
}

std::string LevelList::Summary() const {
    if (problems_.empty()) return std::string(kFile) + ": " + std::to_string(count()) + " levels";
    std::string line = problems_.front().Text();
    // With 3 problems the line shows the first and "(and 2 more".
    if (problems_.size() > 1)
        line += " (and " + std::to_string(problems_.size() - 1) + " more: levelcheck --all lists them)";
    return line;
}

}  // namespace game
