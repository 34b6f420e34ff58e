#pragma once
// Stored settings: typed integer, float and string values by key, read with a default, kept in an SQLite
// database in the persistent data folder.
//
//   Settings::SetInt("coin_key", Settings::GetInt("coin_key", 0) + 200);
//   float p = Settings::GetFloat("OLD_PER", 0);
//
// Writes land in memory at once and are committed in one transaction at the end of every frame (and by
// Save), so a crash or kill loses at most the current frame's writes. The database runs in WAL mode: a
// commit that was interrupted is rolled back on the next open, never half-applied.
// A key holds one type; reading it as another type gives the default.
// A database that is damaged or of another layout is renamed to "<path>.damaged-N" (never deleted), a
// fresh one is started, and one error line says so.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class Settings {
public:
    // An empty path keeps everything in memory.
    explicit Settings(std::string path);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The running engine's settings.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // The same on this store.
    int Int(const std::string& key, int defaultValue) const;
    float Float(const std::string& key, float defaultValue) const;
    std::string String(const std::string& key, const std::string& defaultValue) const;
    void Put(const std::string& key, int value);
    void Put(const std::string& key, float value);
    void Put(const std::string& key, const std::string& value);
    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    void Remove(const std::string& key);
    void RemoveAll();
    // Commits every pending write now; false (and one log line) when the database refused.
    bool Commit();
    // Folds the write-ahead log into the database and empties it (a copy of the folder, such as the
    // browser's IndexedDB write-back, then carries only the database); false (one log line) when refused.
    bool Checkpoint();
    void FlushFrame() { Commit(); }
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    void Open();
    bool OpenFile();
    void MarkDirty(const std::string& key) { dirty_[key] = true; }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    std::map<std::string, bool> dirty_;  // true: write; false: delete
    bool clearAll_ = false;
};

}  // namespace engine
