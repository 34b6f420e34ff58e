// Web requests over the page's fetch, in the browser: the browser test serves this page with the routes
// it asks for (/net/...) and reads the lines it prints to the console. Each request is sent on the first
// frame; the frames run until all are done, then every result is checked.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"

namespace {

using engine::WebRequest;

// One request and its verdict. The completed handler writes completedRaised through a plain
// pointer, so a Case must stay at its address once the handlers are attached.
struct Case {
    std::string what;
    std::shared_ptr<WebRequest> request;
    std::function<std::string(const WebRequest&)> mismatch;  // "" when the result is the expected one
    bool completedRaised = false;
};

// What main sets up and Frame works on, passed through the main loop's void pointer.
struct Run {
    std::unique_ptr<engine::Engine> engine;
    std::vector<Case> cases;
    int frames = 0;
};

// A match gives an empty string, so several checks can be joined with + and the sum is empty when
// all of them hold.
std::string Expect(const std::string& what, const std::string& got, const std::string& want) {
    return got == want ? "" : what + " is \"" + got + "\", not \"" + want + "\"";
}

void Frame(void* data) {
    Run& run = *static_cast<Run*>(data);
    // The step is 1/60 s however long the browser's frame really took.
    run.engine->Step(1.0f / 60);
    ++run.frames;
    // Testing for equality makes the abort happen once, on the second frame, and not again while
    // the other requests are still running.
    if (run.frames == 2) {
        // Aborted while the server still holds the answer back.
        for (Case& c : run.cases)
            if (c.what == "an aborted request") c.request->Abort();
    }
    // One unfinished request puts off the whole report; the loop simply calls Frame again.
    for (const Case& c : run.cases)
        if (!c.request->isDone()) return;
    int failed = 0;
    for (const Case& c : run.cases) {
        std::string problem = c.mismatch(*c.request);
        // A wrong result is reported first. The event is required of failed, timed-out and aborted
        // requests too, since this test covers all cases alike.
        if (problem.empty() && !c.completedRaised) problem = "completed was not raised";
        failed += !problem.empty();
        std::printf("net check: %s %s%s\n", problem.empty() ? "ok  " : "FAIL", c.what.c_str(),
                    problem.empty() ? "" : (": " + problem).c_str());
    }
    std::printf("net check: %d passed, %d failed\n", static_cast<int>(run.cases.size()) - failed, failed);
    // Without this the next frame would find all requests done and print the report again.
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    // On the heap because main returns before the frames are over; a local would be gone when
    // Frame reads it.
    auto* run = new Run();  // lives as long as the page
    engine::EngineConfig config;
    run->engine = std::make_unique<engine::Engine>(config);
    auto add = [&](std::string what, std::shared_ptr<WebRequest> request,
                   std::function<std::string(const WebRequest&)> mismatch) {
        run->cases.push_back({std::move(what), std::move(request), std::move(mismatch)});
    };
    add("a GET with its body and headers", WebRequest::Get("/net/hello"), [](const WebRequest& r) {
        return Expect("error", r.error(), "") + Expect("code", std::to_string(r.responseCode()), "200") +
               Expect("body", r.text(), "hello") + Expect("header", r.GetResponseHeader("x-check"), "yes");
    });
    // An HTTP error must still deliver the server's body, not the status line alone.
    add("a missing page", WebRequest::Get("/net/missing"), [](const WebRequest& r) {
        return Expect("error", r.error(), "HTTP/1.1 404 Not Found") +
               Expect("body", r.text(), "no such thing") + (r.isHttpError() ? "" : " not a protocol error");
    });
    auto post = WebRequest::Post("/net/echo", "a=1&b=2");
    post->SetRequestHeader("X-Sign", "abc");
    add("a POST with the form type and a header", post, [](const WebRequest& r) {
        // The expected echo is method, content type, X-Sign and body, parted by bars. The next
        // case sends no X-Sign, hence its empty third field.
        return Expect("echo", r.text(), "POST|application/x-www-form-urlencoded|abc|a=1&b=2");
    });
    auto json = WebRequest::Post("/net/echo", "{\"k\":1}");
    json->SetRequestHeader("Content-Type", "application/json");
    add("a POST with its own type", json,
        [](const WebRequest& r) { return Expect("echo", r.text(), "POST|application/json||{\"k\":1}"); });
    add("another scheme", WebRequest::Get("ftp://127.0.0.1/file"),
        [](const WebRequest& r) { return Expect("error", r.error(), "Unsupported Protocol"); });
    add("a host that refuses", WebRequest::Get("http://127.0.0.1:9/"), [](const WebRequest& r) {
        return Expect("error", r.error(), "Cannot connect to destination host") +
               (r.isNetworkError() ? "" : " not a network error");
    });
    auto late = WebRequest::Get("/net/slow");
    // Uses the same slow route as the abort case below, so the two differ in what ends the
    // request: this limit of 0.2 s or the call to Abort.
    late->SetTimeout(0.2f);
    add("a request past its timeout", late,
        [](const WebRequest& r) { return Expect("error", r.error(), "Request timeout"); });
    add("an aborted request", WebRequest::Get("/net/slow"),
        [](const WebRequest& r) { return Expect("error", r.error(), "Request aborted"); });
    // A second pass, after the last add: push_back may move the cases to new memory, which would
    // leave the raised pointers dangling.
    for (Case& c : run->cases) {
        bool* raised = &c.completedRaised;
        // The handler is attached before Send, so a request that ends during Send would still be
        // noticed.
        c.request->completed.Add([raised] { *raised = true; });
        c.request->Send();
    }
    // A rate of 0 ties Frame to the browser's animation frames; false lets this call return
    // instead of ending main here.
    emscripten_set_main_loop_arg(Frame, run, 0, false);
    return 0;
}
