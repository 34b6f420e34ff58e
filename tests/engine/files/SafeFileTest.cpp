// Reading and replacing files whatever sits at the path: directories, named pipes, endless devices and
// links are refused at once, and never turned into regular files.
#include "engine/files/SafeFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::SafeFile;
using ::testing::HasSubstr;

// Each test gets its own temporary directory, made in SetUp and removed with its contents in
// TearDown, so names such as "a" or "link" can be reused between tests. Names passed to the
// helpers are relative to that directory.
class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::MakeTempDir("safe-file-"); }
    void TearDown() override { test::RemoveTree(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Regular(const std::string& name, const std::string& text) const {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before the caller gets the path.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    // Something other than a regular file at dir/name: its kind as the error names it.
    struct Special {
        const char* name;
        const char* kind;
    };
    // The ASSERT inside needs a void return type and leaves only this helper: after a failed
    // mkfifo the calling test still runs on.
    void MakeSpecial(const Special& s) const {
        const std::string path = Path(s.name);
        const std::string name = s.name;
        if (name == "dir") fs::create_directory(path);
        if (name == "fifo") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        // The link leads to a device. Reading follows it and reports "a device", while replacing
        // looks at the link itself and reports "a symbolic link", hence the different kinds in the
        // two tests' tables.
        if (name == "endless") fs::create_symlink("/dev/zero", path);
        if (name == "link") fs::create_symlink(Regular("target", "kept"), path);
    }

    std::string dir_;
};

TEST_F(SafeFileTest, ReadsRegularFilesAndLinksToThemWithinTheLimit) {
    const std::string file = Regular("a", "hello");
    std::string error;
    // The limit is inclusive: the five bytes of "hello" pass with 5 and are refused with 4 below.
    EXPECT_EQ(SafeFile::ReadText(file, 5, &error).value_or("?"), "hello");
    fs::create_symlink(file, Path("link"));
    EXPECT_EQ(SafeFile::ReadText(Path("link"), 5).value_or("?"), "hello");
    // The fallback holds one element, so a failed read gives size 1 and can't pass for an empty
    // file.
    EXPECT_EQ(SafeFile::Read(Regular("empty", ""), 0).value_or(std::vector<uint8_t>{1}).size(), 0u);

    EXPECT_FALSE(SafeFile::ReadText(file, 4, &error));
    EXPECT_THAT(error, HasSubstr("larger than 4 bytes"));
    EXPECT_FALSE(SafeFile::ReadText(Path("missing"), 10, &error));
    EXPECT_THAT(error, HasSubstr("cannot open " + Path("missing") + ": No such file"));
}

TEST_F(SafeFileTest, RefusesToReadWhatIsNotARegularFileWithoutBlocking) {
    for (const Special& s :
         {Special{"dir", "a directory"}, Special{"fifo", "a named pipe"}, Special{"endless", "a device"}}) {
        SCOPED_TRACE(s.name);
        MakeSpecial(s);
        std::string error;
        // The named pipe has no writer, so a plain blocking open for reading would hang the test
        // here.
        EXPECT_FALSE(SafeFile::Read(Path(s.name), 1 << 20, &error));
        EXPECT_THAT(error, HasSubstr(std::string(s.kind) + ", not a regular file"));
    }
}

TEST_F(SafeFileTest, ReplacesARegularFileOrCreatesOneAndLeavesNoTemporaryFile) {
    const std::string file = Regular("a", "old");
    EXPECT_TRUE(SafeFile::Replace(file, std::string_view("new")));
    EXPECT_TRUE(SafeFile::Replace(Path("fresh"), std::string_view("made")));
    EXPECT_EQ(SafeFile::ReadText(file, 100).value_or("?"), "new");
    EXPECT_EQ(SafeFile::ReadText(Path("fresh"), 100).value_or("?"), "made");
    // A leftover temporary file must neither stop the next Replace of "b" nor survive it.
    Regular("b.tmp", "left by a crash");
    EXPECT_TRUE(SafeFile::Replace(Path("b"), std::string_view("b")));
    EXPECT_FALSE(fs::exists(Path("a.tmp")));
    EXPECT_FALSE(fs::exists(Path("b.tmp")));
}

TEST_F(SafeFileTest, RefusesToReplaceWhatIsNotARegularFileAndKeepsIt) {
    for (const Special& s : {Special{"dir", "a directory"}, Special{"fifo", "a named pipe"},
                             Special{"endless", "a symbolic link"}, Special{"link", "a symbolic link"}}) {
        SCOPED_TRACE(s.name);
        MakeSpecial(s);
        // symlink_status does not follow links, so a link swapped for a regular file would show up
        // as a changed type.
        const auto before = fs::symlink_status(Path(s.name)).type();
        std::string error;
        EXPECT_FALSE(SafeFile::Replace(Path(s.name), std::string_view("data"), &error));
        EXPECT_EQ(error, "refusing to replace " + Path(s.name) + ": " + s.kind + ", not a regular file");
        EXPECT_EQ(fs::symlink_status(Path(s.name)).type(), before);
        EXPECT_FALSE(fs::exists(Path(std::string(s.name) + ".tmp")));
    }
    // "target" was written by MakeSpecial in the "link" round; its old text shows that nothing was
    // written through the link.
    EXPECT_EQ(SafeFile::ReadText(Path("target"), 100).value_or("?"), "kept");
    // Nor does a temporary file name that is a link lead the write elsewhere.
    fs::create_symlink(Regular("victim", "untouched"), Path("c.tmp"));
    std::string error;
    EXPECT_FALSE(SafeFile::Replace(Path("c"), std::string_view("data"), &error));
    EXPECT_THAT(error, HasSubstr("c.tmp is a symbolic link"));
    EXPECT_EQ(SafeFile::ReadText(Path("victim"), 100).value_or("?"), "untouched");
}

}  // namespace
