#pragma once
// FileUtil: whole-file reads and writes, renaming, and a directory copy with optional mirroring. Every
// operation catches its own errors and reports them through its result (nothing is logged, nothing thrown),
// except CopyDirectory, which has no result and writes one log line when it cannot finish.
// Text is UTF-8; reading drops a leading byte-order mark, writing writes none.
//
//   if (!FileUtil::WriteAllText(folder + "/save.json", text)) { ... }
//   std::optional<std::string> text = FileUtil::ReadAllText(folder + "/save.json");
//   FileUtil::CopyDirectory("assets/levels", "out/levels", "*.json", true, true);
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OrbKit::Utils {

class FileUtil {
public:
    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);
    // Creates or replaces the file.
    static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
    static std::optional<std::string> ReadAllText(const std::string& path);
    static bool WriteAllText(const std::string& path, std::string_view contents);

    // A file moves to newName in its own folder, a folder to newName beside it. False when path names
    // neither, or when newName already exists (nothing is replaced).
    static bool RenameFile(const std::string& path, const std::string& newName);

    // Text and bytes are both UTF-8 here; kept for the callers that convert explicitly.
    static std::string ByteArrToString(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> StringToByteArr(std::string_view text);

    // Copies every file below sourcePath whose name matches fileFilter ('*' and '?' wildcards; "*.*" and
    // "*" match every name) to the same relative place below destinationPath, creating the folders, replacing
    // existing files. skipMetaFile leaves out files ending in ".meta". With sync, files and folders below the
    // destination that the copy did not produce are deleted, except a ".meta" file whose base file was
    // copied while skipMetaFile is set. Nothing happens when the paths are equal or the source is missing;
    // a destination inside the source is refused with a log line, since the copy would feed on itself.
    static void CopyDirectory(const std::string& sourcePath, const std::string& destinationPath,
                              std::string_view fileFilter = "*", bool skipMetaFile = true, bool sync = false);

    // Whether a file name matches a filter as CopyDirectory applies it.
    static bool MatchesFilter(std::string_view fileName, std::string_view fileFilter);
};

}  // namespace OrbKit::Utils
