#pragma once
// The local backend's event store: one SQLite table of accepted events, written with parameterised
// statements only. Safe to share between the server's worker threads.
//
//   trackserver::TrackStore store;
//   if (!store.Open("track.db", &error)) ...          // ":memory:" keeps everything in memory
//   store.Add(message);                                // every event of the message, in one transaction
//   for (const auto& row : store.List()) std::cout << trackserver::TrackStore::ToJsonLine(row) << "\n";
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/track-server/TrackMessage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace trackserver {

struct StoredEvent {
    int64_t id = 0;
    int64_t received = 0;  // seconds since 1970 UTC, when the server accepted it
    std::string app, client, uid, ver;
    int64_t confVersion = 0;
    std::optional<std::string> fbid;
    TrackEvent event;
};

class TrackStore {
public:
    TrackStore() = default;
    ~TrackStore();
    TrackStore(const TrackStore&) = delete;
    TrackStore& operator=(const TrackStore&) = delete;

    // Opens (creating when missing) the database and its table; false with the reason in *error, also for a
    // database that is read-only, cannot be written, or belongs to another program (left untouched).
    bool Open(const std::string& path, std::string* error = nullptr);
    // Stores every event of the message atomically; false with the reason in *error. Messages stored at the
    // same time from several threads share one commit.
    bool Add(const TrackMessage& message, int64_t receivedAt, std::string* error = nullptr);
    // Every stored event in the order it was accepted.
    std::vector<StoredEvent> List(std::string* error = nullptr) const;
    int64_t Count() const;

    // One compact JSON object: id, received, app, client, uid, confVersion, ver, fbid, action, level, time,
    // values ({"v1": ...}).
    static std::string ToJsonLine(const StoredEvent& row);

private:
    struct Pending {
        const TrackMessage* message = nullptr;
        int64_t receivedAt = 0;
        bool done = false;
        bool ok = false;
        std::string error;
    };
    void Close();
    void CommitGroup(const std::vector<Pending*>& group);
    bool InsertAll(const TrackMessage& message, int64_t receivedAt);
    void StartCheckpoints(const std::string& path);
    void StopCheckpoints();

    mutable std::mutex mutex_;  // guards the connection
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;  // prepared once: every batch uses it

    std::mutex queueMutex_;  // guards queue_ and committing_
    std::condition_variable queueChanged_;
    std::vector<Pending*> queue_;
    bool committing_ = false;

    sqlite3* checkpointDb_ = nullptr;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointStop_;
    bool stopCheckpoints_ = false;
};

}  // namespace trackserver
