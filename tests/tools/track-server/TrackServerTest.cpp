// The local tracking backend, run in a thread of the test and spoken to over loopback HTTP.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/tools/http/SlowClients.h"
#include "tools/track-server/TrackServer.h"

namespace trackserver {
namespace {

constexpr const char* kKey = "s3cret-key";
// The first event skips v2 and v3 and the second has no values at all, so the tests see that gaps
// are accepted. One post of this body stores two rows.
constexpr const char* kBody =
    R"({"app":"crossroads","client":"Android","uid":"dev-1","confVersion":2,"ver":"1.0.0","fbid":null,)"
    R"("events":[{"action":"level_win","level":3,"time":"1700000000","v1":"a","v4":"d"},)"
    R"({"action":"install","level":0,"time":"1700000001"}]})";

// The signature is the MD5 of the body followed directly by the key, in hex. Passing another key
// gives a well-formed signature that the server must refuse.
std::string Sign(const std::string& body, const std::string& key = kKey) {
    return Md5Hex(body + key);
}

// A new server and client for each test, so row counts and statistics start from zero. The client
// is declared after the server and is therefore destroyed before it.
class TrackServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerOptions options;
        options.key = kKey;
        server_ = std::make_unique<TrackServer>(options);
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the client
        // without checking it.
        ASSERT_TRUE(server_->Start(&error)) << error;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }

    // The result is empty when no response arrived, so callers have to test it before they read
    // the status.
    httplib::Result Post(const std::string& body, const std::string& sign) {
        return client_->Post("/track.do", {{"sign", sign}}, body, "application/json");
    }

    std::unique_ptr<TrackServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

TEST_F(TrackServerTest, StoresTheEventsOfASignedMessage) {
    auto res = Post(kBody, Sign(kBody));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, R"({"stored":2})");
    auto rows = server_->store().List();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].app, "crossroads");
    EXPECT_EQ(rows[0].uid, "dev-1");
    EXPECT_EQ(rows[0].confVersion, 2);
    // A JSON null is kept as a missing value, not turned into text.
    EXPECT_FALSE(rows[0].fbid.has_value());
    EXPECT_EQ(rows[0].event.action, "level_win");
    EXPECT_EQ(rows[0].event.level, 3);
    EXPECT_EQ(rows[0].event.time, "1700000000");
    ASSERT_EQ(rows[0].event.values.size(), 2u);
    // Values are stored as name and value pairs in order: the skipped v2 and v3 leave no
    // placeholders, so v4 is at index 1.
    EXPECT_EQ(rows[0].event.values[1], (std::pair<std::string, std::string>{"v4", "d"}));
    EXPECT_EQ(rows[1].event.action, "install");
    EXPECT_EQ(server_->stats().eventsStored, 2);
}

TEST_F(TrackServerTest, RefusesAWrongOrMissingSignatureAndStoresNothing) {
    struct Case {
        const char* what;
        std::string sign;
    };
    const std::string body = kBody;
    for (const Case& c : {Case{"other key", Sign(body, "other")}, Case{"no header", ""},
                          Case{"upper case",
                               [&] {
                                   // The same digest in capital letters: the comparison is by
                                   // exact text, not by the number the hex stands for.
                                   std::string s = Sign(body);
                                   for (char& ch : s) ch = static_cast<char>(std::toupper(ch));
                                   return s;
                               }()},
                          Case{"body changed after signing", Sign(body + " ")}}) {
        // An empty sign marks the case that sends no header at all, which differs from sending a
        // header with an empty value.
        auto res = c.sign.empty() ? client_->Post("/track.do", body, "application/json") : Post(body, c.sign);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, 401) << c.what;
    }
    EXPECT_EQ(server_->store().Count(), 0);
    // A missing header counts as a bad signature too, so all four cases add up here.
    EXPECT_EQ(server_->stats().badSignature, 4);
}

// A body without a stated length (chunked) is held to the same limit as one with: the server stops reading
// at the limit, and an unsigned one is refused before any of it is read. The client offers 256 MB and
// counts what the server let it send.
TEST_F(TrackServerTest, RefusesEndlessChunkedBodiesEarly) {
    struct Case {
        const char* what;
        httplib::Headers headers;
        int status;
    };
    // 64 KB a chunk, so the full offer of 256 MB would take 4096 chunks.
    const std::string chunk(1 << 16, 'x');
    // The signature of "x" does not match the body. It gets the request past the check for a
    // missing header, and the 413 shows that the size limit is met before the signature is
    // compared.
    for (const Case& c : {Case{"signed", {{"sign", Sign("x")}}, 413}, Case{"unsigned", {}, 401}}) {
        size_t sent = 0;
        httplib::Client client("127.0.0.1", server_->port());
        auto res = client.Post(
            "/track.do", c.headers,
            [&](size_t, httplib::DataSink& sink) {
                // Ends the body if the server took everything; without this a server with no limit
                // would keep the test running forever.
                if (sent >= (size_t{256} << 20)) {
                    sink.done();
                    return true;
                }
                sent += chunk.size();
                // The write fails once the server has closed the connection, and returning that
                // result stops the client from offering more.
                return sink.write(chunk.data(), chunk.size());
            },
            "application/json");
        // Chunks are counted when they are handed to the socket, so data still in buffers counts
        // as sent although the server did not read it. The bound leaves room for that and is still
        // a quarter of the offer.
        EXPECT_LT(sent, size_t{64} << 20) << c.what;
        // A server that closes while the client is still writing can leave it without a response,
        // so the status is checked only when one arrived.
        if (res) {
            EXPECT_EQ(res->status, c.status) << c.what;
        }
    }
    EXPECT_EQ(server_->store().Count(), 0);
}

// Clients that connect and then send nothing (more of them than a small pool of workers) hold up nobody:
// a signed batch is stored while they wait, within a fraction of their own timeout.
TEST_F(TrackServerTest, SilentClientsDoNotHoldUpOthers) {
    std::vector<int> silent;
    for (int i = 0; i < 40; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server_->port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::send(fd, "P", 1, 0), 1);  // one byte of a request line, then nothing
        silent.push_back(fd);
    }
    httplib::Client client("127.0.0.1", server_->port());
    // A request stuck behind the silent clients fails after one second instead of waiting until
    // they are dropped.
    client.set_read_timeout(1, 0);
    auto res = client.Post("/track.do", {{"sign", Sign(kBody)}}, kBody, "application/json");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    // And each silent client is dropped by the server: its socket reads end-of-stream.
    char byte;
    // Blocks until the server gives up on this client. 0 means an orderly close; a reset
    // connection would give -1.
    EXPECT_EQ(::recv(silent.front(), &byte, 1, 0), 0);
    for (int fd : silent) ::close(fd);
}

TEST_F(TrackServerTest, RefusesABodyThatIsNotATrackMessage) {
    // The objects are each valid JSON with a single fault, such as a missing events list,
    // confVersion as text, a numeric fbid or time, a value named v0, a fractional level or an
    // unknown field.
    const char* bodies[] = {
        "not json",
        "[]",
        R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":null})",
        R"({"app":"a","client":"c","uid":"u","confVersion":"1","ver":"v","fbid":null,"events":[]})",
        R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":7,"events":[]})",
        R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":null,"events":[{"action":"x","level":1,"time":12}]})",
        R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":null,"events":[{"action":"x","level":1,"time":"1","v0":"a"}]})",
        R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":null,"events":[{"action":"x","level":1,"time":"1","v1":""}]})",
        R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":null,"events":[{"action":"x","level":1.5,"time":"1"}]})",
        R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":null,"events":[],"extra":1})",
    };
    for (const char* body : bodies) {
        // Signed correctly, so the refusal comes from reading the message and not from the
        // signature check.
        auto res = Post(body, Sign(body));
        ASSERT_TRUE(res) << body;
        EXPECT_EQ(res->status, 400) << body;
    }
    EXPECT_EQ(server_->store().Count(), 0);
}

TEST_F(TrackServerTest, KeepsHostileTextAsPlainData) {
    // In a raw string the backslashes reach the server as written, so the JSON parser there has to
    // decode the quote in uid and the two escapes in v2.
    const std::string body =
        R"({"app":"a'); DROP TABLE events; --","client":"c","uid":"u\"","confVersion":1,"ver":"v",)"
        R"("fbid":"f","events":[{"action":"x' OR '1'='1","level":-4,"time":"-5","v2":"\u00e9\u0000z"}]})";
    auto res = Post(body, Sign(body));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    auto rows = server_->store().List();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].app, "a'); DROP TABLE events; --");
    EXPECT_EQ(rows[0].fbid, std::optional<std::string>("f"));
    EXPECT_EQ(rows[0].event.action, "x' OR '1'='1");
    // The length is given because the text holds a zero byte, where a plain C string would end:
    // two bytes for the accented letter in UTF-8, the zero and the z make 4.
    EXPECT_EQ(rows[0].event.values[0].second, std::string("\xc3\xa9\0z", 4));
    EXPECT_EQ(TrackStore::ToJsonLine(rows[0]).find('\n'), std::string::npos);
}

TEST_F(TrackServerTest, InjectsFailuresAndClosedConnectionsOnEveryNthRequest) {
    server_->SetFaults(/*failEvery=*/2, /*closeEvery=*/3, /*delayMs=*/0);
    std::vector<int> statuses;
    for (int i = 0; i < 6; ++i) {
        auto res = Post(kBody, Sign(kBody));
        // -1 stands for a request whose connection was closed without a response.
        statuses.push_back(res ? res->status : -1);
    }
    // 2, 4 and 6 fail (failure wins over closing); 3 loses its connection.
    EXPECT_EQ(statuses, (std::vector<int>{200, 500, -1, 500, 200, 500}));
    // Requests 1 and 5 stored two events each. The failed ones and the one that lost its
    // connection stored nothing.
    EXPECT_EQ(server_->store().Count(), 4);
    // Request 6 is a multiple of both 2 and 3 but counts as a failure alone, which leaves one
    // close.
    EXPECT_EQ(server_->stats().injectedFailures, 3);
    EXPECT_EQ(server_->stats().injectedCloses, 1);
}

// Bodies nested deeper than a track message ever is (8 MB of "[[[[...", or such a value where a member
// belongs) are refused as soon as the nesting opens, with the place named; members given twice too.
TEST_F(TrackServerTest, RefusesNestingAndRepeatsATrackMessageDoesNotHave) {
    const std::string head = R"({"app":"a","client":"c","uid":"u","confVersion":1,"ver":"v","fbid":null,)";
    const std::string deep(8 * 1024 * 1024 - 4096, '[');
    struct Case {
        std::string body;
        const char* reason;
    };
    for (const Case& c :
         {Case{deep, "body is not a JSON object"},
          Case{head + R"("events":)" + deep, "events[0]: not an object"},
          Case{head + R"("events":[{"action":)" + deep, "events[0].action: not a string"},
          Case{head + R"("events":[{"action":"x","level":1,"time":"1","v1":{"a":)" + deep,
               "events[0].v1: not a string"},
          Case{head + R"("events":[],"app":"b"})", "app: given twice"},
          Case{head + R"("events":[{"action":"x","level":1,"time":"1","level":2}]})",
               "events[0].level: given twice"},
          Case{head + R"("events":[{"action":"x","time":"1"}]})", "events[0].level: missing"}}) {
        auto res = Post(c.body, Sign(c.body));
        ASSERT_TRUE(res) << c.reason;
        EXPECT_EQ(res->status, 400) << c.reason;
        EXPECT_EQ(res->body, std::string("not a track message: ") + c.reason + "\n");
    }
    EXPECT_EQ(server_->store().Count(), 0);
}

// The same signed body twice (a tracker whose answer was lost sends its batch again): both are stored,
// since the protocol cannot tell that from a later batch of identical events, but the second is counted
// and marked as a replay.
TEST_F(TrackServerTest, StoresABodyThatComesAgainAndCountsIt) {
    auto first = Post(kBody, Sign(kBody));
    auto again = Post(kBody, Sign(kBody));
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->body, R"({"stored":2})");
    EXPECT_EQ(again->body, R"({"stored":2,"replay":true})");
    EXPECT_EQ(server_->store().Count(), 4);
    EXPECT_EQ(server_->stats().replays, 1);
}

using namespace std::chrono_literals;

ServerOptions Options(tools::RequestLimits limits) {
    ServerOptions options;
    options.key = kKey;
    options.limits = limits;
    return options;
}

// More slow clients than there are workers, each sending its request line, or its body, a byte every
// tenth of a second (never silent long enough for the idle limit): every one is dropped at its request's
// deadline (an unfinished body answered 408), and a signed batch sent among them is stored.
TEST(TrackServerDeadline, SlowClientsAreDroppedAtTheirDeadlineAndOthersServed) {
    TrackServer server(Options({.idle = 2s, .headers = 300ms, .whole = 600ms}));
    ASSERT_TRUE(server.Start());
    struct Case {
        const char* what;
        std::string prefix;
        char filler;
    };
    const std::string bodyHead = "POST /track.do HTTP/1.1\r\nHost: 127.0.0.1\r\nsign: " + Sign(kBody) +
                                 "\r\nContent-Type: application/json\r\nContent-Length: 5000\r\n\r\n";
    for (const Case& c : {Case{"request line", "", 'P'}, Case{"body", bodyHead, '['}}) {
        test::SlowClients slow(server.port(), 140, c.prefix, std::string(4000, c.filler));
        ASSERT_EQ(slow.open(), 140u) << c.what;
        auto stored = std::async(std::launch::async, [&] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(60, 0);
            auto res = client.Post("/track.do", {{"sign", Sign(kBody)}}, kBody, "application/json");
            return res ? res->status : -1;
        });
        for (int round = 0; slow.open() > 0 && round < 300; ++round) slow.Round(100ms);
        EXPECT_EQ(slow.open(), 0u) << c.what;
        EXPECT_EQ(stored.get(), 200) << c.what;
        if (c.prefix.empty()) continue;
        EXPECT_NE(slow.answers().find("HTTP/1.1 408"), std::string::npos) << c.what;
    }
    EXPECT_GE(server.stats().tooSlow, 280);
    EXPECT_EQ(server.store().Count(), 4);
}

// A body declared larger than the limit is refused before any of it is sent.
TEST(TrackServerBudget, ABodyDeclaredTooLargeIsRefusedBeforeItComes) {
    TrackServer server(Options({}));
    ASSERT_TRUE(server.Start());
    test::SlowClients client(server.port(), 1,
                             "POST /track.do HTTP/1.1\r\nHost: 127.0.0.1\r\nsign: " + Sign(kBody) +
                                 "\r\nContent-Length: 100000000000\r\n\r\n",
                             "");
    for (int round = 0; client.open() > 0 && round < 100; ++round) client.Round(100ms);
    EXPECT_EQ(client.open(), 0u);
    EXPECT_EQ(client.answers().rfind("HTTP/1.1 413", 0), 0u) << client.answers();
}

// Strangers that send almost all of a large body under a made-up signature and then nothing fill the
// shared budget (a signed body beyond its allowance is then turned away), but a real batch, within its
// connection's own allowance, is still stored; each stranger is answered 408 at its deadline.
TEST(TrackServerBudget, UnverifiedBodiesCannotKeepRealBatchesOut) {
    TrackServer server(Options({.idle = 5s, .headers = 2s, .whole = 5s}));
    ASSERT_TRUE(server.Start());
    // Eight bodies that together take the whole shared budget, so none of them is refused on the way.
    constexpr size_t kClaimed = kBodyAllowance + kSharedBodyBudget / 8 + 1;
    const std::string head =
        "POST /track.do HTTP/1.1\r\nHost: 127.0.0.1\r\nsign: " + std::string(32, 'a') +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(kClaimed) + "\r\n\r\n";
    std::vector<std::unique_ptr<test::SlowClients>> strangers;
    {
        std::vector<std::thread> senders;
        for (int i = 0; i < 8; ++i)
            strangers.push_back(std::make_unique<test::SlowClients>(server.port(), 1, head, ""));
        const std::string almost(kClaimed - 1, ' ');  // all but the last byte: the budget's share exactly
        for (auto& stranger : strangers)
            senders.emplace_back(
                [&, fd = stranger->fd(0)] { ::send(fd, almost.data(), almost.size(), MSG_NOSIGNAL); });
        for (auto& sender : senders) sender.join();
    }
    // Wait (a tenth of a second at a time, or less when the server answers one) until the server has taken
    // in what the strangers sent: then the budget is full, and a signed body one byte beyond its allowance
    // is turned away.
    for (int round = 0; round < 100 && server.stats().sharedBodyBytes < int64_t{kSharedBodyBudget}; ++round)
        strangers[0]->Round(100ms);
    ASSERT_EQ(server.stats().sharedBodyBytes, int64_t{kSharedBodyBudget});
    httplib::Client client("127.0.0.1", server.port());
    const std::string probe(kBodyAllowance + 1, ' ');
    auto refused = client.Post("/track.do", {{"sign", Sign(probe)}}, probe, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    auto res = client.Post("/track.do", {{"sign", Sign(kBody)}}, kBody, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    for (auto& stranger : strangers) {
        for (int round = 0; stranger->open() > 0 && round < 100; ++round) stranger->Round(100ms);
        EXPECT_EQ(stranger->open(), 0u);
        EXPECT_EQ(stranger->answers().rfind("HTTP/1.1 408", 0), 0u) << stranger->answers();
    }
    EXPECT_EQ(server.store().Count(), 2);
}

TEST(TrackServerStore, KeepsEventsInTheDatabaseFileAcrossServers) {
    const std::string dir = test::MakeTempDir("track-server-");
    ServerOptions options;
    options.key = kKey;
    options.database = dir + "/events.db";
    // The server is destroyed at the end of each round, so the second one opens the file the first
    // left behind.
    for (int run = 0; run < 2; ++run) {
        TrackServer server(options);
        ASSERT_TRUE(server.Start());
        httplib::Client client("127.0.0.1", server.port());
        auto res = client.Post("/track.do", {{"sign", Sign(kBody)}}, kBody, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        // 2 rows after the first round and 4 after the second: old rows are kept, and an identical
        // message is stored again rather than merged.
        EXPECT_EQ(server.store().Count(), 2 * (run + 1));
    }
    test::RemoveTree(dir);
}

// A database that belongs to another program, or that cannot be written, is refused when the server
// starts (not on the first event), and left as it was.
TEST(TrackServerStore, RefusesAForeignOrUnwritableDatabaseAtStart) {
    const std::string dir = test::MakeTempDir("track-server-");
    auto withSql = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    withSql(dir + "/other.db", "CREATE TABLE users (name TEXT)");
    // The table has the right name but the wrong columns, so a check by name alone would accept
    // this file.
    withSql(dir + "/layout.db", "CREATE TABLE events (id INTEGER, what TEXT)");
    // Nothing can be written where the journal files must go.
    std::filesystem::create_directory(dir + "/locked.db-journal");
    // SQLite names its journals after the database file. Directories under both names block the
    // rollback journal as well as the write-ahead log.
    std::filesystem::create_directory(dir + "/locked.db-wal");
    struct Case {
        const char* file;
        const char* error;
    };
    for (const Case& c :
         {Case{"other.db", "not a track-server database (it holds other tables)"},
          Case{"layout.db", "not a track-server database (its events table has other columns)"},
          Case{"locked.db", "cannot "}}) {
        ServerOptions options;
        options.key = kKey;
        options.database = dir + "/" + c.file;
        TrackServer server(options);
        std::string error;
        EXPECT_FALSE(server.Start(&error)) << c.file;
        // The message has to name the file before the reason. For the locked file only the start
        // of the reason is compared, so the step that fails is left open.
        EXPECT_NE(error.find(options.database + ": " + c.error), std::string::npos) << error;
    }
    test::RemoveTree(dir);
}

TEST(TrackServerStore, ReportsADatabaseItCannotOpen) {
    ServerOptions options;
    options.key = kKey;
    // SQLite creates a missing file but not missing directories, so this path cannot be opened.
    options.database = "/nonexistent-dir/for/sure/events.db";
    TrackServer server(options);
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_NE(error.find("cannot open database"), std::string::npos) << error;
}

}  // namespace
}  // namespace trackserver
