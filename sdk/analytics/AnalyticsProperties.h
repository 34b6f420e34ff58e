#pragma once
// The property dictionary of an analytics call: keys in the order they were first set, each with a text,
// a 32-bit integer, a number or a UTC time.
//
//   sdk::analytics::Properties p;
//   p.Set("level", 3).Set("from", "Max").Set("reg_time", sdk::analytics::UtcTime{ticks});
//   p.Set("level", 4);                       // replaces the value, keeps the place
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk::analytics {

// A UTC time in 100 ns ticks since 1970-01-01 00:00 UTC.
struct UtcTime {
    std::int64_t ticks = 0;
    friend bool operator==(UtcTime a, UtcTime b) { return a.ticks == b.ticks; }
};

using Value = std::variant<std::string, std::int32_t, double, UtcTime>;

class Properties {
public:
    Properties& Set(const std::string& key, Value value);
    Properties& Set(const std::string& key, const char* text) { return Set(key, Value(std::string(text))); }
    Properties& Set(const std::string& key, int value) {
        return Set(key, Value(static_cast<std::int32_t>(value)));
    }
    Properties& Set(const std::string& key, double value) { return Set(key, Value(value)); }
    const Value* Find(const std::string& key) const;
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    // The dictionary as a JSON object, keys in order; times as "2026-12-25T02:01:50.123Z".
    std::string ToJson() const;

private:
    std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace sdk::analytics
