// Web requests against a real HTTP server on 127.0.0.1: results, errors, timeouts, large bodies, frame
// timing of completion, and release of requests whose routine is abandoned or whose engine goes away.
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "engine/core/Component.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "tests/engine/net/LocalServer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Real network completion takes real time: step (each frame polls once) until done, with a frame cap that
// only guards against a hang.
constexpr int kFrameCap = 5'000'000;

// Fills a string with pseudo-random bytes from a fixed seed, so the same length gives the same
// bytes on each call. A handler and a test can therefore build the same body independently, and a
// lost, repeated or reordered block would show up in the comparison.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (auto& c : s) {
        // Unsigned 32-bit arithmetic wraps by definition, which supplies the generator's modulus.
        // From 12345 the first step gives 3554416254.
        x = x * 1103515245u + 12345u;
        // Takes the top byte, because the low bits of such a generator repeat after short cycles.
        // 3554416254 >> 24 is 211, the first byte of the pattern.
        c = static_cast<char>(x >> 24);
    }
    return s;
}

// Adds nothing to Component: the tests need an owner on which routines can be started, stopped, or
// lost along with their object.
class Host : public Component {};

// Each test gets its own server, so the arrival counts start at zero and the gate starts closed.
// Handlers run on the server's threads while the test steps frames on its own; what they share
// goes through the gate or atomics.
class WebRequestTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The routes are registered before Start() launches the listening thread, so the handler
        // table does not change while that thread reads it.
        auto& s = server.server();
        // Copies two request headers into the response, the only place where the test can see what
        // the client really sent.
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_header_value("X-Test"));
            res.set_header("X-Agent", req.get_header_value("User-Agent"));
            res.set_content("hello", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        s.Get("/teapot", [](const httplib::Request&, httplib::Response& res) { res.status = 418; });
        s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        // A redirect with the given status to the address in the query's "location".
        s.Post(R"(/to/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The digits in the path become the status, so /to/307 answers 307. The route accepts
            // POST only, in line with 307 and 308, which keep the method and body.
            res.status = std::stoi(req.matches[1]);
            res.set_header("Location", req.get_param_value("location"));
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
            res.set_content(req.body, "application/octet-stream");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Pattern(8 << 20), "application/octet-stream");
        });
        // A peer that streams without end (no length given).
        s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again and again for the next piece. It ends only when the
            // write fails, that is, once the client has closed the connection.
            res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 << 10, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks this handler's thread until the gate opens, so "late" cannot be sent before a
            // test calls Open() or the server is stopped.
            server.Hold();
            res.set_content("late", "text/plain");
        });
        ASSERT_GT(server.Start(), 0);
        host = Make("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        EngineFixture::TearDown();  // closes the client's kept-alive connections first
        // Stop() opens the gate before joining, so tests that leave a handler held can still
        // finish.
        server.Stop();
    }

    // Sends the request and steps frames until it is done. It checks with EXPECT because ASSERT
    // cannot be used in a function that returns a value; if the cap is reached, the caller gets
    // back an unfinished request. The request must not have been sent before, as a second Send()
    // throws.
    std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
        request->Send();
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }, kFrameCap));
        return request;
    }

    test::LocalServer server;
    Ref<Host> host;
};

TEST_F(WebRequestTest, GetReturnsStatusBodyAndHeaders) {
    auto r = WebRequest::Get(server.Url("/hello"));
    r->SetRequestHeader("X-Test", "one");
    r->SetRequestHeader("x-test", "two");  // same header, replaced
    Run(r);
    EXPECT_EQ(r->result(), WebRequest::Result::Success);
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello");
    // The lower-case name finds the header set as "X-Echo": lookup ignores case.
    EXPECT_EQ(r->GetResponseHeader("x-echo"), "two");
    EXPECT_EQ(r->GetResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(r->GetResponseHeader("X-Agent"), "Crossroads/1.0.0");
    EXPECT_FALSE(r->isNetworkError() || r->isHttpError());
    EXPECT_EQ(r->progress(), 1.0f);
    EXPECT_EQ(WebRequest::inFlightCount(), 0u);
}

TEST_F(WebRequestTest, ErrorStatusesAreHttpErrorsWithTheirBody) {
    struct Case {
        const char* path;
        long code;
        const char* error;
    };
    // An error status is still a complete response, so the code and body stay readable and only
    // isHttpError() is set.
    for (const Case& c : {Case{"/missing", 404, "HTTP/1.1 404 Not Found"},
                          Case{"/teapot", 418, "HTTP/1.1 418 Unknown HTTP Error"}}) {
        auto r = Run(WebRequest::Get(server.Url(c.path)));
        EXPECT_TRUE(r->isHttpError()) << c.path;
        EXPECT_FALSE(r->isNetworkError());
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(r->error(), c.error);
    }
    EXPECT_EQ(Run(WebRequest::Get(server.Url("/missing")))->text(), "nope");
}

TEST_F(WebRequestTest, RedirectsAreFollowedAndOnlyTheFinalResponseKept) {
    auto r = Run(WebRequest::Get(server.Url("/moved")));
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello");
    // The redirect's own Location header must not linger among the headers of the final response.
    EXPECT_EQ(r->GetResponseHeader("Location"), "");
}

// With cross-origin redirects off, a 307/308 within the origin is followed (the body posted again) and one
// to another port fails the request before anything reaches that port; by default both are followed.
TEST_F(WebRequestTest, CrossOriginRedirectsCanBeRefused) {
    // Atomic because the handler increments it on a server thread while the test reads and resets
    // it.
    std::atomic<int> reached{0};
    // Same host but a different port, which is enough to make it another origin.
    test::LocalServer other;
    other.server().set_keep_alive_max_count(1);  // no kept-open connection to wait for when it stops
    other.server().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        ++reached;
        res.set_content(req.body, "text/plain");
    });
    ASSERT_GT(other.Start(), 0);
    struct Case {
        const char* path;
        bool crossOrigin;
        const char* error;
        int reached;
    };
    // The message names only scheme, host and port, so the path and query of the refused address,
    // with its "t=secret", do not end up in the error text.
    const std::string refused =
        "Redirect to another origin refused (http://127.0.0.1:" + std::to_string(other.port()) + ")";
    // The inner "?" and "=" are percent-encoded so that they stay part of the location value. The
    // first server decodes them and redirects to /echo?t=secret on the other port.
    const std::string there = "?location=" + other.Url("/echo%3Ft%3Dsecret");
    for (const Case& c :
         {Case{"/to/307?location=/echo", false, "", 0}, Case{"/to/308?location=/echo", false, "", 0},
          Case{"/to/307", false, refused.c_str(), 0}, Case{"/to/308", false, refused.c_str(), 0},
          Case{"/to/307", true, "", 1}}) {
        reached = 0;
        // Paths that already carry a query redirect within the origin; the bare ones get the other
        // server's address appended.
        const std::string url =
            server.Url(c.path) + (std::string(c.path).find('?') == std::string::npos ? there : "");
        auto r = WebRequest::Post(url, "client_secret=abc");
        r->SetCrossOriginRedirects(c.crossOrigin);
        Run(r);
        EXPECT_EQ(r->error(), c.error) << c.path;
        EXPECT_EQ(reached.load(), c.reached) << c.path;
        // An empty expected error marks a case that must succeed, with the posted body echoed back
        // after the redirect.
        if (*c.error) {
            EXPECT_TRUE(r->isNetworkError() && r->text().empty()) << c.path;
        } else {
            EXPECT_EQ(r->text(), "client_secret=abc") << c.path;
        }
    }
}

TEST_F(WebRequestTest, PostSendsTheBodyAsIsWithADefaultContentType) {
    auto form = Run(WebRequest::Post(server.Url("/echo"), "a=1&b=two words"));
    EXPECT_EQ(form->text(), "a=1&b=two words");
    EXPECT_EQ(form->GetResponseHeader("X-Content-Type"), "application/x-www-form-urlencoded");

    auto json = WebRequest::Post(server.Url("/echo"), R"({"app":"x"})");
    json->SetRequestHeader("Content-Type", "application/json");
    Run(json);
    EXPECT_EQ(json->text(), R"({"app":"x"})");
    EXPECT_EQ(json->GetResponseHeader("X-Content-Type"), "application/json");
}

TEST_F(WebRequestTest, LargeBodiesBothWays) {
    auto down = Run(WebRequest::Get(server.Url("/big")));
    ASSERT_EQ(down->data().size(), size_t{8 << 20});
    // Compared inside EXPECT_TRUE so that a mismatch does not print two 8 MiB strings.
    EXPECT_TRUE(down->text() == Pattern(8 << 20));

    std::string body = Pattern(3 << 20);
    auto up = WebRequest::Post(server.Url("/echo"), body);
    // Needed for more than accuracy: cpp-httplib rejects form-encoded bodies above a small limit
    // (8192 bytes by default) with 413, and form encoding is the default type of a post.
    up->SetRequestHeader("Content-Type", "application/octet-stream");
    Run(up);
    EXPECT_EQ(up->responseCode(), 200);
    EXPECT_TRUE(up->text() == body);
}

TEST_F(WebRequestTest, AResponseBeyondTheLimitFailsCleanly) {
    // 1 << 20 is 1048576, the number in the expected error. /big declares 8388608 bytes, while
    // /endless declares nothing, so there the limit has to act on the bytes as they arrive.
    engine().deployment().Set("net.max_response_bytes", std::to_string(1 << 20));
    for (const char* path : {"/big", "/endless"}) {  // a declared length, and a stream without end
        auto r = Run(WebRequest::Get(server.Url(path)));
        EXPECT_TRUE(r->isNetworkError()) << path;
        EXPECT_EQ(r->error(), "Response larger than 1048576 bytes") << path;
        EXPECT_EQ(r->text(), "") << path;
    }
    auto small = Run(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(small->error(), "");
    EXPECT_EQ(small->text(), "hello");
}

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
    // A port bound but not listening: connections to it are refused, and no other test's server can take
    // it meanwhile (one that was merely free could be, and might never answer).
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the system to pick a free one; getsockname() then
    // reads back which it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    auto r = Run(WebRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"));
    ::close(fd);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->error(), "Cannot connect to destination host");
    EXPECT_EQ(r->responseCode(), 0);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreSpoken) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        auto r = Run(WebRequest::Get(url));
        EXPECT_TRUE(r->isNetworkError()) << url;
        EXPECT_EQ(r->error(), "Unsupported Protocol") << url;
        EXPECT_EQ(r->text(), "");
    }
}

TEST_F(WebRequestTest, TimeoutEndsAStalledRequest) {
    auto r = WebRequest::Get(server.Url("/hold"));
    // This test never opens the gate, so only the timeout can end the request before the frame
    // cap.
    r->SetTimeout(0.2f);
    Run(r);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->error(), "Request timeout");
}

TEST_F(WebRequestTest, ABurstToOneHostSharesAFewConnections) {
    std::vector<std::shared_ptr<WebRequest>> burst;
    for (int i = 0; i < 12; ++i) burst.push_back(WebRequest::Get(server.Url("/hold"))->Send());
    // With the gate shut, six arrivals fill the connections allowed to one host. The other six
    // requests wait in the client but already count as in flight, hence 12 below.
    ASSERT_TRUE(StepUntil([&] { return server.held() >= 6; }, kFrameCap));
    EXPECT_EQ(WebRequest::inFlightCount(), 12u);
    server.Open();
    ASSERT_TRUE(StepUntil(
        [&] { return std::all_of(burst.begin(), burst.end(), [](auto& r) { return r->isDone(); }); },
        kFrameCap));
    for (const auto& r : burst) EXPECT_EQ(r->text(), "late");
    EXPECT_EQ(server.held(), 12);
    EXPECT_LE(server.maxInside(), 6);  // "net.max_host_connections"
}

// The request is taken by value so that the routine keeps it alive while suspended. resumedFrame
// is a reference, so the caller's variable must outlive the routine.
Routine Await(std::shared_ptr<WebRequest> request, int& resumedFrame) {
    co_await request->Send();
    resumedFrame = Time::frameCount();
}

TEST_F(WebRequestTest, AwaitingRoutineResumesInTheFrameTheRequestCompletes) {
    auto r = WebRequest::Get(server.Url("/hello"));
    // -1 means "not yet", as frame numbers start at 0.
    int completedFrame = -1, resumedFrame = -1;
    r->completed.Add([&] { completedFrame = Time::frameCount(); });
    host->StartRoutine(Await(r, resumedFrame));
    EXPECT_FALSE(r->isDone());
    ASSERT_TRUE(StepUntil([&] { return resumedFrame >= 0; }, kFrameCap));
    EXPECT_EQ(resumedFrame, completedFrame);
    EXPECT_GT(completedFrame, 0);
}

// The routine holds the test's only strong reference to the request, and the weak pointer lets the
// test see when it is freed. The url is taken by value because a reference to the caller's
// temporary would dangle after the first suspension.
Routine Fetch(std::string url, std::weak_ptr<WebRequest>& watch, bool& reached) {
    auto request = WebRequest::Get(std::move(url));
    watch = request;
    co_await request->Send();
    reached = true;
}

TEST_F(WebRequestTest, AbandonedRequestIsCancelledAndFreed) {
    enum class How { StopRoutine, DestroyObject, DeactivateObject };
    for (How how : {How::StopRoutine, How::DestroyObject, How::DeactivateObject}) {
        auto owner = Make("Owner")->AddComponent<Host>();
        std::weak_ptr<WebRequest> watch;
        bool reached = false;
        // held() only grows and the gate stays shut through the loop, so each pass waits for one
        // arrival more than before: the second pass starts at 1 and waits for 2.
        int heldBefore = server.held();
        auto routine = owner->StartRoutine(Fetch(server.Url("/hold"), watch, reached));
        ASSERT_TRUE(StepUntil([&] { return server.held() > heldBefore; }, kFrameCap));
        ASSERT_FALSE(watch.expired());
        EXPECT_EQ(WebRequest::inFlightCount(), 1u);

        if (how == How::StopRoutine)
            owner->StopRoutine(routine);
        else if (how == How::DestroyObject)
            Object::Destroy(owner->gameObject());
        else
            owner->gameObject()->SetActive(false);
        Step();
        EXPECT_TRUE(watch.expired()) << static_cast<int>(how);
        EXPECT_EQ(WebRequest::inFlightCount(), 0u);
        // Further frames give a routine that was wrongly left alive the chance to resume and set
        // the flag.
        Step(50);
        EXPECT_FALSE(reached);
    }
    server.Open();  // the held handlers answer into closed connections
    Step(50);
}

TEST_F(WebRequestTest, AbortEndsTheRequestAndTellsItsListeners) {
    auto r = WebRequest::Get(server.Url("/hold"));
    bool told = false;
    r->completed.Add([&] { told = true; });
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return server.held() > 0; }, kFrameCap));
    r->Abort();
    // No frame is stepped after Abort(): the request is done and its listeners have been told by
    // the time it returns.
    EXPECT_TRUE(r->isDone() && told);
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_EQ(WebRequest::inFlightCount(), 0u);
}

TEST_F(WebRequestTest, EngineShutdownAbortsWhatIsInFlightWithoutCallbacks) {
    auto r = WebRequest::Get(server.Url("/hold"));
    bool told = false;
    r->completed.Add([&] { told = true; });
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return server.held() > 0; }, kFrameCap));
    // Unlike Abort(), a shutdown ends the request without calling its listeners. The test's own
    // pointer keeps the request readable afterwards.
    Restart();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_FALSE(told);
    EXPECT_EQ(WebRequest::inFlightCount(), 0u);
    // The new engine sends on its own driver.
    EXPECT_EQ(Run(WebRequest::Get(server.Url("/hello")))->text(), "hello");
}

TEST_F(WebRequestTest, ContractViolationsThrow) {
    auto r = WebRequest::Get(server.Url("/hello"));
    EXPECT_THROW(r->SetRequestHeader("", "x"), WebRequestError);
    EXPECT_THROW(r->SetRequestHeader("Bad Name", "x"), WebRequestError);
    // A line break in a value would end the header line and start a second header.
    EXPECT_THROW(r->SetRequestHeader("X-Split", "a\r\nX-Injected: 1"), WebRequestError);
    EXPECT_THROW(r->SetTimeout(-1), WebRequestError);
    // The rejected calls above leave the request usable. Once sent, it can be neither sent again
    // nor given more headers.
    Run(r);
    EXPECT_THROW(r->Send(), WebRequestError);
    EXPECT_THROW(r->SetRequestHeader("X-Late", "1"), WebRequestError);
}

}  // namespace
