/*
 * Generates the benchmark inputs from seeded pseudo-random draws. Each builder starts its own
 * generator with a fixed seed, so an input does not depend on which others were built before it.
 * Within a builder the order of draws is part of the data: a draw added or moved changes what
 * follows it. The accessors at the end keep each result in a function-local static, built on the
 * first call and returned by reference afterwards, so a caller should fetch it before its timed
 * loop.
 */
#include "bench/utils/BenchData.h"

#include <nlohmann/json.hpp>

#include <random>

namespace bench_data {

namespace {

const char* const kWords[] = {"level", "coin", "skin",   "gift", "retry", "timeline", "choice", "reward",
                              "shop",  "ads",  "banner", "win",  "lose",  "progress", "player", "scene"};
// The second entry uses octal escapes because a hex escape takes in every hex digit that follows:
// the final "e" would become part of the number.
const char* const kForeign[] = {"\xC3\xA9t\xC3\xA9",                                 // été
                                "Stra\303\237e",                                     // Straße
                                "\xE4\xBD\xA0\xE5\xA5\xBD",                          // 你好
                                "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",  // Привет
                                "\xF0\x9F\x8E\x89"};                                 // 🎉

std::string Sentence(std::mt19937& random, int words, bool foreign) {
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i > 0) text += ' ';
        // The divisors 16 and 5 are the table lengths and must change with them. Without `foreign`
        // the first test draws nothing, so the flag also shifts the later draws.
        text += foreign && random() % 4 == 0 ? kForeign[random() % 5] : kWords[random() % 16];
    }
    // About one sentence in six gets quotes, a newline, a tab and a backslash, which a JSON writer
    // must escape and a parser must decode.
    if (random() % 6 == 0) text += " \"quoted\"\n\tnext line \\ path/to";
    return text;
}

std::string MixedRecord(std::mt19937& random) {
    nlohmann::ordered_json record;
    record["id"] = static_cast<std::int64_t>(random());
    record["name"] = Sentence(random, 3, true);
    record["score"] = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    record["ratio"] = std::uniform_real_distribution<double>(0, 1)(random);
    record["active"] = random() % 2 == 0;
    record["parent"] = nullptr;
    record["tags"] = {kWords[random() % 16], kWords[random() % 16], kWords[random() % 16]};
    // A list of name and value pairs becomes an object, while the plain list given to "tags"
    // becomes an array. The cast comes before the subtraction so that it is signed: x and y run
    // from -1000 to 999.
    record["position"] = {{"x", static_cast<int>(random() % 2000) - 1000},
                          {"y", static_cast<int>(random() % 2000) - 1000},
                          {"z", std::uniform_real_distribution<double>(-10, 10)(random)}};
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    for (int i = 0; i < 5; ++i) history.push_back(static_cast<int>(random() % 100000));
    record["history"] = history;
    record["note"] = Sentence(random, 12, true);
    return record.dump();
}

// An array of records, grown a record at a time (64 at a time from 1 MB on) until it reaches `bytes`.
std::string BuildMixed(std::size_t bytes) {
    // One seed serves every size, so a shorter document, less its closing bracket, is the
    // beginning of a longer one.
    std::mt19937 random(1);
    const std::size_t step = bytes >= 1'000'000 ? 64 : 1;
    std::string text = "[";
    for (std::size_t records = 1;; ++records) {
        if (records > 1) text += ',';
        text += MixedRecord(random);
        // The 1 counts the closing bracket. With a step of 64 the text may run past `bytes` by up
        // to 64 records, but it never falls short.
        if (records % step == 0 && text.size() + 1 >= bytes) return text + "]";
    }
}

std::string BuildLocalization() {
    std::mt19937 random(2);
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (int i = 0; i < 6000; ++i) {
        char key[32];
        // The number keeps the keys unique though the words repeat: i = 17 gives "ui_coin_00017".
        // The longest word has 8 letters, so a key needs at most 18 bytes with its terminator.
        std::snprintf(key, sizeof key, "ui_%s_%05d", kWords[i % 16], i);
        table[key] = Sentence(random, 2 + static_cast<int>(random() % 10), true);
    }
    return table.dump(1);  // authored tables are indented
}

std::string BuildTrackerBatch() {
    std::mt19937 random(3);
    nlohmann::ordered_json batch = nlohmann::ordered_json::array();
    for (int i = 0; i < 400; ++i) {
        nlohmann::ordered_json message;
        message["event"] = kWords[random() % 16];
        message["time"] = 1.7e9 + std::uniform_real_distribution<double>(0, 1e7)(random);
        message["device"] = "a1b2c3d4-" + std::to_string(random() % 100000);
        message["platform"] = "android";
        message["version"] = "1.4.2";
        message["level"] = static_cast<int>(random() % 28) + 1;
        // The draw is widened first because the product can reach about 4.3e12, far beyond 32
        // bits.
        message["session"] = static_cast<std::int64_t>(random()) * 1000;
        message["props"] = {{"coins", static_cast<int>(random() % 5000)},
                            {"skin", kWords[random() % 16]},
                            {"ad_ready", random() % 2 == 0},
                            {"duration", std::uniform_real_distribution<double>(0, 300)(random)}};
        batch.push_back(message);
    }
    return batch.dump();
}

std::vector<std::uint8_t> BuildText() {
    std::mt19937 random(4);
    std::string text;
    // The room above 5,000,000 takes the last line, which may overshoot before the text is
    // trimmed.
    text.reserve(5'300'000);
    while (text.size() < 5'000'000) {
        text += "2024-03-";
        text += std::to_string(1 + random() % 28);
        text += " 12:";
        // Minutes run from 10 to 59 and so need no padding; the days above are unpadded, which
        // varies the line length.
        text += std::to_string(10 + random() % 50);
        text += " [";
        text += kWords[random() % 16];
        text += "] ";
        text += Sentence(random, 4 + static_cast<int>(random() % 12), random() % 8 == 0);
        text += '\n';
    }
    // Cuts to the exact size, even in the middle of a line or of a multi-byte character; the
    // corpus is used as bytes, not as valid text.
    text.resize(5'000'000);
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> BuildBinary() {
    std::mt19937 random(5);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(5'000'000 + 64);
    std::uint32_t counter = 0;
    while (bytes.size() < 5'000'000) {
        // One turn in 16 adds 256 noise bytes, the others 32 each: on average 16 bytes of noise to
        // 30 of records, so about a third of the corpus hardly compresses.
        if (random() % 16 == 0) {
            // a stretch of noise (already-compressed or encrypted payloads)
            for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
            continue;
        }
        // a 32-byte record: slowly rising id, small flags, a float, padding
        counter += 1 + random() % 3;
        // Lowest byte first on any machine: 0x0102 is stored as 02 01 00 00. The id stays below
        // 2^24 here, so its top byte is always 0.
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(counter >> (8 * k)));
        bytes.push_back(static_cast<std::uint8_t>(random() % 4));
        bytes.push_back(0);
        // Eighths from 0 to 124.875, which a float holds exactly.
        const float value = static_cast<float>(random() % 1000) / 8.0f;
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
        // Six letters from A to D and 16 zeros fill the record up: 4 + 1 + 1 + 4 + 22 = 32 bytes.
        for (int k = 0; k < 22; ++k)
            bytes.push_back(k < 6 ? static_cast<std::uint8_t>('A' + random() % 4) : 0);
    }
    // Only a noise stretch can overshoot, since 5,000,000 is a multiple of 32.
    bytes.resize(5'000'000);
    return bytes;
}

}  // namespace

const std::string& MixedDocument() {
    static const std::string text = BuildMixed(1'000'000);
    return text;
}
const std::string& MixedDocument10KB() {
    static const std::string text = BuildMixed(10'000);
    return text;
}
const std::string& MixedDocument20MB() {
    static const std::string text = BuildMixed(20'000'000);
    return text;
}
const std::string& LocalizationTable() {
    static const std::string text = BuildLocalization();
    return text;
}
const std::string& TrackerBatch() {
    static const std::string text = BuildTrackerBatch();
    return text;
}
const std::vector<std::uint8_t>& TextCorpus() {
    static const std::vector<std::uint8_t> bytes = BuildText();
    return bytes;
}
const std::vector<std::uint8_t>& BinaryCorpus() {
    static const std::vector<std::uint8_t> bytes = BuildBinary();
    return bytes;
}

}  // namespace bench_data
