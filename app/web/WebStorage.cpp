#include "app/web/WebStorage.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/InitMgr.h"

namespace {

EM_JS(void, web_sync_storage, (int urgent),
      { Module.crossroadsSyncStorage&& Module.crossroadsSyncStorage(urgent != 0); });

}  // namespace

namespace frontend {

WebStorage::WebStorage(std::string dataDir) : dataDir_(std::move(dataDir)) {
    stamp_ = Stamp();
    progress_ = Progress();
}

// A fingerprint of the settings files: a commit changes the write-ahead log or the database.
std::string WebStorage::Stamp() const {
    std::string stamp;
    for (const char* name : {"/settings.db", "/settings.db-wal"}) {
        struct stat st {};
        if (stat((dataDir_ + name).c_str(), &st) == 0)
            stamp += std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                     std::to_string(st.st_mtim.tv_nsec) + ";";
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
