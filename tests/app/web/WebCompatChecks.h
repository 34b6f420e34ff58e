/*
 * Runs the tables of expected values through the number conversions, the JSON reader and writer,
 * and the digest and Base64 functions. The three checks are independent, share no state and can
 * run in any order. A mismatch goes to the caller's callback and the loop carries on, so one run
 * reports all of them; the returned count includes the values that failed.
 */
#pragma once
// The checks of WebCompatCases.h, shared by the native test and the browser build's checks: each area
// reports every mismatch through `fail` and returns how many values it checked.
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "orbkit/services/OrbBase64.h"
#include "orbkit/services/OrbSecurity.h"
#include "orbkit/utils/OrbJSON.h"
#include "tests/app/web/WebCompatCases.h"

namespace webcases {

using Fail = std::function<void(const std::string&)>;

inline int CheckNumbers(const Fail& fail) {
    int checked = 0;
    char buffer[64];
    // Counts and compares one text; `what` names the conversion in the message.
    auto expect = [&](const std::string& got, const char* want, const std::string& what) {
        ++checked;
        if (got != want) fail(what + ": got \"" + got + "\", want \"" + want + "\"");
    };
    for (const Shortest& c : kShortestDoubles) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, c.value);
        // to_chars writes no terminating NUL, so the end must come from r.ptr; the buffer still
        // holds characters of earlier cases beyond it.
        expect(std::string(buffer, r.ptr), c.text, std::string("to_chars(double) ") + c.text);
    }
    for (const ShortestFloat& c : kShortestFloats) {
        // The value must stay a float here: 0.1f gives "0.1", while widened to double it would
        // need many more digits.
        auto r = std::to_chars(buffer, buffer + sizeof buffer, c.value);
        expect(std::string(buffer, r.ptr), c.text, std::string("to_chars(float) ") + c.text);
    }
    for (const Scientific& c : kScientific) {
        std::to_chars_result r;
        // A negative precision selects the overload without one, which gives the shortest digits.
        // Otherwise asFloat picks the type: 0.1 with 8 digits is 1.00000001e-01 as a float but
        // 1.00000000e-01 as a double.
        if (c.precision < 0)
            r = std::to_chars(buffer, buffer + sizeof buffer, c.value, std::chars_format::scientific);
        else if (c.asFloat)
            r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(c.value),
                              std::chars_format::scientific, c.precision);
        else
            r = std::to_chars(buffer, buffer + sizeof buffer, c.value, std::chars_format::scientific,
                              c.precision);
        expect(std::string(buffer, r.ptr), c.text, std::string("to_chars(scientific) ") + c.text);
    }
    // 0.125 needs five characters and gets room for two.
    auto tooSmall = std::to_chars(buffer, buffer + 2, 0.125);
    ++checked;
    if (tooSmall.ec != std::errc::value_too_large) fail("to_chars into too small a buffer must fail");
    for (const Parse& c : kParses) {
        ++checked;
        // from_chars leaves its output untouched on failure, so -99 must survive every case that
        // expects an error.
        double value = -99;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        const int used = static_cast<int>(r.ptr - c.text);
        const int error = r.ec == std::errc{}                      ? 0
                          : r.ec == std::errc::invalid_argument    ? EINVAL
                          : r.ec == std::errc::result_out_of_range ? ERANGE
                                                                   : -1;
        // The characters used count on errors too: "1e400" is consumed whole, 5 characters,
        // although its value is out of range.
        if (used != c.used || error != c.error || (error == 0 && value != c.value) || (error && value != -99))
            fail(std::string("from_chars \"") + c.text + "\": used " + std::to_string(used) + ", error " +
                 std::to_string(error) + ", value " + std::to_string(value));
    }
    return checked;
}

inline int CheckJson(const Fail& fail) {
    int checked = 0;
    for (const Json& c : kJson) {
        ++checked;
        const std::string got = OrbKit::Utils::OrbJSON::Serialize(OrbKit::Utils::OrbJSON::Deserialize(c.in));
        if (got != c.out) fail(std::string("JSON ") + c.in + ": got " + got);
    }
    return checked;
}

inline int CheckDigests(const Fail& fail) {
    int checked = 0;
    for (const Digest& c : kDigests) {
        std::string text;
        for (int i = 0; i < c.times; ++i) text += c.text;
        ++checked;
        const std::string md5 = OrbKit::OrbSecurity::Md5Sum(text);
        if (md5 != c.md5) fail("MD5 of " + std::to_string(c.times) + " x \"" + c.text + "\": got " + md5);
        // A null pointer skips the Base64 part, so a digest counts as one checked value or two.
        if (!c.base64) continue;
        ++checked;
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        const std::string encoded = OrbKit::OrbBase64::Encode(bytes);
        if (encoded != c.base64) fail("Base64 of \"" + text + "\": got " + encoded);
        const auto decoded = OrbKit::OrbBase64::Decode(c.base64);
        // Decode's result is tested before it is dereferenced, since a refused text yields no
        // bytes.
        if (!decoded || *decoded != bytes) fail(std::string("Base64 decoding of ") + c.base64);
    }
    for (const char* bad : kBadBase64) {
        ++checked;
        if (OrbKit::OrbBase64::Decode(bad)) fail(std::string("Base64 \"") + bad + "\" must be refused");
    }
    return checked;
}

}  // namespace webcases
