#include "engine/core/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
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
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) inString = !inString;
        if (line[i] == '#' && !inString) return line.substr(0, i);
    }
    return line;
}

bool ParseValue(const std::string& raw, std::string& out) {
    if (raw.empty()) return false;
    if (raw.front() == '"') {
        if (raw.size() < 2 || raw.back() != '"') return false;
        out.clear();
        for (size_t i = 1; i + 1 < raw.size(); ++i) {
            char c = raw[i];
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

bool Config::LoadFile(const std::string& path, bool optional) {
    std::ifstream in(path);
    if (!in) {
        if (!optional) Log::Error("config: cannot read " + path);
        return optional;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path);
}

bool Config::LoadText(const std::string& text, const std::string& origin) {
    std::istringstream in(text);
    std::string line, section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(StripComment(line));
        if (t.empty()) continue;
        if (t.front() == '[') {
            if (t.back() != ']') {
                Log::Error(origin + ":" + std::to_string(number) + ": bad section header");
                return false;
            }
            section = Trim(t.substr(1, t.size() - 2));
            continue;
        }
        size_t eq = t.find('=');
        std::string value;
        if (eq == std::string::npos || !ParseValue(Trim(t.substr(eq + 1)), value)) {
            Log::Error(origin + ":" + std::to_string(number) + ": expected key = value");
            return false;
        }
        std::string key = Trim(t.substr(0, eq));
        values_[section.empty() ? key : section + "." + key] = value;
    }
    return true;
}

std::string Config::EnvironmentName(const std::string& key) {
    std::string name = "CROSSROADS_";
    for (char c : key) name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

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

int Config::Int(const std::string& key, int def) const {
    std::string v;
    if (!Lookup(key, v)) return def;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    return end && *end == '\0' && !v.empty() ? static_cast<int>(n) : def;
}

double Config::Double(const std::string& key, double def) const {
    std::string v;
    if (!Lookup(key, v)) return def;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    return end && *end == '\0' && !v.empty() ? d : def;
}

bool Config::Bool(const std::string& key, bool def) const {
    std::string v;
    if (!Lookup(key, v)) return def;
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return def;
}

std::string Config::Get(const std::string& key, const std::string& def) {
    return Engine::current().deployment().String(key, def);
}
int Config::GetInt(const std::string& key, int def) { return Engine::current().deployment().Int(key, def); }
double Config::GetDouble(const std::string& key, double def) { return Engine::current().deployment().Double(key, def); }
bool Config::GetBool(const std::string& key, bool def) { return Engine::current().deployment().Bool(key, def); }

}  // namespace engine
