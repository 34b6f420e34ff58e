// The event tracker against the real local backend on 127.0.0.1, frame by frame.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/data/ObjectBuilder.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "orbkit/services/OrbSecurity.h"
#include "orbkit/services/TrackQueueFile.h"
#include "orbkit/services/TrackerTypes.h"
#include "tests/orbkit/services/tracker/TrackerFixture.h"

namespace tracker_test {
namespace {

using OrbKit::OrbTracker;
using OrbKit::TrackItem;
using OrbKit::TrackQueueFile;

// Network answers arrive in real time while frames are stepped as fast as they go: allow many frames.
constexpr int kNetworkFrames = 5'000'000;

// Runs the tracker through its whole path: Track queues events, stepped frames let it save the
// queue file and send batches, and the local server stores what it accepts. The tests wait on log
// lines, because these mark sends, successes and errors and carry the game time from which Pauses
// works out the waits. Two clocks are in play: the pauses between sends follow game time, while
// the save interval follows wallClock_, which moves only when a test adds to it. Server faults
// hold events in the queue where a test needs them to stay there.
class OrbTrackerTest : public TrackerFixture {
protected:
    // The game time from each line starting with `after` to the first line starting with `before` that
    // follows it.
    std::vector<double> Pauses(const std::string& after, const std::string& before) const {
        std::vector<double> out;
        // A line with no later partner adds nothing, so the result can be shorter than the number
        // of `after` lines. Three successes with no fourth send give two pauses, which is why
        // callers check the size before looping.
        for (const auto& a : Lines(after)) {
            for (const auto& b : Lines(before))
                if (b.time > a.time) {
                    out.push_back(b.time - a.time);
                    break;
                }
        }
        return out;
    }

    // Checks a measured pause against a wait in seconds. The lower bound leaves room for rounding
    // in the summed frame times, the upper one for the frames on which the wait ends and the line
    // is logged.
    static void ExpectPause(double pause, double wait) {
        // A wait resumes on the first frame at or after its end.
        EXPECT_GE(pause, wait - 1e-4);
        EXPECT_LT(pause, wait + 2 * kFrame);
    }

    // Gives nullopt when the file cannot be read, which differs from an empty list: a queue that
    // has been sent off leaves a readable file with no items.
    std::optional<std::vector<TrackItem>> ReadQueueFile(const OrbTracker& tracker) const {
        return TrackQueueFile::Read(tracker.cachePath());
    }
};

TEST_F(OrbTrackerTest, SendsFortyFiveEventsAsBatchesOfTwentyTwentyAndFiveWithAPauseBeforeEach) {
    auto tracker = MakeTracker();
    for (int i = 0; i < 45; ++i) tracker->Track("e" + std::to_string(i), i, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 3, kNetworkFrames));
    // Sixty further frames last longer than the pause between sends, so a stray fourth batch would
    // show up in the sizes below.
    Step(60);

    EXPECT_EQ(SentBatchSizes(), (std::vector<size_t>{20, 20, 5}));
    std::vector<std::string> expected;
    for (int i = 0; i < 45; ++i) expected.push_back("e" + std::to_string(i));
    EXPECT_EQ(StoredActions(), expected);
    EXPECT_TRUE(tracker->queue().empty());
    // The first send waits sendInterval from the start, each later one sendInterval after a success.
    ASSERT_FALSE(Lines("Sending track: ").empty());
    ExpectPause(Lines("Sending track: ")[0].time - kFrame, tracker->sendInterval);
    const auto pauses = Pauses("Successfully sent track", "Sending track: ");
    // The size is checked first because an empty result would let the loop below pass without
    // testing anything.
    ASSERT_EQ(pauses.size(), 2u);
    for (double p : pauses) ExpectPause(p, 0.2);
}

TEST_F(OrbTrackerTest, SendsEventsOfAlternatingVersionsAsOneBatchPerVersion) {
    auto tracker = MakeTracker();
    // Alternating application versions...
    for (int i = 0; i < 6; ++i) {
        // The version is changed before each Track call, and the event keeps the one in force at
        // that moment even though it is sent later.
        engine().deployment().Set("app.version", i % 2 ? "2.0" : "1.0");
        tracker->Track("a" + std::to_string(i), 0, {});
    }
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 2, kNetworkFrames));
    // ...then alternating configuration versions of one application version.
    for (int i = 0; i < 6; ++i) {
        tracker->UpdateConfVersion(i % 2 ? 8 : 7);
        tracker->Track("c" + std::to_string(i), 0, {});
    }
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 4, kNetworkFrames));

    // A batch gathers events of one version across the queue, passing over the others: a0, a2, a4
    // go first, then a1, a3, a5. The order inside a version is kept, the order between versions is
    // not.
    EXPECT_EQ(SentBatchSizes(), (std::vector<size_t>{3, 3, 3, 3}));
    EXPECT_EQ(StoredActions(), (std::vector<std::string>{"a0", "a2", "a4", "a1", "a3", "a5", "c0", "c2", "c4",
                                                         "c1", "c3", "c5"}));
    const auto rows = server_->store().List();
    ASSERT_EQ(rows.size(), 12u);
    // Rows 0, 3, 6 and 9 are the first of each batch of three, so one look at each shows the
    // version its batch was sent with.
    EXPECT_EQ(rows[0].ver, "1.0");
    EXPECT_EQ(rows[3].ver, "2.0");
    EXPECT_EQ(rows[6].confVersion, 7);
    EXPECT_EQ(rows[9].confVersion, 8);
}

TEST_F(OrbTrackerTest, WritesTheMessageWithItsMembersInOrderAndLeavesNullAndEmptyValuesOut) {
    auto tracker = MakeTracker();
    tracker->UpdateUser("fb-1");
    tracker->UpdateConfVersion(7);
    // The empty and the missing value are dropped but do not close the gap: "d" is the fourth
    // value and stays v4.
    tracker->Track("level_win", 3, {"a", "", std::nullopt, "d"});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));

    // 15 is the length of "Sending track: ", which leaves the bare JSON text.
    const std::string text = Lines("Sending track: ")[0].message.substr(15);
    // Compared as text rather than parsed, so a change in member order fails here. The time is
    // sent as a string of whole seconds.
    EXPECT_EQ(text, R"({"app":"crossroads-test","client":"Android","uid":")" + tracker->TrackId().id +
                        R"(","confVersion":7,"ver":"1.0.0","fbid":"fb-1","events":[{"action":"level_win",)"
                        R"("level":3,"time":"1700000000","v1":"a","v4":"d"}]})");
    const auto rows = server_->store().List();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].event.values,
              (std::vector<std::pair<std::string, std::string>>{{"v1", "a"}, {"v4", "d"}}));
    EXPECT_EQ(rows[0].fbid, std::optional<std::string>("fb-1"));
    // The key signs the body but never shows in the log.
    for (const auto& line : logs()) EXPECT_EQ(line.message.find(kKey), std::string::npos) << line.message;
}

TEST_F(OrbTrackerTest, SendsNullFacebookIdUntilTheUserIsKnown) {
    auto tracker = MakeTracker();
    tracker->Track("a", 0, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));
    // The unknown user is written as an explicit null, unlike empty event values, which are left
    // out.
    EXPECT_NE(Lines("Sending track: ")[0].message.find(R"("fbid":null)"), std::string::npos);
    EXPECT_FALSE(server_->store().List()[0].fbid.has_value());
}

TEST_F(OrbTrackerTest, RetriesAFailedSendAfterRetryDelayWithTheSameEventsThenPausesSendIntervalAgain) {
    server_->SetFaults(/*failEvery=*/2, 0, 0);  // the second request fails, the third succeeds
    auto tracker = MakeTracker();
    // With batches of 20, the 25 events need two requests. The second one fails, so the five
    // remaining events go out again in the third.
    for (int i = 0; i < 25; ++i) tracker->Track("e" + std::to_string(i), 0, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 2, kNetworkFrames));
    tracker->Track("late", 0, {});
    // Waits for the fourth send to be logged, not for its answer. The fourth request falls on the
    // failing turn as well, so "late" is not stored and the count below stays at 25.
    ASSERT_TRUE(StepUntilLogged("Sending track: ", 4, kNetworkFrames));

    const auto sent = SentEventArrays();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(SentBatchSizes(), (std::vector<size_t>{20, 5, 5, 1}));
    // The retry must carry the same events in the same order, neither dropping any nor adding new
    // ones.
    EXPECT_EQ(sent[2], sent[1]);
    ASSERT_EQ(Lines("Error when sending track: ").size(), 1u);
    EXPECT_NE(Lines("Error when sending track: ")[0].message.find("500"), std::string::npos);
    ExpectPause(Pauses("Error when sending track: ", "Sending track: ").at(0), 5.0);
    // The two successes are requests one and three. The pause after each is the short send
    // interval, so a retry does not leave the longer delay in force.
    const auto afterSuccess = Pauses("Successfully sent track", "Sending track: ");
    ASSERT_EQ(afterSuccess.size(), 2u);
    for (double p : afterSuccess) ExpectPause(p, 0.2);
    EXPECT_EQ(server_->store().Count(), 25);
}

TEST_F(OrbTrackerTest, KeepsRetryingWhileTheBackendRejectsTheSignature) {
    auto tracker = MakeTracker();
    tracker->signKey = "not-the-key";
    for (int i = 0; i < 3; ++i) tracker->Track("e" + std::to_string(i), 0, {});
    ASSERT_TRUE(StepUntilLogged("Error when sending track: ", 2, kNetworkFrames));
    EXPECT_NE(Lines("Error when sending track: ")[0].message.find("401"), std::string::npos);
    EXPECT_EQ(server_->stats().badSignature, 2);
    EXPECT_EQ(server_->store().Count(), 0);
    // A rejected batch stays in the queue, whatever the reason for the refusal.
    EXPECT_EQ(tracker->queue().size(), 3u);

    // Set on the running tracker and picked up by the next attempt, so the signature is made for
    // each send and not kept with the batch.
    tracker->signKey = kKey;
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));
    EXPECT_EQ(StoredActions(), (std::vector<std::string>{"e0", "e1", "e2"}));
    for (double p : Pauses("Error when sending track: ", "Sending track: ")) ExpectPause(p, 5.0);
}

TEST_F(OrbTrackerTest, SendsNothingWithoutAnEndpointAndKeepsTheQueue) {
    auto tracker = MakeTracker();
    tracker->baseUrl = "";  // a page without a configured endpoint
    for (int i = 0; i < 3; ++i) tracker->Track("e" + std::to_string(i), 0, {});
    Step(60 * 60);  // a minute of frames: many send intervals and retry delays
    EXPECT_TRUE(Lines("Sending track: ").empty());
    // Counted at the server as well, so a request sent without a log line would be noticed.
    EXPECT_EQ(server_->stats().requests, 0);
    EXPECT_EQ(tracker->queue().size(), 3u);
}

TEST_F(OrbTrackerTest, SendsNonPersistentEventsButNeverWritesThem) {
    // Failing every request keeps the events queued while the file is looked at.
    server_->SetFaults(1, 0, 0);  // nothing goes through yet
    auto tracker = MakeTracker();
    // The extra false marks the event as non-persistent: it is queued and sent like the others but
    // left out of the file.
    tracker->Track("np1", 0, false, {});
    Step(3);
    EXPECT_FALSE(std::filesystem::exists(tracker->cachePath())) << "only non-persistent events: no file";

    tracker->Track("p1", 1, {"x"});
    tracker->Track("np2", 0, false, {"y"});
    Step(1);
    auto saved = ReadQueueFile(*tracker);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 1u);
    EXPECT_EQ((*saved)[0].action, "p1");

    server_->SetFaults(0, 0, 0);
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));
    // All three arrive in the order they were tracked, so persistence affects the file and not the
    // sending.
    EXPECT_EQ(StoredActions(), (std::vector<std::string>{"np1", "p1", "np2"}));
    // Eleven seconds is more than the save interval of ten, so the next frame is free to write.
    wallClock_ += 11;
    Step(1);
    saved = ReadQueueFile(*tracker);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->empty()) << "the sent persistent event leaves the file at the next save";
}

TEST_F(OrbTrackerTest, SendsTheSavedEventsFirstAfterARestart) {
    server_->SetFaults(1, 0, 0);
    {
        auto tracker = MakeTracker();
        for (int i = 0; i < 5; ++i) tracker->Track("old" + std::to_string(i), i, {std::to_string(i)});
        tracker->Track("gone", 0, false, {});
        // One frame is enough to write the file, because the first change does not wait for the
        // interval.
        Step(1);
    }
    RestartEngine();
    server_->SetFaults(0, 0, 0);
    auto tracker = MakeTracker();
    // Five and not six: "gone" was non-persistent and ended with the first engine.
    EXPECT_TRUE(Logged("Track queue loaded with length of 5"));
    tracker->Track("new0", 0, {});
    tracker->Track("new1", 0, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));
    EXPECT_EQ(StoredActions(),
              (std::vector<std::string>{"old0", "old1", "old2", "old3", "old4", "new0", "new1"}));
    // Row 2 is old2, tracked with the value "2", so the event values survive the file along with
    // the action names.
    EXPECT_EQ(server_->store().List()[2].event.values[0].second, "2");
}

TEST_F(OrbTrackerTest, WritesTheQueueFileAtMostEverySaveInterval) {
    server_->SetFaults(1, 0, 0);
    auto tracker = MakeTracker();
    tracker->Track("a", 0, {});
    Step(1);
    ASSERT_EQ(ReadQueueFile(*tracker).value().size(), 1u) << "the first change is saved at once";

    tracker->Track("b", 0, {});
    // Only the wall clock counts for the interval. Five seconds are half of it, and the frames
    // stepped afterwards do not bring the save any nearer.
    wallClock_ += 5;
    Step(5);
    EXPECT_EQ(ReadQueueFile(*tracker).value().size(), 1u);
    wallClock_ += 5;  // exactly saveInterval: not more than it
    Step(1);
    EXPECT_EQ(ReadQueueFile(*tracker).value().size(), 1u);
    // A hundredth of a second past the ten is enough, which shows that the comparison is strictly
    // greater.
    wallClock_ += 0.01;
    Step(1);
    EXPECT_EQ(ReadQueueFile(*tracker).value().size(), 2u);

    tracker->SaveQueue();  // on demand, whatever the interval
    tracker->Track("c", 0, {});
    tracker->SaveQueue();
    EXPECT_EQ(ReadQueueFile(*tracker).value().size(), 3u);
}

TEST_F(OrbTrackerTest, StartsWithAnEmptyQueueFromAnUnreadableFileWithoutAMessage) {
    std::vector<TrackItem> items(3);
    for (int i = 0; i < 3; ++i) items[i].action = "e" + std::to_string(i);
    const std::vector<uint8_t> good = TrackQueueFile::Encode(items);
    std::vector<uint8_t> otherClass = good;
    // Both names have the same length, so swapping them leaves the lengths and offsets in the file
    // intact. What the reader meets is a well-formed list of an unknown class, not a damaged file.
    const std::string from = "OrbKit.TrackItem", to = "OrbKit.TrackItex";
    for (size_t i = 0; i + from.size() <= otherClass.size(); ++i)
        if (std::equal(from.begin(), from.end(), otherClass.begin() + static_cast<long>(i)))
            std::copy(to.begin(), to.end(), otherClass.begin() + static_cast<long>(i));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"garbage", {'n', 'o', 't', ' ', 'n', 'r', 'b', 'f'}},
        {"empty file", {}},
        {"cut in half",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"a list of another class", otherClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(dataDir() + "/orbt.bin", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.bytes.data()),
                      static_cast<std::streamsize>(c.bytes.size()));
        }
        ClearLog();
        auto tracker = MakeTracker();
        EXPECT_TRUE(tracker->queue().empty());
        EXPECT_TRUE(Logged("Track queue loaded with length of 0"));
        // A bad file must not raise a warning or an error; the plain line with the length 0 is
        // expected.
        for (const auto& line : logs()) EXPECT_EQ(line.type, engine::LogType::Log) << line.message;
        // The tracker goes away before the next case, with a frame for the destruction to take
        // effect, so that the next MakeTracker starts from a clean scene.
        engine::Object::Destroy(tracker->gameObject());
        Step(1);
    }
    // The counterpart to the cases above: the unaltered bytes at the same path do load, so those
    // files were refused for their content and not for their place.
    std::ofstream(dataDir() + "/orbt.bin", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
    auto tracker = MakeTracker();
    EXPECT_EQ(tracker->queue().size(), 3u);
}

// A queue file that is a directory, a named pipe or a link to an endless device is unreadable too: the
// tracker starts at once with an empty queue, and a save keeps what is there rather than replacing it.
TEST_F(OrbTrackerTest, StartsWithAnEmptyQueueFromASpecialFileAndNeverReplacesIt) {
    const std::string path = dataDir() + "/orbt.bin";
    // `make` returns void because ASSERT_EQ, used for the pipe, may only stand in a function
    // without a return value.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::filesystem::file_type type;
    };
    const Case cases[] = {
        {"a directory", [&] { std::filesystem::create_directory(path); },
         std::filesystem::file_type::directory},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         std::filesystem::file_type::fifo},
        {"a link to an endless device", [&] { std::filesystem::create_symlink("/dev/zero", path); },
         std::filesystem::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left. For the symlink this removes the link itself and not
        // the device it points to.
        std::filesystem::remove_all(path);
        c.make();
        ClearLog();
        // A plain blocking read would hang here: opening a pipe waits for a writer, and /dev/zero
        // never reaches an end.
        auto tracker = MakeTracker();
        EXPECT_TRUE(tracker->queue().empty());
        tracker->Track("a", 0, {});
        tracker->SaveQueue();
        EXPECT_TRUE(Logged("Cannot save the track queue: refusing to replace " + path));
        // symlink_status looks at the link itself. status would follow it and report the device,
        // so a replaced link could not be told from a kept one.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), c.type);
        engine::Object::Destroy(tracker->gameObject());
        Step(1);
    }
    std::filesystem::remove_all(path);
}

TEST_F(OrbTrackerTest, SavesChangesThatWaitForTheIntervalWhenTheAppQuitsOrPauses) {
    server_->SetFaults(1, 0, 0);
    auto tracker = MakeTracker();
    tracker->Track("a", 0, {});
    Step(1);
    // The first event has used up the immediate save and the wall clock stands still, so "b" waits
    // in memory until the pause is delivered.
    tracker->Track("b", 0, {});
    Step(1);
    ASSERT_EQ(ReadQueueFile(*tracker).value().size(), 1u);
    engine().DeliverPause(true);
    EXPECT_EQ(ReadQueueFile(*tracker).value().size(), 2u);

    tracker->Track("c", 0, {});
    RestartEngine();  // the engine delivers the quit as it shuts down
    auto reloaded = MakeTracker();
    // "a" and "b" were written at the pause, "c" only by the quit; all three must come back.
    EXPECT_EQ(reloaded->queue().size(), 3u);
}

// The interval spaces out the saves of new events; an acknowledged batch leaves the file at once, so a
// kill right after it cannot make the next start send it again.
TEST_F(OrbTrackerTest, SavesTheQueueAsSoonAsABatchIsAcknowledged) {
    auto tracker = MakeTracker();
    for (int i = 0; i < 3; ++i) tracker->Track("e" + std::to_string(i), 0, {});
    Step(1);
    // The file has to hold the batch first, or the empty file after the acknowledgement would
    // prove nothing.
    ASSERT_EQ(ReadQueueFile(*tracker).value().size(), 3u);
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));  // the wall clock stands
    EXPECT_EQ(ReadQueueFile(*tracker).value().size(), 0u);
    EXPECT_EQ(StoredActions(), (std::vector<std::string>{"e0", "e1", "e2"}));
}

TEST_F(OrbTrackerTest, RetriesAFailedSaveAfterTheSaveIntervalWithOneWarningUntilOneSucceeds) {
    server_->SetFaults(1, 0, 0);
    auto holder = Make("Tracker");
    // Inactive while the component is added, so that it wakes only after the cache file and the
    // clock are set.
    holder->SetActive(false);
    auto tracker = holder->AddComponent<OrbTracker>();
    tracker->cacheFile = "/later/orbt.bin";  // a folder that does not exist yet
    tracker->SetClock([this] { return wallClock_; });
    holder->SetActive(true);
    tracker->Track("a", 0, {});
    // Several frames with an unsaved change: the failed save may not warn again on each of them.
    Step(5);
    EXPECT_EQ(CountLogged("Cannot save the track queue: "), 1);
    wallClock_ += 11;
    tracker->Track("b", 0, {});
    Step(1);
    EXPECT_EQ(CountLogged("Cannot save the track queue: "), 1);  // tried again, not said again
    std::filesystem::create_directory(dataDir() + "/later");
    wallClock_ += 11;
    Step(1);
    EXPECT_EQ(CountLogged("Cannot save the track queue: "), 1);
    // Both events are in the file although nothing new was tracked after the folder appeared, so a
    // failed save stays pending and is tried again by itself.
    EXPECT_EQ(TrackQueueFile::Read(dataDir() + "/later/orbt.bin").value().size(), 2u);
}

TEST(OrbTrackerWithoutDataFolder, KeepsItsQueueInMemoryOnly) {
    // With an empty data folder, joining the names would give /orbt.bin at the root of the file
    // system. The state before the test is kept so that a file already there is not blamed on the
    // tracker or deleted.
    const bool existedBefore = std::filesystem::exists("/orbt.bin");
    engine::EngineConfig config;
    config.assetsDir = CROSSROADS_ASSET_DIR;
    config.consoleLog = false;
    int warnings = 0;
    {
        engine::Engine running(config);
        engine::Log::messageReceived.Add([&](const std::string& m, const std::string&, engine::LogType) {
            if (m == "Cannot save the track queue: no persistent data folder") ++warnings;
        });
        auto tracker = engine::GameObject::Create("Tracker")->AddComponent<OrbTracker>();
        EXPECT_EQ(tracker->cachePath(), "");
        tracker->Track("a", 0, {});
        running.Step(1.0f / 60);
        tracker->SaveQueue();
        EXPECT_EQ(tracker->queue().size(), 1u);
    }
    // The handler refers to the local `warnings` and the event outlives the engine, so it is
    // cleared before the test returns. It is still attached during shutdown, so warnings logged
    // then are counted too.
    engine::Log::messageReceived.Clear();
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(std::filesystem::exists("/orbt.bin"), existedBefore);
    if (!existedBefore) std::filesystem::remove("/orbt.bin");  // should the check above fail
}

TEST_F(OrbTrackerTest, KeepsSendingAfterItsObjectIsSwitchedOffAndOnAgain) {
    auto tracker = MakeTracker();
    // Gives the tracker time to start running before it is switched off; sending must then resume
    // when the object is enabled again.
    Step(2);
    tracker->gameObject()->SetActive(false);
    Step(2);
    tracker->gameObject()->SetActive(true);
    tracker->Track("after", 0, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));
    EXPECT_EQ(StoredActions(), (std::vector<std::string>{"after"}));
}

TEST_F(OrbTrackerTest, GivesUpOnASendThatTakesLongerThanTheTimeoutAndRetries) {
    // The answer takes 800 ms against a timeout of 100 ms, so the first attempt fails by time and
    // not by a status code.
    server_->SetFaults(0, 0, /*delayMs=*/800);
    auto tracker = MakeTracker();
    tracker->requestTimeout = 0.1f;
    tracker->Track("slow", 0, {});
    ASSERT_TRUE(StepUntilLogged("Error when sending track: ", 1, 50'000'000));
    EXPECT_NE(Lines("Error when sending track: ")[0].message.find("timeout"), std::string::npos)
        << Lines("Error when sending track: ")[0].message;
    server_->SetFaults(0, 0, 0);
    // The new limit applies to the retry without recreating the tracker. The event was kept
    // through the timeout, so the queue empties only now.
    tracker->requestTimeout = 10;
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, kNetworkFrames));
    EXPECT_EQ(tracker->queue().size(), 0u);
}

TEST_F(OrbTrackerTest, IsReachedThroughItsInstanceOnlyWhileOneLives) {
    EXPECT_FALSE(OrbTracker::Instance());
    auto tracker = MakeTracker();
    EXPECT_EQ(OrbTracker::Instance(), tracker);
    engine::Object::Destroy(tracker->gameObject());
    // Destroy takes effect with the frame, after which Instance must give nothing rather than the
    // dead tracker.
    Step(1);
    EXPECT_FALSE(OrbTracker::Instance());
}

TEST_F(OrbTrackerTest, TakesItsSettingsFromSceneDataAndTheSecretsFromTheDeployment) {
    // Makes the OrbTracker type and its fields known to the object builder, which has to happen
    // before the scene text is read.
    OrbKit::RegisterTrackerTypes();
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::ObjectBuilder::BuildSceneFromText(
        R"({"objects": [{"name": "Tracker", "components": [{"type": "OrbTracker", "fields":
            {"debug": true, "maxBatch": 2, "sendInterval": 0.5, "retryDelay": 1, "saveInterval": 3,
             "cacheFile": "/other.bin"}}]}]})",
        "tracker.scene", *engine().activeScene(), &errors))
        << (errors.empty() ? "" : errors[0]);
    // The key is not a field: a scene file cannot carry it.
    EXPECT_FALSE(engine::ObjectBuilder::BuildSceneFromText(
        R"({"objects": [{"components": [{"type": "OrbTracker", "fields": {"signKey": "k"}}]}]})", "bad.scene",
        *engine().activeScene(), &errors));
    auto tracker = engine::GameObject::Find("Tracker")->GetComponent<OrbTracker>();
    ASSERT_TRUE(tracker);
    EXPECT_TRUE(Logged("Track queue loaded with length of 0"));  // debug was set before it woke up
    EXPECT_EQ(tracker->maxBatch, 2);
    EXPECT_FLOAT_EQ(tracker->sendInterval, 0.5f);
    // The scene names the file relative to the data folder, leading slash included.
    EXPECT_EQ(tracker->cachePath(), dataDir() + "/other.bin");
    EXPECT_EQ(tracker->appId, "crossroads-test");
    EXPECT_EQ(tracker->signKey, kKey);
    EXPECT_EQ(tracker->baseUrl, server_->url());
    // Not given in the scene text, so the default stays.
    EXPECT_FLOAT_EQ(tracker->requestTimeout, 10.0f);
    tracker->SetClock([this] { return wallClock_; });
    for (int i = 0; i < 3; ++i) tracker->Track("e" + std::to_string(i), 0, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 2, kNetworkFrames));
    // The scene's maxBatch of 2 splits three events into two and one.
    EXPECT_EQ(SentBatchSizes(), (std::vector<size_t>{2, 1}));
    ExpectPause(Pauses("Successfully sent track", "Sending track: ").at(0), 0.5);
}

TEST(OrbTrackerFormat, WritesTextureFormatsAsRuns) {
    struct Case {
        std::vector<int> codes;
        const char* text;
    };
    // A run is written as its first code in upper-case hex and, if longer than one, a dash and its
    // length, not its last code: 4, 5, 6 becomes 4-3 and 10 to 13 becomes A-4. Single codes stand
    // alone, and no codes give an empty text.
    for (const Case& c :
         {Case{{}, ""}, Case{{1}, "1"}, Case{{1, 2, 3, 5, 0x1A}, "1-3|5|1A"}, Case{{4, 5, 6}, "4-3"},
          Case{{1, 3, 4, 10, 11, 12, 13}, "1|3-2|A-4"}, Case{{0x1A, 0x1B, 0x30}, "1A-2|30"}})
        EXPECT_EQ(OrbTracker::TextureFormatRuns(c.codes), c.text);
}

TEST(OrbTrackerFormat, WritesTheUtcOffsetAsHoursMinutesSeconds) {
    struct Case {
        long seconds;
        const char* text;
    };
    // 19800 s is 5 h 30 min. At -2700 s the hours are zero, so the minus has to come from the
    // whole offset and not from the hour number. Positive offsets get no plus sign.
    for (const Case& c : {Case{28800, "08:00:00"}, Case{-18000, "-05:00:00"}, Case{0, "00:00:00"},
                          Case{19800, "05:30:00"}, Case{-2700, "-00:45:00"}, Case{50400, "14:00:00"}})
        EXPECT_EQ(OrbTracker::UtcOffsetText(c.seconds), c.text);
}

}  // namespace
}  // namespace tracker_test
