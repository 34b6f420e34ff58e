#pragma once
// The track message the game's event tracker posts to /track.do, read and checked by the local backend,
// and the request signature that guards it.
//
//   std::string reason;
//   if (!trackserver::SignatureMatches(body, key, signHeader)) return 401;
//   std::optional<trackserver::TrackMessage> msg = trackserver::ParseTrackMessage(body, &reason);
//   if (!msg) return 400;                       // reason says what was wrong, e.g. "events[3].level: not an
//   integer" for (const auto& e : msg->events) ...
//
// A message is a JSON object with exactly the members "app", "client", "uid", "ver" (strings),
// "confVersion" (integer), "fbid" (string or null) and "events": an array of objects with "action"
// (string), "level" (integer), "time" (decimal text) and any number of values "v1", "v2", ... (strings).
// Anything else is refused: this backend exists to catch a client that sends something it should not.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trackserver {

struct TrackEvent {
    std::string action;
    int64_t level = 0;
    std::string time;  // seconds since 1970 UTC, as the client sent the text
    // ("v1", "a"), ("v4", "d"): the client leaves empty values out, so numbers may be skipped.
    std::vector<std::pair<std::string, std::string>> values;
};

struct TrackMessage {
    std::string app;
    std::string client;
    std::string uid;
    int64_t confVersion = 0;
    std::string ver;
    std::optional<std::string> fbid;
    std::vector<TrackEvent> events;
};

// The message in the body, or nullopt with the reason in *reason.
std::optional<TrackMessage> ParseTrackMessage(std::string_view body, std::string* reason = nullptr);

// Lower-case hexadecimal MD5 of the bytes.
std::string Md5Hex(std::string_view data);
// Whether sign is the MD5 of the body directly followed by the key (compared in constant time).
bool SignatureMatches(std::string_view body, std::string_view key, std::string_view sign);

}  // namespace trackserver
