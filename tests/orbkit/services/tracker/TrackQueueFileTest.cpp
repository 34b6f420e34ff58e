// The queue file format, checked against an independent reader and writer (nrbf_queue.py, which shares no
// code with the game) in both directions, and through the tracker itself.
#include <gtest/gtest.h>

#include <sstream>

#include "orbkit/services/TrackQueueFile.h"
#include "orbkit/utils/OrbJSON.h"
#include "tests/orbkit/services/tracker/TrackerFixture.h"
#include "tests/tools/track-server/ChildProcess.h"

namespace tracker_test {
namespace {

using OrbKit::TrackItem;
using OrbKit::TrackQueueFile;
using OrbKit::Utils::OrbJSON;

const std::string kScript = std::string(TRACKER_TEST_DIR) + "/nrbf_queue.py";

// The order matters to the tracker test further down: it sends just the first three items, and
// expects the level_win event first and the one with time -5 second.
std::vector<TrackItem> SampleItems() {
    std::vector<TrackItem> items;
    TrackItem a;
    a.time = 1700000000;
    a.action = "level_win";
    // An empty string and two missing values sit next to each other, because the list tells them
    // apart. Once the tracker has sent the item, the stored row has neither kind, only v1 = a and
    // v5 = d.
    a.v = {"a", "", std::nullopt, std::nullopt, "d"};
    a.level = 3;
    a.confVersion = 7;
    a.appVersion = "1.0.0";
    items.push_back(a);
    TrackItem b;
    b.time = -5;
    b.action = "caf\xc3\xa9 \xe2\x82\xac";  // non-ASCII text is UTF-8 in the file
    b.level = -1;
    b.confVersion = 0;
    b.appVersion = "1.0.0";  // the same text again: written once, referred to afterwards
    items.push_back(b);
    for (int i = 0; i < 300; ++i) {  // enough nulls in the list's spare capacity for the long null runs
        TrackItem c;
        c.time = i;
        c.action = "e" + std::to_string(i);
        c.v = {std::to_string(i)};
        c.level = i;
        // Even items repeat 1.0.0 and odd ones 2.0, so two shared texts alternate through the list
        // and a reference to the wrong one shows up as a wrong version.
        c.appVersion = i % 2 ? "2.0" : "1.0.0";
        items.push_back(c);
    }
    return items;
}

// One JSON line per item, as the independent tool prints them.
std::vector<TrackItem> ParseLines(const std::string& text) {
    std::vector<TrackItem> items;
    std::istringstream in(text);
    std::string line;
    // Empty text gives no items, and the line break after the last object adds none, so the dump
    // of an empty queue parses to an empty list.
    while (std::getline(in, line)) {
        auto o = OrbJSON::Deserialize(line);
        TrackItem item;
        item.time = o->GetInt("time");
        item.action = o->GetString("action");
        // Without a v key the item's list stays empty. Inside the list, an element that comes back
        // as a null pointer becomes nullopt, not an empty string.
        if (auto v = o->Get("v"))
            for (int i = 0; i < v->count(); ++i)
                item.v.push_back(v->Get(i) ? std::optional<std::string>(v->Get(i)->s()) : std::nullopt);
        item.level = o->GetInt("level");
        item.confVersion = o->GetInt("confVersion");
        item.appVersion = o->GetString("appVersion");
        item.persist = o->GetBool("persist");
        items.push_back(item);
    }
    return items;
}

// The inverse of ParseLines, with the same keys, as input for the script's write command.
std::string ToLines(const std::vector<TrackItem>& items) {
    std::string out;
    for (const auto& item : items) {
        auto o = OrbKit::Utils::OrbJSONObject::CreateDict();
        o->Set("time", item.time);
        o->Set("action", item.action);
        auto v = OrbKit::Utils::OrbJSONObject::CreateList();
        for (const auto& value : item.v) {
            // A missing value is added as a null element instead of being left out, because
            // position carries meaning: dropping the two nulls of the first sample would move "d"
            // from index 4 to index 2.
            if (value)
                v->Add(*value);
            else
                v->Add(OrbKit::Utils::OrbJSONObjectPtr());
        }
        o->Set("v", v);
        o->Set("level", item.level);
        o->Set("confVersion", item.confVersion);
        o->Set("appVersion", item.appVersion);
        o->Set("persist", item.persist);
        out += OrbJSON::Serialize(o) + "\n";
    }
    return out;
}

class TrackQueueFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::MakeTempDir("track-queue-"); }
    void TearDown() override { test::RemoveTree(dir_); }
    std::string dir_;
};

TEST_F(TrackQueueFileTest, AFileWeWriteReadsBackWithTheIndependentReader) {
    const auto items = SampleItems();
    const std::string path = dir_ + "/orbt.bin";
    ASSERT_TRUE(TrackQueueFile::Write(path, items));
    auto r = test::ChildProcess::Run({"/usr/bin/python3", kScript, "dump", path});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The script's dump is compared before our own reader is tried, since a mistake shared by
    // Write and Read would cancel out in a plain round trip.
    EXPECT_EQ(ParseLines(r.out), items);
    EXPECT_EQ(TrackQueueFile::Read(path), items);
}

TEST_F(TrackQueueFileTest, AFileTheIndependentWriterWritesReadsBackHere) {
    const auto items = SampleItems();
    const std::string path = dir_ + "/orbt.bin";
    auto r = test::ChildProcess::Run({"/usr/bin/python3", kScript, "write", path}, {}, ToLines(items));
    // Checked before reading, so that a failing script shows its own error output and not a
    // complaint about an absent file.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string error;
    auto back = TrackQueueFile::Read(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, items);
}

TEST_F(TrackQueueFileTest, AnEmptyQueueIsAFileOfAnEmptyList) {
    const std::string path = dir_ + "/orbt.bin";
    ASSERT_TRUE(TrackQueueFile::Write(path, {}));
    auto r = test::ChildProcess::Run({"/usr/bin/python3", kScript, "dump", path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // Read returns an optional, so this tells a queue that was read and is empty from a read that
    // failed.
    EXPECT_EQ(TrackQueueFile::Read(path), std::vector<TrackItem>{});
}

TEST_F(TrackQueueFileTest, ReportsWhatIsWrongWithAFileThatIsNoQueue) {
    std::string error;
    EXPECT_FALSE(TrackQueueFile::Read(dir_ + "/missing.bin", &error));
    EXPECT_FALSE(error.empty());
    const std::vector<uint8_t> junk = {0, 1, 2, 3};
    // The text from the missing file is still in here; without clearing it, the last check would
    // pass even if Decode set no message.
    error.clear();
    EXPECT_FALSE(TrackQueueFile::Decode(junk, &error));
    EXPECT_FALSE(error.empty());
}

class TrackerFileTest : public TrackerFixture {};

TEST_F(TrackerFileTest, TheTrackerLoadsAndSendsAFileOfTheIndependentWriter) {
    const auto items = SampleItems();
    // The file has to be in place before MakeTracker, because the tracker loads its queue as it
    // wakes up.
    auto r = test::ChildProcess::Run({"/usr/bin/python3", kScript, "write", dataDir() + "/orbt.bin"}, {},
                                     ToLines(std::vector<TrackItem>(items.begin(), items.begin() + 3)));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto tracker = MakeTracker();
    ASSERT_EQ(tracker->queue().size(), 3u);
    EXPECT_EQ(*tracker->queue()[0], items[0]);
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 2, 5'000'000));
    const auto rows = server_->store().List();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].event.action, "level_win");
    // Names come from positions counted from one: index 0 is v1 and index 4 is v5.
    EXPECT_EQ(rows[0].event.values,
              (std::vector<std::pair<std::string, std::string>>{{"v1", "a"}, {"v5", "d"}}));
    EXPECT_EQ(rows[1].event.action, items[1].action);
    EXPECT_EQ(rows[1].event.time, "-5");
}

TEST_F(TrackerFileTest, TheIndependentReaderReadsTheFileTheTrackerSaves) {
    server_->SetFaults(1, 0, 0);
    auto tracker = MakeTracker();
    tracker->UpdateConfVersion(4);
    tracker->Track("install", 0, {"Pixel", std::nullopt, "0"});
    // The false keeps this event out of the file but not out of the queue: the dump has two items,
    // which match queue entries 0 and 2.
    tracker->Track("tap", 2, false, {});
    tracker->Track("level_win", 9, {});
    Step(1);
    auto r = test::ChildProcess::Run({"/usr/bin/python3", kScript, "dump", tracker->cachePath()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto items = ParseLines(r.out);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], *tracker->queue()[0]);
    EXPECT_EQ(items[1], *tracker->queue()[2]);
    // The fixture's clock stands at 1700000000.25, and the fraction is dropped.
    EXPECT_EQ(items[0].time, 1700000000);
    EXPECT_EQ(items[0].confVersion, 4);
}

}  // namespace
}  // namespace tracker_test
