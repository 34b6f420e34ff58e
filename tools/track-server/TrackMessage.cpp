/*
 * Turns a JSON body into a TrackMessage, refusing whatever departs from the expected shape, and
 * separately checks a body's MD5 signature. ParseTrackMessage lets the JSON library's event parser
 * drive MessageReader, which writes straight into the message and stops the parse at the first
 * refusal, keeping the reason. Its calls are tied together by the nesting depth, the latest key
 * and two bit sets of members already seen: a key is only remembered, the value after it is
 * checked and stored, and a closing brace checks for missing members. Parsing and signature
 * checking do not call each other, so their order is up to the caller.
 */
#include "tools/track-server/TrackMessage.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <nlohmann/json.hpp>

namespace trackserver {
namespace {

using Json = nlohmann::ordered_json;

// A null reason is allowed; the caller then learns only that the parse failed.
bool Fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

bool IsValueKey(const std::string& key) {
    // "v1", "v2", ... "v10": no "v0", no leading zeros, nothing after the digits.
    if (key.size() < 2 || key[0] != 'v' || key[1] < '1' || key[1] > '9') return false;
    for (size_t i = 2; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// "-5" and "007" pass, while "", "-", "+5" and "1.5" do not. The text is never converted here, so
// its length and size are not limited.
bool IsDecimalText(const std::string& text) {
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Reads the message as the JSON parser meets it, checking each member as it comes and keeping only the
// message itself: no document tree is built, and a value nested where the message has none (an array for
// a level, "[[[[...") is refused the moment it opens. So parsing takes memory in proportion to the events
// stored, and the nesting depth never passes the message's own three levels, whatever the body holds.
class MessageReader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // Keeps a reference, so the message has to outlive the reader.
    explicit MessageReader(TrackMessage& msg) : msg_(msg) {}
    const std::string& reason() const { return reason_; }

    // Null has a kind of its own because fbid accepts it.
    bool null() { return Scalar(Kind::Null, {}, 0); }
    bool boolean(bool) { return Scalar(Kind::Other, {}, 0); }
    bool number_integer(number_integer_t value) { return Scalar(Kind::Integer, {}, value); }
    bool number_unsigned(number_unsigned_t value) {
        // The parser reports non-negative integers as unsigned. One above INT64_MAX, such as
        // 9223372036854775808, does not fit the signed field and is refused as out of range.
        if (value > static_cast<uint64_t>(INT64_MAX)) return Scalar(Kind::OutOfRange, {}, 0);
        return Scalar(Kind::Integer, {}, static_cast<int64_t>(value));
    }
    bool number_float(number_float_t, const string_t&) { return Scalar(Kind::Other, {}, 0); }
    bool string(string_t& value) { return Scalar(Kind::String, std::move(value), 0); }
    bool binary(binary_t&) { return Scalar(Kind::Other, {}, 0); }

    // An object is welcome in two places only: as the message itself (depth 0) and as an element
    // of events (depth 2).
    bool start_object(std::size_t) {
        if (depth_ == 0) return Enter();
        if (depth_ == 2) {
            msg_.events.emplace_back();
            // Each event starts with no members seen; otherwise the second one would be refused
            // for repeating the first one's.
            seen_ = 0;
            return Enter();
        }
        // Scalar refuses Kind::Other for every key, which matters here: depth_ was not raised, so
        // going on would put the closing brace out of step.
        return Scalar(Kind::Other, {}, 0);
    }
    bool start_array(std::size_t) {
        if (depth_ == 0) return Refuse("body is not a JSON object");
        if (depth_ == 1 && key_ == "events") {
            if (!Once(kEvents)) return false;
            return Enter();
        }
        return Scalar(Kind::Other, {}, 0);
    }
    // Only the events array is ever entered, so this goes back from depth 2 to depth 1.
    bool end_array() {
        --depth_;
        return true;
    }
    // The name is judged when its value arrives, because the checks need both.
    bool key(string_t& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() {
        --depth_;
        // Closing an event goes from 3 to 2, closing the message from 1 to 0.
        if (depth_ == 2) return EventDone();
        return depth_ != 0 || MessageDone();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        // A reason already recorded is more precise and is kept.
        if (reason_.empty()) reason_ = "body is not JSON";
        return false;
    }

private:
    enum class Kind { Null, Integer, OutOfRange, String, Other };
    // The members of the message, one bit each, so a member given twice or missing is found.
    enum : unsigned {
        kApp = 1,
        kClient = 2,
        kUid = 4,
        kConfVersion = 8,
        kVer = 16,
        kFbid = 32,
        kEvents = 64
    };
    // Value keys have no bits here, as their number is open; EventMember looks for repeats in the
    // stored values instead.
    enum : unsigned { kAction = 1, kLevel = 2, kTime = 4 };

    bool Refuse(std::string text) {
        reason_ = std::move(text);
        return false;
    }

    bool Enter() {
        ++depth_;
        return true;
    }

    // Valid only once the event has been added, since it names the last element, counting from 0.
    std::string EventWhere() const { return "events[" + std::to_string(msg_.events.size() - 1) + "]."; }

    bool Once(unsigned bit) {
        if (members_ & bit) return Refuse(key_ + ": given twice");
        members_ |= bit;
        return true;
    }

    // A value (or a nested object or array, as Kind::Other) for the current key.
    bool Scalar(Kind kind, std::string text, int64_t number) {
        if (depth_ == 0) return Refuse("body is not a JSON object");
        // The element was not added, so the size itself is its index: a bare 5 after two events is
        // reported as events[2].
        if (depth_ == 2) return Refuse("events[" + std::to_string(msg_.events.size()) + "]: not an object");
        if (depth_ == 1) return TopMember(kind, std::move(text), number);
        return EventMember(kind, std::move(text), number);
    }

    bool TopMember(Kind kind, std::string text, int64_t number) {
        auto stringMember = [&](unsigned bit, std::string& out) {
            if (!Once(bit)) return false;
            if (kind != Kind::String) return Refuse(key_ + ": not a string");
            out = std::move(text);
            return true;
        };
        if (key_ == "app") return stringMember(kApp, msg_.app);
        if (key_ == "client") return stringMember(kClient, msg_.client);
        if (key_ == "uid") return stringMember(kUid, msg_.uid);
        if (key_ == "ver") return stringMember(kVer, msg_.ver);
        if (key_ == "confVersion") {
            if (!Once(kConfVersion)) return false;
            if (kind == Kind::OutOfRange) return Refuse("confVersion: out of range");
            if (kind != Kind::Integer) return Refuse("confVersion: not an integer");
            msg_.confVersion = number;
            return true;
        }
        if (key_ == "fbid") {
            // The bit is set for null as well, so "fbid": null counts as given and leaves
            // msg_.fbid untouched, while leaving the member out is an error.
            if (!Once(kFbid)) return false;
            if (kind == Kind::String) {
                msg_.fbid = std::move(text);
            } else if (kind != Kind::Null) {
                return Refuse("fbid: neither a string nor null");
            }
            return true;
        }
        // A proper array goes to start_array and never gets here, so whatever arrives under this
        // key has the wrong type.
        if (key_ == "events") return Refuse("events: missing or not an array");
        return Refuse(key_ + ": unknown member");
    }

    bool EventMember(Kind kind, std::string text, int64_t number) {
        // start_object has added the open event, so back() is the one these members belong to.
        TrackEvent& event = msg_.events.back();
        const std::string where = EventWhere();
        auto once = [&](unsigned bit) {
            if (seen_ & bit) return Refuse(where + key_ + ": given twice");
            seen_ |= bit;
            return true;
        };
        if (key_ == "action" || key_ == "time") {
            if (!once(key_ == "action" ? kAction : kTime)) return false;
            if (kind != Kind::String) return Refuse(where + key_ + ": not a string");
            (key_ == "action" ? event.action : event.time) = std::move(text);
            // An action passes with any string, even an empty one; a time must also be decimal
            // text. Refuse returns false, so it ends the chain with the reason set.
            return key_ == "action" || IsDecimalText(event.time) || Refuse(where + "time: not decimal text");
        }
        if (key_ == "level") {
            if (!once(kLevel)) return false;
            if (kind == Kind::OutOfRange) return Refuse(where + "level: out of range");
            if (kind != Kind::Integer) return Refuse(where + "level: not an integer");
            event.level = number;
            return true;
        }
        if (!IsValueKey(key_)) return Refuse(where + key_ + ": unknown member");
        if (kind != Kind::String) return Refuse(where + key_ + ": not a string");
        // An empty value is refused, not stored, so a sender has to leave the key out.
        if (text.empty()) return Refuse(where + key_ + ": empty value sent");
        for (const auto& [name, value] : event.values)
            if (name == key_) return Refuse(where + key_ + ": given twice");
        event.values.emplace_back(key_, std::move(text));
        return true;
    }

    bool EventDone() {
        const std::string where = EventWhere();
        if (!(seen_ & kAction)) return Refuse(where + "action: missing");
        if (!(seen_ & kLevel)) return Refuse(where + "level: missing");
        if (!(seen_ & kTime)) return Refuse(where + "time: missing");
        return true;
    }

    // The first gap in this order is the one reported, so {} gives "app: missing". An empty events
    // array passes, because opening it already set its bit.
    bool MessageDone() {
        static const std::pair<unsigned, const char*> kRequired[] = {
            {kApp, "app: missing"},
            {kClient, "client: missing"},
            {kUid, "uid: missing"},
            {kConfVersion, "confVersion: missing"},
            {kVer, "ver: missing"},
            {kFbid, "fbid: missing"},
            {kEvents, "events: missing or not an array"}};
        for (const auto& [bit, text] : kRequired)
            if (!(members_ & bit)) return Refuse(text);
        return true;
    }

    TrackMessage& msg_;
    std::string reason_;
    std::string key_;
    int depth_ = 0;  // 1 in the message, 2 in its events array, 3 in an event
    unsigned members_ = 0;
    unsigned seen_ = 0;  // of the current event
};

}  // namespace

std::optional<TrackMessage> ParseTrackMessage(std::string_view body, std::string* reason) {
    TrackMessage msg;
    MessageReader reader(msg);
    // The whole body must be one JSON value; text after the closing brace is a parse error. On
    // failure the partly filled message is dropped.
    if (!Json::sax_parse(body.begin(), body.end(), &reader)) {
        Fail(reason, reader.reason().empty() ? "body is not JSON" : reader.reason());
        return std::nullopt;
    }
    return msg;
}

// MD5 yields 16 bytes, so the result has 32 lowercase hex digits.
std::string Md5Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // The high half comes first: the byte 0xa7 becomes "a7".
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

// The signature is the hex MD5 of the body followed directly by the key. The comparison is exact,
// so uppercase digits do not match.
bool SignatureMatches(std::string_view body, std::string_view key, std::string_view sign) {
    std::string signed_text;
    signed_text.reserve(body.size() + key.size());
    signed_text.append(body).append(key);
    const std::string expected = Md5Hex(signed_text);
    // The buffer holds the key, and an ordinary memset before its release could be optimised away.
    OPENSSL_cleanse(signed_text.data(), signed_text.size());
    // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
    // both sides. Its running time does not depend on where they differ.
    return sign.size() == expected.size() &&
           CRYPTO_memcmp(sign.data(), expected.data(), expected.size()) == 0;
}

}  // namespace trackserver
