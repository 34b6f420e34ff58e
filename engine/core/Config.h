#pragma once
// Deployment settings (SDK keys, ad-unit ids, app ids, sign keys, endpoints): never in code. Read from
// assets/config/default.toml, then a user file, then the environment, the later one winning.
//
//   std::string url = Config::Get("tracker.base_url");          // "" when unset
//   int fill = Config::GetInt("ads.fill_percent", 100);
//
// The file format is a small TOML subset: [section] headers, `key = value` with strings ("..."), integers,
// floats, booleans, and # comments. Key "section.key" is overridden by the environment variable
// CROSSROADS_SECTION_KEY (upper case, dots and dashes as underscores).
#include <map>
#include <set>
#include <string>

namespace engine {

class Config {
public:
    // Returns false when the file cannot be read (missing, a directory, unreadable, larger than 1 MiB) or
    // has a bad line, with one line saying why: logged, or put in *error when error is given. A missing
    // optional file is not an error.
    bool LoadFile(const std::string& path, bool optional, std::string* error = nullptr);
    bool LoadText(const std::string& text, const std::string& origin, std::string* error = nullptr);
    void Set(const std::string& key, const std::string& value) { values_[key] = value; }
    // Takes the sections and keys read so far (the default file's) as the known ones: a later file that
    // names another section or key gets one warning for each ("config: my.toml:3: unknown key
    // 'tracker.tiemout'"), since a misspelt setting would otherwise change nothing without a word.
    void KnowLoadedKeys();

    bool Has(const std::string& key) const;
    std::string String(const std::string& key, const std::string& def = "") const;
    // Typed values. A value that is not of the type (a text where a number belongs) or lies outside
    // [min, max] gives def, with one warning line per key and value ("config: tracker.timeout = 1e40 is
    // out of range (0 to 86400); using 30").
    int Int(const std::string& key, int def = 0) const;
    long long Int(const std::string& key, long long def, long long min, long long max) const;
    double Double(const std::string& key, double def = 0) const;
    double Double(const std::string& key, double def, double min, double max) const;
    bool Bool(const std::string& key, bool def = false) const;

    // The running engine's deployment settings.
    static std::string Get(const std::string& key, const std::string& def = "");
    static int GetInt(const std::string& key, int def = 0);
    static long long GetInt(const std::string& key, long long def, long long min, long long max);
    static double GetDouble(const std::string& key, double def = 0);
    static double GetDouble(const std::string& key, double def, double min, double max);
    static bool GetBool(const std::string& key, bool def = false);

    static std::string EnvironmentName(const std::string& key);

    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

private:
    static bool Report(const std::string& line, std::string* error);
    bool Lookup(const std::string& key, std::string& out) const;
    template <typename T>
    T Refuse(const std::string& key, const std::string& value, const std::string& why, T def) const;
    std::map<std::string, std::string> values_;
    std::set<std::string> sections_;                   // every section header read
    std::set<std::string> knownKeys_, knownSections_;  // empty: every key is welcome
    mutable std::set<std::string> refused_;            // "key=value" already reported
};

}  // namespace engine
