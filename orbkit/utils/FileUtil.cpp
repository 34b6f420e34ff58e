/*
 * Reads and writes whole files in binary mode, renames entries and copies directory trees.
 * WriteAllText goes through WriteAllBytes, while ReadAllText reads on its own and strips a
 * byte-order mark. CopyDirectory works in phases whose order matters: list the source, create the
 * folders, copy the matching files and, with sync, delete what was not recorded as kept. Those
 * records are path strings made by Key, so copying and cleanup must both build them that way.
 */
#include "orbkit/utils/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/core/Log.h"

namespace OrbKit::Utils {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMetaSuffix = ".meta";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Walks both strings once and, on a mismatch, returns to the latest '*' and lets it take one more
// character. For "aab" against "*ab", the first try fails at the second 'a'; the star then takes
// the first 'a' and the rest matches.
bool WildcardMatch(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing; starP and starN remember where to resume if that
            // fails.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Pattern left over after the name ends means no match: "a" fails against "ab".
    return p == pattern.size();
}

// Normalizes by text alone, without touching the disk, so "out/./a" and "out/a" give the same key.
std::string Key(const fs::path& path) {
    return path.lexically_normal().generic_string();
}

// Compares whole path components: "/a/bc" relative to "/a/b" is "../bc" and so outside, although
// the text shares a prefix. Equal paths give "." and count as inside, so the caller tests equality
// first.
bool IsInside(const fs::path& inner, const fs::path& outer) {
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::optional<std::vector<std::uint8_t>> FileUtil::ReadAllBytes(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return std::nullopt;  // opening one "succeeds" and reads nothing
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

bool FileUtil::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Truncation discards the old contents on opening, so a write that fails later does not bring
    // them back.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so it has to come before the check for a late write error to be
    // seen.
    file.close();
    return !file.fail();
}

std::optional<std::string> FileUtil::ReadAllText(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

bool FileUtil::WriteAllText(const std::string& path, std::string_view contents) {
    return WriteAllBytes(path, {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
}

bool FileUtil::RenameFile(const std::string& path, const std::string& newName) {
    std::error_code error;
    const fs::path from(path);
    if (!fs::is_regular_file(from, error) && !fs::is_directory(from, error)) return false;
    // The check below uses symlink_status, which does not follow links, so even a dangling link
    // with the new name counts as taken.
    const fs::path to = from.parent_path() / newName;
    // The platform's move refuses an existing target; rename(2) would silently replace a file.
    if (fs::exists(fs::symlink_status(to, error))) return false;
    fs::rename(from, to, error);
    return !error;
}

std::string FileUtil::ByteArrToString(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> FileUtil::StringToByteArr(std::string_view text) {
    return {text.begin(), text.end()};
}

bool FileUtil::MatchesFilter(std::string_view fileName, std::string_view fileFilter) {
    // "*.*" needs this shortcut: the matcher would demand a real dot and reject a name such as
    // "README".
    if (fileFilter.empty() || fileFilter == "*" || fileFilter == "*.*") return true;
    return WildcardMatch(fileName, fileFilter);
}

void FileUtil::CopyDirectory(const std::string& sourcePath, const std::string& destinationPath,
                             std::string_view fileFilter, bool skipMetaFile, bool sync) {
    if (sourcePath == destinationPath) return;
    std::error_code error;
    const fs::path source(sourcePath);
    const fs::path destination(destinationPath);
    if (!fs::is_directory(source, error)) return;
    // Resolved paths catch what the text comparison above misses, such as "a" and "./a". The weak
    // form is used because the destination may not exist yet.
    const fs::path absoluteSource = fs::weakly_canonical(fs::absolute(source, error), error);
    const fs::path absoluteDestination = fs::weakly_canonical(fs::absolute(destination, error), error);
    if (absoluteSource == absoluteDestination) return;
    if (IsInside(absoluteDestination, absoluteSource)) {
        engine::Log::Error("FileUtil.CopyDirectory: destination " + destinationPath + " lies inside source " +
                           sourcePath);
        return;
    }
    try {
        // Each entry goes to the same place relative to the destination (only the leading source part of
        // its path is replaced, never a later folder that happens to share the source's name).
        std::set<std::string> keptFolders;
        std::set<std::string> keptFiles;
        std::vector<fs::path> sourceFolders;
        std::vector<fs::path> sourceFiles;
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (entry.is_directory())
                sourceFolders.push_back(entry.path());
            else if (entry.is_regular_file())
                sourceFiles.push_back(entry.path());
        }
        // The filter does not apply to folders: one without a matching file is still created, and
        // sync keeps it.
        for (const fs::path& folder : sourceFolders) {
            const fs::path target = destination / folder.lexically_relative(source);
            fs::create_directories(target);
            if (sync) keptFolders.insert(Key(target));
        }
        // Needed when the source has no subfolders, as the loop above then creates nothing and
        // copy_file does not make folders.
        fs::create_directories(destination);
        for (const fs::path& file : sourceFiles) {
            const std::string name = file.filename().string();
            if (!MatchesFilter(name, fileFilter)) continue;
            if (skipMetaFile && EndsWith(name, kMetaSuffix)) continue;
            const fs::path target = destination / file.lexically_relative(source);
            fs::copy_file(file, target, fs::copy_options::overwrite_existing);
            if (sync) keptFiles.insert(Key(target));
        }
        // From here on things are deleted. Files the filter left out were not recorded, so with
        // "*.json" an "a.txt" in the destination goes even if the source has one too.
        if (!sync) return;
        // Collected first and removed after the walk, so that the iterator does not run over a
        // tree that is changing.
        std::vector<fs::path> strayFolders;
        for (const auto& entry : fs::recursive_directory_iterator(destination)) {
            if (entry.is_directory() && !keptFolders.contains(Key(entry.path())))
                strayFolders.push_back(entry.path());
        }
        for (const fs::path& folder : strayFolders)
            fs::remove_all(folder);  // a parent may have taken it already
        // A second walk, made after the folders are gone, so it lists only files that still exist.
        std::vector<fs::path> strayFiles;
        for (const auto& entry : fs::recursive_directory_iterator(destination)) {
            if (entry.is_directory()) continue;
            const std::string key = Key(entry.path());
            if (keptFiles.contains(key)) continue;
            // Cuts the suffix off the key and looks up the rest: "out/a.json.meta" stays if
            // "out/a.json" was copied. Only files are looked up, so a ".meta" named after a folder
            // is not kept by this.
            if (skipMetaFile && EndsWith(key, kMetaSuffix) &&
                keptFiles.contains(key.substr(0, key.size() - kMetaSuffix.size()))) {
                continue;
            }
            strayFiles.push_back(entry.path());
        }
        for (const fs::path& file : strayFiles) fs::remove(file);
    } catch (const fs::filesystem_error& e) {
        // An error ends the operation where it stands: finished copies and deletions remain, and a
        // failed copy means the sync deletions are not reached.
        engine::Log::Error(std::string("FileUtil.CopyDirectory: ") + e.what());
    }
}

}  // namespace OrbKit::Utils
