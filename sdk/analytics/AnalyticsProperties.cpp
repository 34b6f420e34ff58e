/*
 * Keeps key-value pairs in a vector searched from the front, which preserves insertion order, and
 * turns them into JSON text through an ordered object.
 */
#include "sdk/analytics/AnalyticsProperties.h"

#include <nlohmann/json.hpp>

#include "sdk/common/CallRecord.h"

namespace sdk::analytics {

Properties& Properties::Set(const std::string& key, Value value) {
    for (auto& [k, v] : entries_)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    entries_.emplace_back(key, std::move(value));
    return *this;
}

// The pointer refers into entries_: a later Set that adds a key may reallocate the vector and
// leave it dangling.
const Value* Properties::Find(const std::string& key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return &v;
    return nullptr;
}

std::string Properties::ToJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : entries_) {
        // A structured binding is captured through a named reference (not every compiler takes it plain).
        std::visit(
            [&object, &key = key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, UtcTime>)
                    object[key] = IsoUtcText(v.ticks);
                else
                    object[key] = v;
            },
            value);
    }
    // Indent -1 keeps the object on one line, and invalid UTF-8 is replaced instead of throwing.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sdk::analytics
