// Platform facts, deployment settings and the engine's random generator.
#include <cstdlib>
#include <filesystem>

#include <gmock/gmock.h>

#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Exercises the platform facts, layered settings, seeded random numbers and link filter through
// their public calls, on a fixture that lends a data directory, a restart and a searchable log.
// Language, reachability, the link handler and environment variables are set outside the fixture
// object, so a test that changes one puts it back before it ends. The settings tests fill their
// own Config from text or files, and read warnings back from the log or an error string.
class ApplicationTest : public test::EngineFixture {};

TEST_F(ApplicationTest, DeviceIdentifierIsStablePerInstallation) {
    std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // The identifier was copied into a string beforehand, so the next check compares values from
    // both sides of the restart.
    Restart();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_EQ(Application::persistentDataPath(), dataDir());
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    EXPECT_FALSE(SystemInfo::deviceName().empty());
}

TEST_F(ApplicationTest, LocalesMapToSystemLanguages) {
    // The rows cover a locale with and without an encoding suffix and a bare language code. The
    // region separates Simplified (CN) from Traditional (TW) Chinese, "C" counts as English, and
    // an unlisted language gives Unknown rather than English.
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {{"fr_FR.UTF-8", SystemLanguage::French},
                 {"de_DE", SystemLanguage::German},
                 {"en_US.UTF-8", SystemLanguage::English},
                 {"C", SystemLanguage::English},
                 {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                 {"zh_TW", SystemLanguage::ChineseTraditional},
                 {"es", SystemLanguage::Spanish},
                 {"xx_YY", SystemLanguage::Unknown}};
    for (const auto& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << c.locale;
    Application::OverrideSystemLanguage(SystemLanguage::German);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
    // Passing nullopt withdraws the override, which is set by a static call and could otherwise
    // outlast this test.
    Application::OverrideSystemLanguage(std::nullopt);
}

TEST_F(ApplicationTest, ReachabilityCanBeOverridden) {
    Application::OverrideReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::OverrideReachability(std::nullopt);
}

TEST_F(ApplicationTest, DataDirComesFromTheCommandLineThenTheEnvironment) {
    std::string a = dataDir() + "/cli", b = dataDir() + "/env";
    // The variable is set for both lookups: a non-empty command-line value wins over it, and an
    // empty one falls through to it.
    setenv("CROSSROADS_DATA_DIR", b.c_str(), 1);
    EXPECT_EQ(Application::ResolveDataDir(a), a);
    EXPECT_EQ(Application::ResolveDataDir(""), b);
    unsetenv("CROSSROADS_DATA_DIR");
}

TEST_F(ApplicationTest, DeploymentSettingsLayerFileUserFileAndEnvironment) {
    Config c;
    ASSERT_TRUE(
        c.LoadText("[ads]\nsdk_key = \"abc#1\" # comment\nfill = 80\nenabled = true\n", "default.toml"));
    // A second load into the same Config replaces just the keys it names: fill goes from 80 to 50,
    // while sdk_key and enabled keep their first values.
    ASSERT_TRUE(c.LoadText("[ads]\nfill = 50\n", "user.toml"));
    // A # inside quotes belongs to the value; the one after the closing quote starts a comment.
    EXPECT_EQ(c.String("ads.sdk_key"), "abc#1");
    EXPECT_EQ(c.Int("ads.fill"), 50);
    EXPECT_TRUE(c.Bool("ads.enabled"));
    // The variable's name is the prefix plus the key in capitals, with the dot as an underscore.
    // It is set after both loads and still wins, so the environment is consulted when a value is
    // read.
    setenv("CROSSROADS_ADS_FILL", "10", 1);
    EXPECT_EQ(c.Int("ads.fill"), 10);
    unsetenv("CROSSROADS_ADS_FILL");
    EXPECT_FALSE(c.LoadText("[ads\n", "bad.toml"));
    EXPECT_TRUE(Logged("bad.toml:1: bad section header"));
    EXPECT_EQ(Config::Get("app.product_name"), "Crossroads");  // the game's own default.toml
}

// A value of the wrong type or out of range gives the default, with one warning per key and value.
TEST_F(ApplicationTest, DeploymentValuesOfTheWrongTypeOrRangeAreNamedOnceAndGiveTheDefault) {
    Config c;
    ASSERT_TRUE(
        c.LoadText("[t]\ncount = \"six\"\nhalf = 1.5\nhuge = 99999999999\nflag = \"yes\"\n"
                   "timeout = 1e40\nratio = \"abc\"\nok = 12\n",
                   "user.toml"));
    EXPECT_EQ(c.Int("t.count", 6), 6);
    EXPECT_EQ(c.Int("t.count", 6), 6);  // told once
    EXPECT_EQ(c.Int("t.half", 1), 1);
    EXPECT_EQ(c.Int("t.huge", 3), 3);
    EXPECT_FALSE(c.Bool("t.flag", false));
    EXPECT_EQ(c.Double("t.timeout", 30, 0, 86400), 30);
    EXPECT_EQ(c.Double("t.ratio", 0.5), 0.5);
    // The limits belong to the call, not the key: 12 fails 0 to 10 and gives the default, then
    // passes 0 to 100 below.
    EXPECT_EQ(c.Int("t.ok", 0, 0, 10), 0);
    EXPECT_EQ(c.Int("t.ok", 0, 0, 100), 12);
    EXPECT_EQ(c.Int("t.missing", 4), 4);
    for (const char* line :
         {"config: t.count = six is not an integer; using 6",
          "config: t.half = 1.5 is not an integer; using 1",
          "config: t.huge = 99999999999 is out of range (-2147483648 to 2147483647); using 3",
          "config: t.flag = yes is not true or false; using false",
          "config: t.timeout = 1e40 is out of range (0 to 86400); using 30",
          "config: t.ratio = abc is not a number; using 0.5",
          "config: t.ok = 12 is out of range (0 to 10); using 0"})
        EXPECT_EQ(CountLogged(line), 1) << line;
    // Seven bad values, seven lines: the repeated read of t.count and the absent t.missing add
    // none.
    EXPECT_EQ(CountLogged("config: "), 7);
}

TEST_F(ApplicationTest, ASettingsFileThatCannotBeReadIsOneLine) {
    // A directory with a settings file's name exists but cannot be read as one, which needs an
    // error distinct from that of a missing file.
    std::filesystem::create_directory(dataDir() + "/folder.toml");
    struct Case {
        std::string path;
        const char* error;
    };
    for (const Case& c : {Case{dataDir() + "/missing.toml", "No such file or directory"},
                          Case{dataDir() + "/folder.toml", "a directory, not a regular file"}}) {
        Config config;
        std::string error;
        EXPECT_FALSE(config.LoadFile(c.path, false, &error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(error.rfind("config: cannot ", 0), 0u) << error;
        EXPECT_NE(error.find(c.path + ": " + c.error), std::string::npos) << error;
        EXPECT_TRUE(config.LoadFile(dataDir() + "/missing.toml", true));  // an optional file may be absent
    }
}

TEST_F(ApplicationTest, RandomIsSeededAndRespectsItsBounds) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(2, 27));
    // Seeding again with 7 must replay the same twenty numbers.
    Random::InitState(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(2, 27), first[static_cast<size_t>(i)]);
    for (int i = 0; i < 5000; ++i) {
        // The integer upper bound is excluded, so 2 to 27 yields 2 to 26; the float range below
        // may reach its upper bound. With 5000 draws over 25 values, both ends are all but certain
        // to turn up.
        int v = Random::Range(2, 27);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 26);
        sawLow |= v == 2;
        sawHigh |= v == 26;
        float f = Random::Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace

namespace {
TEST_F(ApplicationTest, OpenURLPassesOnlyWebAndMailLinks) {
    std::vector<std::string> opened;
    // The handler holds a reference to the local vector, so it must be removed before the test
    // returns.
    Application::SetOpenURLHandler([&](const std::string& u) { opened.push_back(u); });
    Application::OpenURL("mailto:help@example.com?subject=Hi");
    Application::OpenURL("https://example.com/a b");
    Application::OpenURL("file:///etc/passwd");
    Application::OpenURL("javascript:alert(1)");
    Application::OpenURL("https://example.com/\nx");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"mailto:help@example.com?subject=Hi", "https://example.com/a b"}));
    // The file link, the script link and the web link with a line break are refused; a plain space
    // is let through unchanged.
    EXPECT_EQ(CountLogged("refused a link"), 3);
    // Without a handler an accepted link is written to the log instead.
    Application::SetOpenURLHandler(nullptr);
    Application::OpenURL("https://example.com/");
    EXPECT_TRUE(Logged("OpenURL: https://example.com/"));
}
}  // namespace
