#pragma once
// An engine over a small assets folder of its own, written per test, so that every language case
// (no atlas, no table, a broken table, overrides) is a real file or a real absence.
//
//   English:    atlas + common table + override table
//   French:     atlas + common table
//   German:     common table only (no atlas: not supported)
//   Italian:    atlas only (supported, but without texts)
//   Spanish:    atlas + a common table whose top level is an array
//   Japanese:   atlas + a common table with month names for cutting short dates
#include <optional>
#include <string>

#include "engine/platform/Application.h"
#include "l10n/LocalizationManager.h"
#include "tests/support/EngineFixture.h"

namespace l10ntest {

class L10nFixture : public test::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string AssetsDir() const override { return assets_; }
    void Configure(engine::EngineConfig& config) override;

    // The manager made for this system language (the language is read when the manager is made).
    engine::Ref<OrbKit::LocalizationManager> ManagerFor(engine::SystemLanguage system);
    void WriteAsset(const std::string& path, const std::string& text) const;
    void RemoveAsset(const std::string& path) const;
    int ManagerObjects();

    std::string assets_;
};

}  // namespace l10ntest
