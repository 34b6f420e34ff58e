/*
 * Stores track events in one SQLite table, a row per event, and reads them back as StoredEvent
 * rows or JSON lines. Open checks the database and prepares the insert, and must succeed before
 * Add can store anything. Add queues a message, and one of the waiting callers writes the queue
 * through CommitGroup and InsertAll. For a database in a file, a second connection on its own
 * thread copies the write-ahead log back. queueMutex_ covers the queue and the turn to commit,
 * checkpointMutex_ the stop flag; Open, CommitGroup, List and Count hold mutex_ while they use the
 * main connection.
 */
#include "tools/track-server/TrackStore.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

namespace trackserver {
namespace {

using Json = nlohmann::ordered_json;

// Column names and their order must match the list in ForeignSchema, or a database created here
// would be refused the next time it is opened. CREATE ... IF NOT EXISTS does not alter an existing
// table.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " received INTEGER NOT NULL,"
    " app TEXT NOT NULL, client TEXT NOT NULL, uid TEXT NOT NULL,"
    " conf_version INTEGER NOT NULL, ver TEXT NOT NULL, fbid TEXT,"
    " action TEXT NOT NULL, level INTEGER NOT NULL, time TEXT NOT NULL,"
    " vals TEXT NOT NULL)";

// The numbers ?1 to ?11 are the bind indexes used in InsertAll. The id is left out, so SQLite
// assigns it.
constexpr const char* kInsert =
    "INSERT INTO events (received, app, client, uid, conf_version, ver, fbid, action, level, time, vals)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";

// List reads these columns by position, from 0 for id to 11 for vals, so a change of order here
// must be made there too.
constexpr const char* kSelect =
    "SELECT id, received, app, client, uid, conf_version, ver, fbid, action, level, time, vals"
    " FROM events ORDER BY id";

// Finalizes the statement on every way out of a scope. A statement left open would make
// sqlite3_close refuse to close the connection.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Call it before anything else uses the connection: sqlite3_errmsg describes the most recent call.
void SetError(std::string* error, sqlite3* db, const char* what) {
    if (error) *error = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database");
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call. InsertAll needs that, since the
// string from ValuesJson is gone before the statement is stepped.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The text is fetched before its byte count, because fetching may convert the value and change the
// count. SQL NULL becomes an empty string, so a caller that must tell the two apart has to check
// the column type.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column))
                : std::string();
}

// Why the open database is not one of ours ("" when it is, or when it is empty): tables of another program,
// or an events table of another layout. Its file is left as it is.
std::string ForeignSchema(sqlite3* db) {
    // Collects the first column of the result. A failed query gives nullopt, so that an unreadable
    // database is not mistaken for one without tables.
    auto names = [db](const char* sql) {
        std::vector<std::string> out;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK)
            return std::optional<std::vector<std::string>>();
        Statement statement(raw);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) out.push_back(ColumnText(raw, 0));
        if (rc != SQLITE_DONE) return std::optional<std::vector<std::string>>();
        return std::optional<std::vector<std::string>>(out);
    };
    // The sqlite_ names are left out because AUTOINCREMENT makes SQLite add its own
    // sqlite_sequence table; counting it would make our own database look foreign.
    const auto tables =
        names("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!tables) return std::string("cannot read the database: ") + sqlite3_errmsg(db);
    if (tables->empty()) return {};
    if (*tables != std::vector<std::string>{"events"})
        return "not a track-server database (it holds other tables)";
    const auto columns = names("SELECT name FROM pragma_table_info('events')");
    // Names and order are compared, not column types.
    const std::vector<std::string> ours = {"id",  "received", "app",    "client", "uid",  "conf_version",
                                           "ver", "fbid",     "action", "level",  "time", "vals"};
    if (!columns || *columns != ours)
        return "not a track-server database (its events table has other columns)";
    return {};
}

// Gives compact JSON: ("v1", "a"), ("v4", "d") becomes {"v1":"a","v4":"d"}, and no values give {}.
// Invalid UTF-8 is replaced, where the default handler would throw.
std::string ValuesJson(const TrackEvent& event) {
    Json values = Json::object();
    for (const auto& [key, value] : event.values) values[key] = value;
    return values.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

TrackStore::~TrackStore() {
    Close();
}

// The order matters: the checkpoint thread ends first, then the statement is finalized, then the
// connection closes. Clearing the pointers lets a second call do nothing. It does not lock mutex_,
// because Open calls it with that mutex held.
void TrackStore::Close() {
    StopCheckpoints();
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// An earlier database is closed first, so after a failed Open the store has none and Add reports
// an error.
bool TrackStore::Open(const std::string& path, std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    Close();
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It holds the message, so
        // that is read before the connection is closed.
        SetError(error, db_, "cannot open database");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Wait up to two seconds for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(db_, 2000);
    // The reason arrives as a string of its own, because the connection's message buffer does not
    // outlive the close. Use this only while insert_ is unset; it does not finalize the statement.
    auto refuse = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    };
    // Found now, not on the first event: a database that is not ours, or one we cannot write.
    if (std::string foreign = ForeignSchema(db_); !foreign.empty()) return refuse(foreign);
    // SQLite falls back to read-only when the file is write-protected, so a successful open does
    // not prove that writing works.
    if (sqlite3_db_readonly(db_, "main") == 1) return refuse("the database is read-only");
    // Write-ahead logging with synchronous=NORMAL: a commit costs no disk flush, so thousands of batches a
    // second can be stored; a power cut may lose the last commits but never damages the file.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Creating the table (when missing) in a write transaction proves the file can be written.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Copied before the ROLLBACK, which would replace the message.
        std::string why = std::string("cannot write the database: ") + sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return refuse(why);
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, kInsert, -1, &raw, nullptr) != SQLITE_OK)
        return refuse("cannot prepare the insert");
    insert_ = raw;
    // An in-memory database belongs to its one connection: a second connection would open a
    // different database, and there is no file to copy a log into.
    if (path != ":memory:" && !path.empty()) StartCheckpoints(path);
    return true;
}

// Copying the log back into the database (a checkpoint) writes and flushes the file: done by the
// committing request it would hold every other answer up for tens of milliseconds. A thread of its own,
// on a connection of its own, does it instead, a few times a second, without blocking the writers.
void TrackStore::StartCheckpoints(const std::string& path) {
    // From here commits leave the log alone. If the second connection cannot be opened, the
    // 1000-page automatic checkpoint is turned back on below, or the log would keep growing.
    sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    if (sqlite3_open_v2(path.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(checkpointDb_);
        checkpointDb_ = nullptr;
        sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=1000", nullptr, nullptr, nullptr);
        return;
    }
    // An earlier StopCheckpoints leaves this true, and the new thread would then end at once.
    stopCheckpoints_ = false;
    // The wait releases the mutex, but a checkpoint runs with it held, so a stop waits for the
    // current pass to finish. PASSIVE copies what it can without waiting for readers or writers;
    // the rest is left for a later pass.
    checkpointer_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(checkpointMutex_);
        while (!checkpointStop_.wait_for(lock, std::chrono::milliseconds(250),
                                         [this] { return stopCheckpoints_; }))
            sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    });
}

void TrackStore::StopCheckpoints() {
    if (checkpointer_.joinable()) {
        {
            // Setting the flag under the mutex keeps the notification from falling between the
            // thread's test and its wait, which would delay the stop by up to 250 ms.
            std::lock_guard<std::mutex> lock(checkpointMutex_);
            stopCheckpoints_ = true;
        }
        checkpointStop_.notify_all();
        checkpointer_.join();
    }
    // Closed only after the join, since the thread uses this connection.
    if (checkpointDb_) sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
}

// Group commit: a request queues its message; the first one to find nobody committing writes everything
// queued in one transaction (one savepoint per message, so each message is still all or nothing) while the
// others wait for their turn or their answer. Under load one commit serves many batches.
bool TrackStore::Add(const TrackMessage& message, int64_t receivedAt, std::string* error) {
    // The queue holds a pointer to this local, which in turn points to the caller's message, so
    // Add must not return before done is set.
    Pending mine;
    mine.message = &message;
    mine.receivedAt = receivedAt;
    std::unique_lock<std::mutex> lock(queueMutex_);
    queue_.push_back(&mine);
    queueChanged_.wait(lock, [&] { return mine.done || !committing_; });
    // Say A is committing while B and C queue up. When A finishes, B wakes first, takes both
    // messages as one group and commits them; C then wakes, finds its own done and skips the loop.
    while (!mine.done) {
        std::vector<Pending*> group;
        // The swap takes everything queued, this caller's entry included, so one pass is enough.
        // Messages that arrive during the commit gather in the emptied queue.
        group.swap(queue_);
        committing_ = true;
        lock.unlock();
        CommitGroup(group);
        lock.lock();
        committing_ = false;
        queueChanged_.notify_all();
    }
    if (!mine.ok && error) *error = mine.error;
    return mine.ok;
}

void TrackStore::CommitGroup(const std::vector<Pending*>& group) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Every way out must go through this, or the callers in the group would not get their answer.
    // A failure text overrides all results, because nothing of a failed transaction is kept; an
    // empty one leaves each message its own result.
    auto finish = [&](const std::string& failure) {
        for (Pending* p : group) {
            if (!failure.empty()) p->ok = false, p->error = failure;
            p->done = true;
        }
    };
    if (!db_) return finish("cannot store events: no database");
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return finish(std::string("cannot begin a transaction: ") + sqlite3_errmsg(db_));
    // If a message fails on its third event, its first two rows are undone while the other
    // messages in the group stay.
    for (Pending* p : group) {
        sqlite3_exec(db_, "SAVEPOINT message", nullptr, nullptr, nullptr);
        p->ok = InsertAll(*p->message, p->receivedAt);
        if (!p->ok) {
            p->error = std::string("cannot insert an event: ") + sqlite3_errmsg(db_);
            sqlite3_exec(db_, "ROLLBACK TO message", nullptr, nullptr, nullptr);
        }
        // Needed after a rollback too: ROLLBACK TO undoes the changes but leaves the savepoint
        // open.
        sqlite3_exec(db_, "RELEASE message", nullptr, nullptr, nullptr);
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string failure = std::string("cannot commit: ") + sqlite3_errmsg(db_);
        // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return finish(failure);
    }
    finish({});
}

// Stops at the first row that fails and leaves the undoing to CommitGroup. A message without
// events inserts nothing and succeeds.
bool TrackStore::InsertAll(const TrackMessage& message, int64_t receivedAt) {
    sqlite3_stmt* insert = insert_;
    for (const TrackEvent& event : message.events) {
        // The statement is reused for each row, and SQLite refuses new bindings on one that has
        // been stepped and not reset.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        sqlite3_bind_int64(insert, 1, receivedAt);
        BindText(insert, 2, message.app);
        BindText(insert, 3, message.client);
        BindText(insert, 4, message.uid);
        sqlite3_bind_int64(insert, 5, message.confVersion);
        BindText(insert, 6, message.ver);
        if (message.fbid)
            BindText(insert, 7, *message.fbid);
        else
            sqlite3_bind_null(insert, 7);
        BindText(insert, 8, event.action);
        sqlite3_bind_int64(insert, 9, event.level);
        BindText(insert, 10, event.time);
        BindText(insert, 11, ValuesJson(event));
        if (sqlite3_step(insert) != SQLITE_DONE) return false;
    }
    return true;
}

// Commits wait while the rows are read. If reading fails midway, the rows read so far are returned
// and error is set; without a database the result is empty and error stays untouched.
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
        // Keeps NULL apart from an empty text, which ColumnText alone would not.
        if (sqlite3_column_type(select.get(), 7) != SQLITE_NULL) row.fbid = ColumnText(select.get(), 7);
        row.event.action = ColumnText(select.get(), 8);
        row.event.level = sqlite3_column_int64(select.get(), 9);
        row.event.time = ColumnText(select.get(), 10);
        // Text that does not parse to an object leaves the event without values, but its row is
        // still listed.
        Json values = Json::parse(ColumnText(select.get(), 11), nullptr, false);
        if (values.is_object())
            for (const auto& [key, value] : values.items())
                if (value.is_string()) row.event.values.emplace_back(key, value.get<std::string>());
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) SetError(error, db_, "cannot read the events");
    return rows;
}

// Zero can also mean that there is no database or that the query failed.
int64_t TrackStore::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!db_) return 0;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events", -1, &raw, nullptr) != SQLITE_OK) return 0;
    Statement count(raw);
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int64(count.get(), 0) : 0;
}

// Members appear in the order assigned here. The dump has no indentation and escapes line breaks
// inside strings, so a row stays on one line.
std::string TrackStore::ToJsonLine(const StoredEvent& row) {
    Json line;
    line["id"] = row.id;
    line["received"] = row.received;
    line["app"] = row.app;
    line["client"] = row.client;
    line["uid"] = row.uid;
    line["confVersion"] = row.confVersion;
    line["ver"] = row.ver;
    // The member is written even when unset, as null.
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
