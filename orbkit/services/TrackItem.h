#pragma once
// TrackItem: one event recorded by the tracker. The queue file keeps the persistent ones field by field in
// this order and with these widths (Int32, String, String[], Int32, Int32, String, Boolean), as the
// class "OrbKit.TrackItem" of the game's main assembly: files written by earlier versions stay readable.
//
//   TrackItem item;
//   item.time = static_cast<int32_t>(TimeUtil::GetUTCTimestamp());
//   item.action = "level_win";
//   item.v = {"3", std::nullopt, ""};      // null and empty values are left out of the message
//   item.appVersion = Application::version();
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class NrbfFieldList;
}

namespace OrbKit {

// Event values in order; an entry may be null.
using TrackValues = std::vector<std::optional<std::string>>;

struct TrackItem {
    int32_t time = 0;  // seconds since 1970-01-01 00:00 UTC, fraction cut off
    std::string action;
    TrackValues v;
    int32_t level = 0;
    int32_t confVersion = 0;
    std::string appVersion;
    bool persist = true;  // whether the event goes into the queue file

    bool operator==(const TrackItem&) const = default;

    // The members of the serialized class, for engine::NrbfListFormat.
    static void NrbfFields(engine::NrbfFieldList<TrackItem>& fields);
};

}  // namespace OrbKit
