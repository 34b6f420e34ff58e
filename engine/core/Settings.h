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
// The write-ahead log is checkpointed after a commit that takes it past kWalLimitBytes, and cut back to
// that size, so a nearly full disk is not filled by it. A commit that fails (a full disk, a read-only folder)
// keeps the writes in memory and is tried again on later frames; the first failure of a run of them is one
// error line and raises saveFailed, the next success one info line. A store that can only be read (a
// read-only file or folder) is read all the same, so the player keeps the progress that is there, and reports
// once that it cannot save.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Event.h"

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
    // How many times this store has written its files (a commit, whether it went through or not, or a
    // checkpoint): a copy of the folder is out of date once this moves, and it is cheap to ask every frame.
    uint64_t writeCount() const { return writes_; }

    // Whether the last commit (or the opening) left the store unable to save, and why.
    bool saveFailing() const { return !saveProblem_.empty(); }
    const std::string& saveProblem() const { return saveProblem_; }
    // Raised (with the reason) when saving starts to fail: once per run of failed commits.
    Event<void(const std::string&)> saveFailed;

    // The size the write-ahead log is cut back to after a checkpoint.
    static constexpr int64_t kWalLimitBytes = 64 * 1024;

private:
    using Value = std::variant<int32_t, float, std::string>;
    void Open();
    bool OpenFile(int flags, const std::string& name);
    bool Load();
    void OpenReadOnly();
    void SaveFailed(const std::string& reason);
    void MarkDirty(const std::string& key) { dirty_[key] = true; }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    std::map<std::string, bool> dirty_;  // true: write; false: delete
    bool clearAll_ = false;
    bool readOnly_ = false;    // opened for reading only: no commit is tried
    uint64_t writes_ = 0;      // commits tried and checkpoints
    std::string saveProblem_;  // why saving fails now; empty while it works
};

}  // namespace engine
