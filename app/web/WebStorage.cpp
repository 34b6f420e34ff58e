#include "app/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "game/InitMgr.h"

namespace {

EM_JS(void, web_sync_storage, (int urgent),
      { Module.crossroadsSyncStorage&& Module.crossroadsSyncStorage(urgent != 0); });

}  // namespace

namespace frontend {

WebStorage::WebStorage() : writes_(Writes()), progress_(Progress()) {}

uint64_t WebStorage::Writes() {
    engine::Engine* engine = engine::Engine::currentOrNull();
    return engine ? engine->settings().writeCount() : 0;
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
    const uint64_t writes = Writes();
    if (writes == writes_) return;
    writes_ = writes;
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
    writes_ = Writes();  // the checkpoint's own write is not a commit to write back again
}

}  // namespace frontend
