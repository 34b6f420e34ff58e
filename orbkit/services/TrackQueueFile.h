#pragma once
// TrackQueueFile: the tracker's queue file, a .NET binary serialization stream ([MS-NRBF]) whose root is a
// List<OrbKit.TrackItem> of the game's main assembly, so the file the game has always written stays
// readable both ways. Writing replaces the file atomically (temporary file, fsync, rename): a crash during a
// save leaves the old file or the new one, never a torn one.
//
//   std::string error;
//   if (!TrackQueueFile::Write(path, items, &error)) engine::Log::Warning(error);
//   std::optional<std::vector<TrackItem>> back = TrackQueueFile::Read(path, &error);   // nullopt: unreadable
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "orbkit/services/TrackItem.h"

namespace OrbKit {

class TrackQueueFile {
public:
    static constexpr const char* kItemClass = "OrbKit.TrackItem";
    static constexpr const char* kAssembly =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The items of the file; nullopt with the reason in *error when it is missing, unreadable or not a
    // queue file. Nothing is logged.
    static std::optional<std::vector<TrackItem>> Read(const std::string& path, std::string* error = nullptr);
    static std::optional<std::vector<TrackItem>> Decode(std::span<const uint8_t> bytes,
                                                        std::string* error = nullptr);

    // Writes every item given (the caller picks the persistent ones); false with the reason in *error.
    static bool Write(const std::string& path, const std::vector<TrackItem>& items,
                      std::string* error = nullptr);
    static std::vector<uint8_t> Encode(const std::vector<TrackItem>& items);
};

}  // namespace OrbKit
