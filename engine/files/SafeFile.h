#pragma once
// Reading and replacing the files the game keeps (queues, identifiers, configuration) without trusting
// what sits at the path.
//
//   std::string error;
//   auto bytes = SafeFile::Read(path, 16 << 20, &error);   // nullopt: missing, not a regular file, too big
//   if (!SafeFile::Replace(path, bytes, &error)) Log::Warning(error);
//
// Only regular files are read: a directory, a named pipe (which would block until a writer comes) or a
// device (which may never end) is refused at once, and so is a file larger than the limit given. Replace
// writes a temporary file beside the target, flushes it to disk and renames it over the target, so a crash
// leaves the old file or the new one. It refuses to replace anything that is not a regular file (a
// directory, a device, a named pipe, a symbolic link): the rename would turn it into a file of ours.
// Nothing here logs; errors name the path and the reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SafeFile {
public:
    static std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes,
                                                    std::string* error = nullptr);
    static std::optional<std::string> ReadText(const std::string& path, size_t maxBytes,
                                               std::string* error = nullptr);

    static bool Replace(const std::string& path, std::span<const uint8_t> bytes,
                        std::string* error = nullptr);
    static bool Replace(const std::string& path, std::string_view text, std::string* error = nullptr);

    // Why path may not be replaced ("a named pipe, not a regular file"); empty when it may (a regular
    // file or nothing at all).
    static std::string WhyNotReplaceable(const std::string& path);
};

}  // namespace engine
