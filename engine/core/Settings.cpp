#include "engine/core/Settings.h"

#include <sqlite3.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// These numbers are stored in the type column, so changing them would misread existing files.
enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

// Why the database at db is not a settings store we can use ("" when it is): damaged pages, or tables
// of another program or another layout. An empty database is fine: the table is made next. Other
// failures (a lock held elsewhere, a read error) say nothing about the file and are not reported here.
std::string Problem(sqlite3* db) {
    // Collects the first column of every result row, with NULL as an empty string. Returns an
    // error text only for damage, so after a lock or read error the result is empty and out may be
    // incomplete.
    auto rows = [db](const char* sql, std::vector<std::string>& out) -> std::string {
        sqlite3_stmt* st = nullptr;
        auto damage = [db]() -> std::string {
            const int code = sqlite3_errcode(db);
            return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? sqlite3_errmsg(db) : "";
        };
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return damage();
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        // Taken before finalize, as later calls on the connection may replace its error.
        std::string error = rc == SQLITE_DONE ? std::string() : damage();
        sqlite3_finalize(st);
        return error;
    };
    std::vector<std::string> check, tables, columns;
    // quick_check reads every page: a damaged file is found here, not on the first write.
    if (std::string e = rows("PRAGMA quick_check", check); !e.empty()) return e;
    // A sound database answers with the single row "ok"; otherwise the first row describes the
    // damage.
    if (!check.empty() && check[0] != "ok") return "damaged: " + check[0];
    if (std::string e =
            rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", tables);
        !e.empty())
        return e;
    if (tables.empty()) return {};
    if (tables != std::vector<std::string>{"settings"}) return "holds tables of another program";
    if (std::string e = rows("SELECT name FROM pragma_table_info('settings')", columns); !e.empty()) return e;
    // Must match the CREATE TABLE in Open, name for name and in the same order. If only one of
    // them changes, a store created by this code is set aside at its next opening.
    if (columns != std::vector<std::string>{"key", "type", "ivalue", "fvalue", "svalue"})
        return "holds a settings table of another layout";
    return {};
}

// A free name beside path for a damaged database: "<path>.damaged-1", "-2", ...
std::string AsideName(const std::string& path) {
    for (int n = 1;; ++n) {
        std::string aside = path + ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is missing still counts as
        // a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
    }
}

// Runs SQL that yields no rows of interest and logs a failure together with the statement. The
// error text is allocated by SQLite and must go back through sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Log::Error(std::string("settings: ") + (err ? err : "error") + " in: " + sql);
    sqlite3_free(err);
    return false;
}
}  // namespace

// An empty path means a store without a file: db_ stays null and nothing is loaded.
Settings::Settings(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Open();
}

Settings::~Settings() {
    // Last chance to write pending changes, so it comes before the connection is closed.
    Commit();
    if (db_) sqlite3_close(db_);
}

bool Settings::OpenFile(int flags, const std::string& name) {
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK) return true;
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (flags & SQLITE_OPEN_READWRITE) {
        readOnly_ = true;  // nothing open to commit to
        SaveFailed("cannot open " + path_ + ": " + why);
    }
    return false;
}

void Settings::Open() {
    if (!OpenFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path_)) return;
    // A file or folder the game may not write is opened for reading by SQLite: read what is there.
    if (sqlite3_db_readonly(db_, "main") == 1) return OpenReadOnly();
    // A database that is damaged or not ours would run the game on defaults and fail every save: it is
    // kept aside (with its journal files), never deleted, and a fresh one takes its place.
    if (std::string problem = Problem(db_); !problem.empty()) {
        sqlite3_close(db_);
        db_ = nullptr;
        const std::string aside = AsideName(path_);
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        if (ec) {
            Log::Error("settings: " + path_ + " cannot be used (" + problem +
                       ") nor moved aside: " + ec.message() + "; settings stay in memory");
            return;
        }
        for (const char* journal : {"-wal", "-shm"}) {
            std::error_code ignored;
            if (std::filesystem::exists(path_ + journal, ignored))
                std::filesystem::rename(path_ + journal, aside + journal, ignored);
        }
        Log::Error("settings: " + path_ + " cannot be used (" + problem + "); kept as " + aside +
                   ", starting with fresh settings");
        if (!OpenFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, path_)) return;
    }
    sqlite3_busy_timeout(db_, 2000);
    Exec(db_, "PRAGMA journal_mode=WAL");
    Exec(db_, "PRAGMA synchronous=NORMAL");
    // Without a limit the log keeps the largest size it ever reached; on a nearly full disk that space
    // is what the next commit needs.
    Exec(db_, ("PRAGMA journal_size_limit=" + std::to_string(kWalLimitBytes)).c_str());
    // A commit that leaves the log past this many pages copies it into the database (a checkpoint), so the
    // next commit starts the log over; by default that waits for about 4 MB. Checkpoints are what syncs
    // to disk in this mode, so not every commit makes one: small commits share it.
    Exec(db_, ("PRAGMA wal_autocheckpoint=" + std::to_string(kWalLimitBytes / 4096)).c_str());
    Exec(db_,
         "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
         "ivalue INTEGER, fvalue REAL, svalue TEXT)");
    if (!Load()) OpenReadOnly();
}

// The stored values, or false when they cannot be read (nothing is changed then).
bool Settings::Load() {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, ivalue, fvalue, svalue FROM settings", -1, &st, nullptr) !=
        SQLITE_OK)
        return false;
    std::map<std::string, Value> loaded;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        sqlite3_column_bytes(st, 0));
        switch (sqlite3_column_int(st, 1)) {
            case kInt:
                loaded[key] = static_cast<int32_t>(sqlite3_column_int64(st, 2));
                break;
            case kFloat:
                loaded[key] = static_cast<float>(sqlite3_column_double(st, 3));
                break;
            default: {
                const unsigned char* text = sqlite3_column_text(st, 4);
                loaded[key] =
                    std::string(text ? reinterpret_cast<const char*>(text) : "", sqlite3_column_bytes(st, 4));
            }
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    values_ = std::move(loaded);
    return true;
}

// The store cannot be written: its values are read (through the write-ahead log when SQLite can use it
// read-only, else from the main file as it is), and the session keeps its progress in memory.
void Settings::OpenReadOnly() {
    readOnly_ = true;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    bool read = OpenFile(SQLITE_OPEN_READONLY, path_) && Load();
    if (!read) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        // A read-only folder without the log's index file: only an immutable open reads the file.
        std::string uri = "file:";
        for (char c : path_) {
            if (c == '%' || c == '?' || c == '#')
                uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
            else
                uri += c;
        }
        read = OpenFile(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, uri + "?immutable=1") && Load();
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    SaveFailed(path_ + (read ? " can only be read" : " can be neither written nor read"));
}

void Settings::SaveFailed(const std::string& reason) {
    if (!saveProblem_.empty()) {
        saveProblem_ = reason;
        return;
    }
    saveProblem_ = reason;
    Log::Error("settings: cannot save: " + reason + "; progress is kept for this session" +
               (readOnly_ ? "" : " and saving is retried"));
    saveFailed.Invoke(reason);
}

// Returns def for a missing key and also for a value of another type; nothing is converted. After
// Put("volume", 1), Float("volume", 0.5f) gives 0.5. Float and String follow the same rule.
int Settings::Int(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}
float Settings::Float(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}
std::string Settings::String(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

void Settings::Put(const std::string& key, int value) {
    values_[key] = static_cast<int32_t>(value);
    MarkDirty(key);
}
void Settings::Put(const std::string& key, float value) {
    values_[key] = value;
    MarkDirty(key);
}
void Settings::Put(const std::string& key, const std::string& value) {
    values_[key] = value;
    MarkDirty(key);
}
void Settings::Remove(const std::string& key) {
    // In dirty_, true means write the value and false means delete the row. A key that was not
    // present leaves nothing to do. Removing a key that was put but not yet committed leads to a
    // DELETE that matches no row, which is not an error.
    if (values_.erase(key)) dirty_[key] = false;
}
void Settings::RemoveAll() {
    values_.clear();
    // Pending changes to single keys are dropped, since the whole table will be emptied. Keys put
    // after this call are marked anew, and Commit writes them after the DELETE, so they survive.
    dirty_.clear();
    clearAll_ = true;
}

bool Settings::Commit() {
    if (dirty_.empty() && !clearAll_) return true;
    if (readOnly_) return false;
    if (!db_) return path_.empty();
    auto exec = [this](const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    ++writes_;  // counted before it is tried: even a failed commit may have touched the log
    bool ok = exec("BEGIN IMMEDIATE");
    if (ok && clearAll_) ok = exec("DELETE FROM settings");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(
             db_, "INSERT OR REPLACE INTO settings (key, type, ivalue, fvalue, svalue) VALUES (?,?,?,?,?)",
             -1, &put, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
        const std::string& key = it->first;
        sqlite3_stmt* st = it->second ? put : del;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it->second) {
            const Value& v = values_.at(key);
            if (auto* i = std::get_if<int32_t>(&v)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, kFloat);
                sqlite3_bind_double(st, 4, *f);
            } else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, kString);
                sqlite3_bind_text(st, 5, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    ok = ok && exec("COMMIT");
    if (!ok) {
        const std::string why = sqlite3_errmsg(db_);
        // A COMMIT that failed (a full disk) leaves the transaction open: without the rollback every
        // later BEGIN would fail too, for the rest of the session.
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        SaveFailed(path_ + ": " + why);
        return false;  // kept dirty: the next frame tries again
    }
    dirty_.clear();
    clearAll_ = false;
    if (!saveProblem_.empty()) {
        Log::Info("settings: saving works again (" + path_ + ")");
        saveProblem_.clear();
    }
    return true;
}

bool Settings::Checkpoint() {
    if (!db_) return true;
    ++writes_;
    return Exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)");
}

// ---- the running engine's store ----

namespace {
Settings& S() {
    return Engine::current().settings();
}
}  // namespace

int Settings::GetInt(const std::string& key, int def) {
    return S().Int(key, def);
}
float Settings::GetFloat(const std::string& key, float def) {
    return S().Float(key, def);
}
std::string Settings::GetString(const std::string& key, const std::string& def) {
    return S().String(key, def);
}
void Settings::SetInt(const std::string& key, int value) {
    S().Put(key, value);
}
void Settings::SetFloat(const std::string& key, float value) {
    S().Put(key, value);
}
void Settings::SetString(const std::string& key, const std::string& value) {
    S().Put(key, value);
}
bool Settings::HasKey(const std::string& key) {
    return S().Has(key);
}
void Settings::DeleteKey(const std::string& key) {
    S().Remove(key);
}
void Settings::DeleteAll() {
    S().RemoveAll();
}
void Settings::Save() {
    S().Commit();
}

}  // namespace engine
