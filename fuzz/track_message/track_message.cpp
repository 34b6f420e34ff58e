// Fuzzes the tracking backend's streaming message reader: any body either reads as a track message or is
// refused with a reason; nothing nests deeper than the message, so hostile nesting costs nothing; and a
// message that reads, written again as the tracker writes it, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/track-server/TrackMessage.h"

namespace {

std::string Write(const trackserver::TrackMessage& msg) {
    nlohmann::ordered_json doc;
    doc["app"] = msg.app;
    doc["client"] = msg.client;
    doc["uid"] = msg.uid;
    doc["confVersion"] = msg.confVersion;
    doc["ver"] = msg.ver;
    doc["fbid"] = msg.fbid ? nlohmann::ordered_json(*msg.fbid) : nlohmann::ordered_json(nullptr);
    doc["events"] = nlohmann::ordered_json::array();
    for (const auto& event : msg.events) {
        nlohmann::ordered_json item;
        item["action"] = event.action;
        item["level"] = event.level;
        item["time"] = event.time;
        for (const auto& [key, value] : event.values) item[key] = value;
        doc["events"].push_back(std::move(item));
    }
    return doc.dump();
}

bool Same(const trackserver::TrackMessage& a, const trackserver::TrackMessage& b) {
    if (a.app != b.app || a.client != b.client || a.uid != b.uid || a.confVersion != b.confVersion ||
        a.ver != b.ver || a.fbid != b.fbid || a.events.size() != b.events.size())
        return false;
    for (size_t i = 0; i < a.events.size(); ++i) {
        const auto &x = a.events[i], &y = b.events[i];
        if (x.action != y.action || x.level != y.level || x.time != y.time || x.values != y.values)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto msg = trackserver::ParseTrackMessage(body, &reason);
    if (!msg) {
        if (reason.empty()) std::abort();
        return 0;
    }
    const auto again = trackserver::ParseTrackMessage(Write(*msg));
    if (!again || !Same(*msg, *again)) std::abort();
    return 0;
}
