// The exception log: errors and exceptions become one line each in exceptionLog.txt; other messages are
// ignored; each run starts a new file and keeps the previous run's beside it.
#include <fstream>
#include <regex>
#include <sstream>

#include "analytics/ExceptionLogger.h"
#include "tests/support/EngineFixture.h"

namespace {

// Sends messages of several kinds through the engine log and reads back the files that the logger
// component keeps in the data folder. StartLogger must come first, since the file is opened only
// once the component has started. The files are read while the logger is still running, so each
// line has to be on disk by the time the log call returns.
class ExceptionLoggerTest : public test::EngineFixture {
protected:
    // A missing file also reads as an empty string, because the stream then yields nothing.
    std::string Read(const std::string& name) {
        std::ifstream in(dataDir() + "/" + name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void StartLogger() {
        Make("Logger")->AddComponent<ExceptionLogger>();
        Step();
    }
};

TEST_F(ExceptionLoggerTest, ErrorsAndExceptionsAreLinesOtherMessagesAreNot) {
    // Logged before the component exists; the empty file checked below shows that it is not added
    // later.
    engine::Log::Error("before the file is open");
    StartLogger();
    EXPECT_TRUE(Logged(dataDir() + "/exceptionLog.txt"));
    engine::Log::Warning("just a warning");
    engine::Log::Info("plain");
    engine::Log::Assert("an assert");
    EXPECT_EQ(Read("exceptionLog.txt"), "");
    // The line break has to become " | ", or this one exception would take two lines and the count
    // below would be three.
    engine::Log::Exception("boom\nsecond line");
    engine::Log::Error("bad");
    std::string text = Read("exceptionLog.txt");
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // regex_match needs the whole line to fit, and the trace part may be empty.
    std::regex format(
        R"(Logged at: \d\d/\d\d/\d{4} \d\d:\d\d:\d\d - Log Desc: boom \| second line -Trace: .* - Type: Exception)");
    EXPECT_TRUE(std::regex_match(lines[0], format)) << lines[0];
    EXPECT_TRUE(lines[1].find("- Log Desc: bad -Trace: ") != std::string::npos) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" - Type: Error"));
}

TEST_F(ExceptionLoggerTest, EachRunStartsANewFileAndKeepsThePreviousOne) {
    StartLogger();
    engine::Log::Exception("first run");
    // The data folder outlives the restart, so the second start finds the first run's file there.
    Restart();
    StartLogger();
    engine::Log::Exception("second run");
    EXPECT_EQ(Read("exceptionLog.txt").find("first run"), std::string::npos);
    EXPECT_NE(Read("exceptionLog.txt").find("second run"), std::string::npos);
    EXPECT_NE(Read("exceptionLog.prev.txt").find("first run"), std::string::npos);
}

TEST_F(ExceptionLoggerTest, ADisabledLoggerRecordsNothing) {
    auto logger = Make("Logger")->AddComponent<ExceptionLogger>();
    Step();
    // No step follows either switch, so both must take effect at once.
    logger->SetEnabled(false);
    engine::Log::Error("while disabled");
    logger->SetEnabled(true);
    engine::Log::Error("enabled again");
    std::string text = Read("exceptionLog.txt");
    EXPECT_EQ(text.find("while disabled"), std::string::npos);
    EXPECT_NE(text.find("enabled again"), std::string::npos);
}

// An error every frame for hours (a store that cannot be written, say) must not fill the player's disk:
// past the limit the file takes the previous file's place and a new one starts.
TEST_F(ExceptionLoggerTest, TheLogIsRotatedPastItsLimit) {
    auto logger = Make("Logger")->AddComponent<ExceptionLogger>();
    logger->MaxLogBytes = 4096;
    Step();
    for (int i = 0; i < 5000; ++i) engine::Log::Error("error number " + std::to_string(i));
    const std::string current = Read("exceptionLog.txt"), previous = Read("exceptionLog.prev.txt");
    EXPECT_LE(current.size(), 4096u);
    EXPECT_LE(previous.size(), 4096u);
    EXPECT_GT(previous.size(), 3000u);
    EXPECT_NE(current.find("error number 4999 -Trace"), std::string::npos);  // the newest lines are kept
    EXPECT_TRUE(current.ends_with("- Type: Error\n"));
    EXPECT_TRUE(previous.ends_with("- Type: Error\n"));  // whole lines only
}

}  // namespace
