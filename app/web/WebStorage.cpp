#include "app/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/InitMgr.h"

namespace {

EM_JS(void, web_sync_storage, (int urgent),
      { Module.crossroadsSyncStorage&& Module.crossroadsSyncStorage(urgent != 0); });

// The file's modification time (ms) and size, read from its folder's listing in the in-memory file system
// (the folder's node found once); -1 when the file is missing.
EM_JS(double, web_file_stamp, (const char* folder, const char* name, double* size), {
    var path = UTF8ToString(folder);
    var folders = Module.crossroadsFolders || (Module.crossroadsFolders = {});
    var dir = folders[path];
    if (!dir || !dir.contents) {
        try {
            dir = folders[path] = FS.lookupPath(path).node;
        } catch (e) {
            return -1;
        }
        if (!dir.contents) return -1;
    }
    var node = dir.contents[UTF8ToString(name)];
    if (!node || !FS.isFile(node.mode)) return -1;
    HEAPF64[size >> 3] = node.usedBytes || 0;
    return node.timestamp;
});

}  // namespace

namespace frontend {

WebStorage::WebStorage(std::string dataDir) : dataDir_(std::move(dataDir)) {
    stamp_ = Stamp();
    progress_ = Progress();
}

// A fingerprint of the settings files: a commit changes the write-ahead log or the database. Read from the
// folder's listing: a stat through the file system's path lookup every frame cost a tenth of a still frame.
std::string WebStorage::Stamp() const {
    std::string stamp;
    for (const char* name : {"settings.db", "settings.db-wal"}) {
        double size = 0;
        const double mtime = web_file_stamp(dataDir_.c_str(), name, &size);
        if (mtime >= 0)
            stamp += std::to_string(static_cast<long long>(mtime)) + ":" +
                     std::to_string(static_cast<long long>(size)) + ";";
    }
    return stamp;
}

// What a player would hate to lose when the tab is closed right after: the coins, the levels reached and
// the skins owned (a purchase or a won level changes one of them).
std::string WebStorage::Progress() {
    if (!engine::Engine::currentOrNull()) return {};
    using engine::Settings;
    std::string progress = std::to_string(Settings::GetInt(InitMgr::COIN_KEY, 0)) + "/" +
                           std::to_string(Settings::GetInt(InitMgr::CUR_MAX_LEVEL_KEY, 0)) + "/" +
                           std::to_string(Settings::GetInt(InitMgr::CUR_LEVEL_KEY, 0)) + "/";
    for (int i = 0; i < InitMgr::MAX_CHAR_NUM; ++i)
        progress += Settings::GetInt(InitMgr::SKIN_INDEX + std::to_string(i), 0) ? '1' : '0';
    return progress;
}

void WebStorage::AfterFrame() {
    std::string stamp = Stamp();
    if (stamp == stamp_) return;
    stamp_ = std::move(stamp);
    std::string progress = Progress();
    const bool urgent = progress != progress_;
    progress_ = std::move(progress);
    web_sync_storage(urgent ? 1 : 0);
}

void WebStorage::WriteNow() {
    web_sync_storage(1);
}

void WebStorage::Checkpoint() {
    if (engine::Engine* engine = engine::Engine::currentOrNull()) engine->settings().Checkpoint();
    stamp_ = Stamp();  // the checkpoint's own change is not a commit to write back again
}

}  // namespace frontend
