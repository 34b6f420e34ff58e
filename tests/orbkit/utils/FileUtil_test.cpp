/*
 * Checks whole-file reading and writing, renaming, folder copying and wildcard matching on real
 * files. Each fixture test works in its own folder under the system's temporary directory,
 * building its input there with Write and looking at the result with Exists or by reading files
 * back. Failures are expected as return values, an empty optional or false, while a refused folder
 * copy is noticed through the log. The wildcard test touches no files and needs no fixture.
 */
#include "orbkit/utils/FileUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace OrbKit::Utils {
namespace {

namespace fs = std::filesystem;

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        _root = fs::temp_directory_path() / ("orbkit_fileutil_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder left by an interrupted run could otherwise add files
        // to this one.
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    std::string At(const std::string& relative) const { return (_root / relative).string(); }
    void Write(const std::string& relative, const std::string& text = "x") const {
        // WriteAllText fails when the parent folder is missing, as the first test checks, so the
        // folders are made here.
        fs::create_directories((_root / relative).parent_path());
        ASSERT_TRUE(FileUtil::WriteAllText(At(relative), text));
    }
    bool Exists(const std::string& relative) const { return fs::exists(_root / relative); }

    fs::path _root;
};

TEST_F(FileUtilTest, ReadsAndWritesWholeFiles) {
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
    ASSERT_TRUE(FileUtil::WriteAllBytes(At("a.bin"), bytes));
    EXPECT_EQ(FileUtil::ReadAllBytes(At("a.bin")), bytes);
    ASSERT_TRUE(FileUtil::WriteAllText(At("a.txt"), "first longer text"));
    // The new text is shorter than the old one on purpose: if the file were not cut to length, the
    // old tail would still be there.
    ASSERT_TRUE(FileUtil::WriteAllText(At("a.txt"), "h\xC3\xA9"));  // replaces
    EXPECT_EQ(FileUtil::ReadAllText(At("a.txt")), "h\xC3\xA9");
    // The three leading bytes are the UTF-8 byte order mark. They are written as given, and
    // ReadAllText leaves them out of the result.
    ASSERT_TRUE(FileUtil::WriteAllText(At("bom.txt"), "\xEF\xBB\xBFtext"));
    EXPECT_EQ(FileUtil::ReadAllText(At("bom.txt")), "text");
    EXPECT_EQ(FileUtil::ReadAllBytes(At("missing")), std::nullopt);
    EXPECT_EQ(FileUtil::ReadAllText(At("missing")), std::nullopt);
    EXPECT_EQ(FileUtil::ReadAllText(_root.string()), std::nullopt);  // a folder is not a file
    EXPECT_FALSE(FileUtil::WriteAllText(_root.string(), "x"));
    EXPECT_FALSE(FileUtil::WriteAllText(At("no/such/folder/x"), "x"));
}

TEST_F(FileUtilTest, RenameFileMovesFilesAndFoldersAndNeverReplaces) {
    Write("one.txt", "1");
    Write("dir/inner.txt");
    Write("taken.txt", "keep");
    // The second argument is a bare name, and the file stays in the folder it was in.
    EXPECT_TRUE(FileUtil::RenameFile(At("one.txt"), "two.txt"));
    EXPECT_FALSE(Exists("one.txt"));
    EXPECT_EQ(FileUtil::ReadAllText(At("two.txt")), "1");
    EXPECT_TRUE(FileUtil::RenameFile(At("dir"), "folder"));
    EXPECT_TRUE(Exists("folder/inner.txt"));
    EXPECT_FALSE(FileUtil::RenameFile(At("missing"), "x"));
    EXPECT_FALSE(FileUtil::RenameFile(At("two.txt"), "taken.txt"));
    EXPECT_EQ(FileUtil::ReadAllText(At("taken.txt")), "keep");
}

TEST_F(FileUtilTest, CopyDirectoryCopiesMatchingFilesAndSkipsMeta) {
    Write("src/a.json", "a");
    Write("src/a.json.meta");
    Write("src/sub/b.json", "b");
    Write("src/sub/c.txt");
    Write("src/empty/.keep");
    FileUtil::CopyDirectory(At("src"), At("dst"), "*.json", true, false);
    EXPECT_EQ(FileUtil::ReadAllText(At("dst/a.json")), "a");
    EXPECT_EQ(FileUtil::ReadAllText(At("dst/sub/b.json")), "b");
    EXPECT_FALSE(Exists("dst/a.json.meta"));
    EXPECT_FALSE(Exists("dst/sub/c.txt"));
    // The only file in this folder does not match the filter, yet the folder itself is still
    // created.
    EXPECT_TRUE(fs::is_directory(_root / "dst/empty"));
}

TEST_F(FileUtilTest, CopyDirectorySyncRemovesWhatTheSourceNoLongerHas) {
    Write("src/kept.txt");
    Write("src/sub/kept.txt");
    // The source has no such .meta file. It survives the copy because kept.txt, the name without
    // the suffix, exists there.
    Write("dst/kept.txt.meta");
    Write("dst/gone.txt");
    Write("dst/gone.txt.meta");
    Write("dst/stale/old.txt");
    FileUtil::CopyDirectory(At("src"), At("dst"), "*", true, true);
    EXPECT_TRUE(Exists("dst/kept.txt"));
    EXPECT_TRUE(Exists("dst/sub/kept.txt"));
    EXPECT_TRUE(Exists("dst/kept.txt.meta"));  // its base file was copied
    EXPECT_FALSE(Exists("dst/gone.txt"));
    EXPECT_FALSE(Exists("dst/gone.txt.meta"));
    EXPECT_FALSE(Exists("dst/stale"));
}

TEST_F(FileUtilTest, CopyDirectoryMapsOnlyTheLeadingSourcePart) {
    // A folder below the source that repeats the source's own name stays where it is relative to it.
    Write("data/x/data/file.txt", "deep");
    FileUtil::CopyDirectory(At("data"), At("out"), "*", false, true);
    // Replacing every "data" in the path would have put the file at out/x/out/file.txt.
    EXPECT_EQ(FileUtil::ReadAllText(At("out/x/data/file.txt")), "deep");
    EXPECT_FALSE(Exists("out/x/out"));
}

TEST_F(FileUtilTest, CopyDirectoryIgnoresSameMissingAndNestedDestinations) {
    std::vector<std::string> errors;
    // Kept in a variable because the same delegate is needed again to unsubscribe. It refers to
    // the local errors list, so it must be removed before the test ends.
    const engine::Delegate<void(const std::string&, const std::string&, engine::LogType)> capture(
        [&errors](const std::string& message, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(message);
        });
    // The console switch is shared by the whole process, so its value is saved here and put back
    // at the end; the expected error then stays off the console.
    const bool console = engine::Log::ConsoleEnabled();
    engine::Log::SetConsoleEnabled(false);
    engine::Log::messageReceived.Add(capture);

    Write("src/a.txt");
    FileUtil::CopyDirectory(At("src"), At("src"), "*", true, true);
    FileUtil::CopyDirectory(At("missing"), At("dst"), "*", true, true);
    EXPECT_FALSE(Exists("dst"));
    // Copying a folder onto itself and copying from a missing folder do nothing and log no error,
    // unlike the nested case below.
    EXPECT_TRUE(errors.empty());
    // Copying into a folder inside the source would copy the copy again on every run.
    FileUtil::CopyDirectory(At("src"), At("src/inner"), "*", true, true);
    EXPECT_FALSE(Exists("src/inner"));
    EXPECT_TRUE(Exists("src/a.txt"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("lies inside source"), std::string::npos);

    engine::Log::messageReceived.Remove(capture);
    engine::Log::SetConsoleEnabled(console);
}

TEST(FileUtilFilter, WildcardsMatchWholeNames) {
    EXPECT_TRUE(FileUtil::MatchesFilter("a.json", "*.json"));
    EXPECT_FALSE(FileUtil::MatchesFilter("a.json.meta", "*.json"));
    // The pattern *.* matches a name without a dot too, as it traditionally does on Windows.
    EXPECT_TRUE(FileUtil::MatchesFilter("noext", "*.*"));
    EXPECT_TRUE(FileUtil::MatchesFilter("level12.txt", "level??.txt"));
    // Each question mark stands for exactly one character, so one digit is too few for two of
    // them.
    EXPECT_FALSE(FileUtil::MatchesFilter("level1.txt", "level??.txt"));
}

}  // namespace
}  // namespace OrbKit::Utils
