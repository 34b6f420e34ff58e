// The game on storage it cannot write: a read-only data folder keeps the player's level, a full disk keeps
// the session's progress; either way the player is told once, in a dialog, and the log holds one error.
#include <memory>

#include <gmock/gmock.h>

#include "engine/core/Find.h"
#include "engine/core/Settings.h"
#include "game/SaveFailureNotice.h"
#include "l10n/LocalizationManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/SmallDisk.h"
#include "ui/CommonConfirm.h"

namespace {

class StorageFailureTest : public test::GameFixture {
protected:
    void Configure(engine::EngineConfig& config) override {
        if (disk_) config.dataDir = disk_->dir();
    }
    std::unique_ptr<test::SmallDisk> disk_;
};

// The dialogs showing the notice's caption.
int NoticesShown() {
    const std::string caption =
        OrbKit::LocalizationManager::Instance()->GetLocalStringByKey(SaveFailureNotice::kCaptionKey);
    int shown = 0;
    for (auto& confirm : engine::FindObjectsOfType<CommonConfirm>())
        if (confirm->Content && confirm->Content->text == caption) ++shown;
    return shown;
}

TEST_F(StorageFailureTest, TheGameGoesOnAndThePlayerIsToldOnce) {
    struct Case {
        const char* what;
        bool readOnly;
    };
    for (const Case& c : {Case{"a read-only data folder", true}, Case{"a full disk", false}}) {
        SCOPED_TRACE(c.what);
        auto disk = std::make_unique<test::SmallDisk>(1024 * 1024);
        if (!disk->ok()) GTEST_SKIP() << disk->why();
        {
            engine::Settings stored(disk->dir() + "/settings.db");
            stored.Put(InitMgr::CUR_LEVEL_KEY, 11);
            stored.Put(InitMgr::CUR_MAX_LEVEL_KEY, 11);
            ASSERT_TRUE(stored.Commit());
        }
        if (c.readOnly) {
            ASSERT_TRUE(disk->MakeReadOnly());
        }
        std::swap(disk_, disk);
        Restart();  // over the small disk
        disk.reset();
        ClearLog();
        StartGame();
        EXPECT_EQ(mgr()->curLevelIndex, 11);
        if (!c.readOnly) {
            disk_->Fill();
            engine::Settings::SetInt(InitMgr::COIN_KEY, 12345);
            // Room the log and the database already hold is reused: a write has to grow them to fail.
            engine::Settings::SetString("grows", std::string(200 * 1024, 'g'));
        }
        Step(120);
        EXPECT_EQ(NoticesShown(), 1);
        EXPECT_TRUE(SaveFailureNotice::shown());
        EXPECT_TRUE(engine().settings().saveFailing());
        // A read-only store says so while the engine is made, before this fixture listens: no more after.
        EXPECT_EQ(CountLogged("settings: cannot save"), c.readOnly ? 0 : 1);
        EXPECT_EQ(CountLogged("settings: "), c.readOnly ? 0 : 1);
        if (!c.readOnly) {
            EXPECT_EQ(engine::Settings::GetInt(InitMgr::COIN_KEY, 0), 12345);
            disk_->Unfill();
            Step();
            EXPECT_EQ(engine::Settings(disk_->dir() + "/settings.db").Int(InitMgr::COIN_KEY, 0), 12345);
        }
    }
}

}  // namespace
