/*
 * Turns a request body into a TrackMessage, or refuses it with a reason, and checks the signature
 * that comes with a body. ParseTrackMessage parses the JSON without exceptions, reads the
 * top-level members, refuses unknown ones and then hands the elements of the events array to
 * ReadEvent; the first fault ends the parse. The readers report a fault through Fail, which fills
 * the optional reason and returns false. SignatureMatches works on the raw bytes, so it can run
 * before any parsing.
 */
#include "tools/track-server/TrackMessage.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <nlohmann/json.hpp>

namespace trackserver {
namespace {

using Json = nlohmann::ordered_json;

// Returning false lets a check report and leave in one statement. The text is dropped when reason
// is null.
bool Fail(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return false;
}

bool IsValueKey(const std::string& key) {
    // "v1", "v2", ... "v10": no "v0", no leading zeros, nothing after the digits.
    if (key.size() < 2 || key[0] != 'v' || key[1] < '1' || key[1] > '9') return false;
    // The digits are not converted to a number, so a long run of them cannot overflow.
    for (size_t i = 2; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// Takes an optional minus sign and at least one digit: "-5" and "007" pass; "-", "+5" and "1.5" do
// not. Length is not limited, so text that passes may still be too large for an int64_t.
bool IsDecimalText(const std::string& text) {
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool ReadString(const Json& obj, const char* key, const std::string& where, std::string& out,
                std::string* reason) {
    auto it = obj.find(key);
    if (it == obj.end()) return Fail(reason, where + key + ": missing");
    if (!it->is_string()) return Fail(reason, where + key + ": not a string");
    out = it->get<std::string>();
    return true;
}

bool ReadInteger(const Json& obj, const char* key, const std::string& where, int64_t& out,
                 std::string* reason) {
    auto it = obj.find(key);
    if (it == obj.end()) return Fail(reason, where + key + ": missing");
    if (!it->is_number_integer()) return Fail(reason, where + key + ": not an integer");
    // The library keeps a non-negative number as unsigned, and converting one above INT64_MAX
    // would wrap: 9223372036854775808 would come out negative.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
        return Fail(reason, where + key + ": out of range");
    out = it->get<int64_t>();
    return true;
}

bool ReadEvent(const Json& item, size_t index, TrackEvent& event, std::string* reason) {
    const std::string where = "events[" + std::to_string(index) + "].";
    // Tested before the members, so the reason reads "events[3]: not an object" and not
    // "events[3].action: missing".
    if (!item.is_object()) return Fail(reason, "events[" + std::to_string(index) + "]: not an object");
    if (!ReadString(item, "action", where, event.action, reason)) return false;
    if (!ReadInteger(item, "level", where, event.level, reason)) return false;
    if (!ReadString(item, "time", where, event.time, reason)) return false;
    if (!IsDecimalText(event.time)) return Fail(reason, where + "time: not decimal text");
    for (const auto& [key, value] : item.items()) {
        if (key == "action" || key == "level" || key == "time") continue;
        if (!IsValueKey(key)) return Fail(reason, where + key + ": unknown member");
        if (!value.is_string()) return Fail(reason, where + key + ": not a string");
        if (value.get_ref<const std::string&>().empty())
            return Fail(reason, where + key + ": empty value sent");
        // Values keep the order they had in the body: "v4" sent before "v1" stays first.
        event.values.emplace_back(key, value.get<std::string>());
    }
    return true;
}

}  // namespace

std::optional<TrackMessage> ParseTrackMessage(std::string_view body, std::string* reason) {
    Json doc = Json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        Fail(reason, "body is not JSON");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        Fail(reason, "body is not a JSON object");
        return std::nullopt;
    }
    TrackMessage msg;
    if (!ReadString(doc, "app", "", msg.app, reason) || !ReadString(doc, "client", "", msg.client, reason) ||
        !ReadString(doc, "uid", "", msg.uid, reason) ||
        !ReadInteger(doc, "confVersion", "", msg.confVersion, reason) ||
        !ReadString(doc, "ver", "", msg.ver, reason))
        return std::nullopt;
    auto fbid = doc.find("fbid");
    if (fbid == doc.end()) {
        Fail(reason, "fbid: missing");
        return std::nullopt;
    }
    // A null leaves msg.fbid unset, whereas a body without the member was refused above.
    if (fbid->is_string()) {
        msg.fbid = fbid->get<std::string>();
    } else if (!fbid->is_null()) {
        Fail(reason, "fbid: neither a string nor null");
        return std::nullopt;
    }
    auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) {
        Fail(reason, "events: missing or not an array");
        return std::nullopt;
    }
    for (const auto& [key, value] : doc.items()) {
        (void)value;
        if (key != "app" && key != "client" && key != "uid" && key != "confVersion" && key != "ver" &&
            key != "fbid" && key != "events") {
            Fail(reason, key + ": unknown member");
            return std::nullopt;
        }
    }
    // An empty array is accepted and gives a message without events.
    msg.events.resize(events->size());
    for (size_t i = 0; i < events->size(); ++i)
        if (!ReadEvent((*events)[i], i, msg.events[i], reason)) return std::nullopt;
    return msg;
}

std::string Md5Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    // High four bits first: the byte 0x3a becomes "3a", so MD5's 16 bytes give 32 characters.
    for (unsigned int i = 0; i < size; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}

bool SignatureMatches(std::string_view body, std::string_view key, std::string_view sign) {
    std::string signed_text;
    // Reserving the full size keeps the appends from reallocating, which would leave a copy of key
    // bytes in freed memory that the cleanse below does not reach.
    signed_text.reserve(body.size() + key.size());
    signed_text.append(body).append(key);
    const std::string expected = Md5Hex(signed_text);
    OPENSSL_cleanse(signed_text.data(), signed_text.size());
    // The lengths must agree first, because CRYPTO_memcmp reads expected.size() bytes from both
    // sides. Upper-case digits in sign do not match.
    return sign.size() == expected.size() &&
           CRYPTO_memcmp(sign.data(), expected.data(), expected.size()) == 0;
}

}  // namespace trackserver
