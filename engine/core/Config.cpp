/*
 * Turns text made of [section] and key = value lines into one flat map and serves the values as
 * strings, integers, doubles or booleans. Loads add to the same map, so a later file overrides an
 * earlier one key by key. KnowLoadedKeys takes what has been loaded so far as the known
 * vocabulary, and later loads warn about names outside it. Lookups try the environment before the
 * map. A numeric or boolean getter that cannot use the text warns and returns the caller's
 * default.
 */
#include "engine/core/Config.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/files/SafeFile.h"

namespace engine {

namespace {
// The casts matter: isspace is undefined for negative char values, which bytes above 127 can be. A
// blank string comes back empty.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Removes a trailing comment that is not inside a string.
std::string StripComment(const std::string& line) {
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // A quote after a backslash does not end the string, so the # in "a \" # b" is kept as
        // text.
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inString = !inString;
        if (line[i] == '#' && !inString) return line.substr(0, i);
    }
    return line;
}

// Nothing after the equals sign is an error, while a pair of quotes with nothing between them is a
// valid empty string.
bool ParseValue(const std::string& raw, std::string& out) {
    if (raw.empty()) return false;
    if (raw.front() == '"') {
        if (raw.size() < 2 || raw.back() != '"') return false;
        out.clear();
        for (size_t i = 1; i + 1 < raw.size(); ++i) {
            char c = raw[i];
            // The bound keeps the escaped character inside the closing quote. n and t become
            // newline and tab; other characters stand for themselves, which is how \" yields a
            // quote.
            if (c == '\\' && i + 2 < raw.size()) {
                char n = raw[++i];
                out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
            } else {
                out += c;
            }
        }
        return true;
    }
    out = raw;  // numbers and booleans are kept as written
    return true;
}
}  // namespace

bool Config::LoadFile(const std::string& path, bool optional, std::string* error) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // goes on to the read below. An absent optional file is a success that changes nothing.
    if (optional && !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    std::string why;
    std::optional<std::string> text = SafeFile::ReadText(path, kMaxFileBytes, &why);
    if (!text) return Report("config: " + why, error);
    return LoadText(*text, path, error);
}

// The result is false in both cases, so callers can return it directly. A caller that passes error
// gets the message instead of the log.
bool Config::Report(const std::string& line, std::string* error) {
    if (error)
        *error = line;
    else
        Log::Error(line);
    return false;
}

// Stops at the first malformed line; values from the lines before it are already stored and stay.
bool Config::LoadText(const std::string& text, const std::string& origin, std::string* error) {
    std::istringstream in(text);
    std::string line, section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The comment goes first, so that the spaces in front of it are trimmed too.
        std::string t = Trim(StripComment(line));
        if (t.empty()) continue;
        if (t.front() == '[') {
            if (t.back() != ']') {
                return Report(origin + ":" + std::to_string(number) + ": bad section header", error);
            }
            // A lone "[" has already failed the check above, so t holds at least two characters
            // here. "[ audio ]" gives "audio".
            section = Trim(t.substr(1, t.size() - 2));
            // Recorded even if no key follows, so that an empty section can become a known one.
            sections_.insert(section);
            if (!knownSections_.empty() && !knownSections_.count(section))
                Log::Warning("config: " + origin + ":" + std::to_string(number) + ": unknown section [" +
                             section + "]");
            continue;
        }
        // Splits at the first equals sign, so the value may contain more of them.
        size_t eq = t.find('=');
        std::string value;
        if (eq == std::string::npos || !ParseValue(Trim(t.substr(eq + 1)), value)) {
            return Report(origin + ":" + std::to_string(number) + ": expected key = value", error);
        }
        std::string key = Trim(t.substr(0, eq));
        // volume under [audio] is stored as audio.volume; a key before the first section keeps its
        // bare name.
        const std::string full = section.empty() ? key : section + "." + key;
        // Keys of an unknown section were warned about with their section.
        if (!knownKeys_.empty() && !knownKeys_.count(full) &&
            (section.empty() || knownSections_.count(section)))
            Log::Warning("config: " + origin + ":" + std::to_string(number) + ": unknown key '" + full + "'");
        // Unknown keys are stored as well, since the warning does not reject them. For a repeated
        // key the last line wins.
        values_[full] = value;
    }
    return true;
}

// Until this is called the known sets are empty and LoadText skips its checks, so call it after
// loading the file that defines the valid names and before loading the others.
void Config::KnowLoadedKeys() {
    for (const auto& [key, value] : values_) knownKeys_.insert(key);
    knownSections_ = sections_;
}

// audio.max-voices becomes CROSSROADS_AUDIO_MAX_VOICES. Keys that differ only in case, or in a dot
// against a dash, share one variable.
std::string Config::EnvironmentName(const std::string& key) {
    std::string name = "CROSSROADS_";
    for (char c : key)
        name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// A variable that is set wins even when its text is empty. Its text is used as it is, without the
// unquoting that ParseValue does for files.
bool Config::Lookup(const std::string& key, std::string& out) const {
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) {
        out = env;
        return true;
    }
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

bool Config::Has(const std::string& key) const {
    std::string v;
    return Lookup(key, v);
}

std::string Config::String(const std::string& key, const std::string& def) const {
    std::string v;
    return Lookup(key, v) ? v : def;
}

template <typename T>
T Config::Refuse(const std::string& key, const std::string& value, const std::string& why, T def) const {
    // Each key and value pair warns once, so a getter called every frame does not flood the log; a
    // different bad value warns again.
    if (refused_.insert(key + "=" + value).second) {
        std::ostringstream line;
        line << std::boolalpha << "config: " << key << " = " << value << " " << why << "; using " << def;
        Log::Warning(line.str());
    }
    return def;
}

int Config::Int(const std::string& key, int def) const {
    // The int limits as range guarantee that the cast back loses nothing.
    return static_cast<int>(Int(key, def, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

long long Config::Int(const std::string& key, long long def, long long min, long long max) const {
    std::string v;
    if (!Lookup(key, v)) return def;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would look
    // like a failure.
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    // The whole text must be consumed: "12px" is refused. Empty text needs its own test because
    // there end already points at the terminator.
    if (v.empty() || !end || *end != '\0') return Refuse(key, v, "is not an integer", def);
    // On overflow strtoll returns the nearest limit, which could pass the range test when max is
    // that limit; ERANGE catches it.
    if (errno == ERANGE || n < min || n > max)
        return Refuse(key, v, "is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")",
                      def);
    return n;
}

double Config::Double(const std::string& key, double def) const {
    // Finite limits refuse infinity, which strtod returns for "inf" or "1e999".
    return Double(key, def, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

double Config::Double(const std::string& key, double def, double min, double max) const {
    std::string v;
    if (!Lookup(key, v)) return def;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // strtod accepts "nan" as a number, hence the separate test.
    if (v.empty() || !end || *end != '\0' || std::isnan(d)) return Refuse(key, v, "is not a number", def);
    if (!(d >= min && d <= max)) {
        std::ostringstream range;
        range << "is out of range (" << min << " to " << max << ")";
        return Refuse(key, v, range.str(), def);
    }
    return d;
}

bool Config::Bool(const std::string& key, bool def) const {
    std::string v;
    if (!Lookup(key, v)) return def;
    // The match is exact and case-sensitive: "True" or "yes" is refused.
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return Refuse(key, v, "is not true or false", def);
}

// The static getters read the current engine's deployment settings on each call and keep no copy.
std::string Config::Get(const std::string& key, const std::string& def) {
    return Engine::current().deployment().String(key, def);
}
int Config::GetInt(const std::string& key, int def) {
    return Engine::current().deployment().Int(key, def);
}
long long Config::GetInt(const std::string& key, long long def, long long min, long long max) {
    return Engine::current().deployment().Int(key, def, min, max);
}
double Config::GetDouble(const std::string& key, double def) {
    return Engine::current().deployment().Double(key, def);
}
double Config::GetDouble(const std::string& key, double def, double min, double max) {
    return Engine::current().deployment().Double(key, def, min, max);
}
bool Config::GetBool(const std::string& key, bool def) {
    return Engine::current().deployment().Bool(key, def);
}

}  // namespace engine
