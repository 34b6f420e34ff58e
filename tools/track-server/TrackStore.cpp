#include "tools/track-server/TrackStore.h"

#include <sqlite3.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace trackserver {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " received INTEGER NOT NULL,"
    " app TEXT NOT NULL, client TEXT NOT NULL, uid TEXT NOT NULL,"
    " conf_version INTEGER NOT NULL, ver TEXT NOT NULL, fbid TEXT,"
    " action TEXT NOT NULL, level INTEGER NOT NULL, time TEXT NOT NULL,"
    " vals TEXT NOT NULL)";

constexpr const char* kInsert =
    "INSERT INTO events (received, app, client, uid, conf_version, ver, fbid, action, level, time, vals)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";

constexpr const char* kSelect =
    "SELECT id, received, app, client, uid, conf_version, ver, fbid, action, level, time, vals"
    " FROM events ORDER BY id";

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

void SetError(std::string* error, sqlite3* db, const char* what) {
    if (error) *error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database");
}

void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column))
                : std::string();
}

std::string ValuesJson(const TrackEvent& event) {
    Json values = Json::object();
    for (const auto& [key, value] : event.values) values[key] = value;
    return values.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

TrackStore::~TrackStore() {
    if (db_) sqlite3_close(db_);
}

bool TrackStore::Open(const std::string& path, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        SetError(error, db_, "cannot open database");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        SetError(error, db_, "cannot create the events table");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

bool TrackStore::Add(const TrackMessage& message, int64_t receivedAt, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) {
        SetError(error, nullptr, "cannot store events");
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, kInsert, -1, &raw, nullptr) != SQLITE_OK) {
        SetError(error, db_, "cannot prepare the insert");
        return false;
    }
    Statement insert(raw);
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        SetError(error, db_, "cannot begin a transaction");
        return false;
    }
    for (const TrackEvent& event : message.events) {
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
        sqlite3_bind_int64(insert.get(), 1, receivedAt);
        BindText(insert.get(), 2, message.app);
        BindText(insert.get(), 3, message.client);
        BindText(insert.get(), 4, message.uid);
        sqlite3_bind_int64(insert.get(), 5, message.confVersion);
        BindText(insert.get(), 6, message.ver);
        if (message.fbid)
            BindText(insert.get(), 7, *message.fbid);
        else
            sqlite3_bind_null(insert.get(), 7);
        BindText(insert.get(), 8, event.action);
        sqlite3_bind_int64(insert.get(), 9, event.level);
        BindText(insert.get(), 10, event.time);
        BindText(insert.get(), 11, ValuesJson(event));
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            SetError(error, db_, "cannot insert an event");
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        SetError(error, db_, "cannot commit");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

std::vector<StoredEvent> TrackStore::List(std::string* error) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<StoredEvent> rows;
    if (!db_) return rows;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, kSelect, -1, &raw, nullptr) != SQLITE_OK) {
        SetError(error, db_, "cannot prepare the query");
        return rows;
    }
    Statement select(raw);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        StoredEvent row;
        row.id = sqlite3_column_int64(select.get(), 0);
        row.received = sqlite3_column_int64(select.get(), 1);
        row.app = ColumnText(select.get(), 2);
        row.client = ColumnText(select.get(), 3);
        row.uid = ColumnText(select.get(), 4);
        row.confVersion = sqlite3_column_int64(select.get(), 5);
        row.ver = ColumnText(select.get(), 6);
        if (sqlite3_column_type(select.get(), 7) != SQLITE_NULL) row.fbid = ColumnText(select.get(), 7);
        row.event.action = ColumnText(select.get(), 8);
        row.event.level = sqlite3_column_int64(select.get(), 9);
        row.event.time = ColumnText(select.get(), 10);
        Json values = Json::parse(ColumnText(select.get(), 11), nullptr, false);
        if (values.is_object())
            for (const auto& [key, value] : values.items())
                if (value.is_string()) row.event.values.emplace_back(key, value.get<std::string>());
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) SetError(error, db_, "cannot read the events");
    return rows;
}

int64_t TrackStore::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) return 0;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events", -1, &raw, nullptr) != SQLITE_OK) return 0;
    Statement count(raw);
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : 0;
}

std::string TrackStore::ToJsonLine(const StoredEvent& row) {
    Json line;
    line["id"] = row.id;
    line["received"] = row.received;
    line["app"] = row.app;
    line["client"] = row.client;
    line["uid"] = row.uid;
    line["confVersion"] = row.confVersion;
    line["ver"] = row.ver;
    line["fbid"] = row.fbid ? Json(*row.fbid) : Json(nullptr);
    line["action"] = row.event.action;
    line["level"] = row.event.level;
    line["time"] = row.event.time;
    Json values = Json::object();
    for (const auto& [key, value] : row.event.values) values[key] = value;
    line["values"] = std::move(values);
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace trackserver
