// The browser side of WebRequest: each transfer is one of the page's fetches (emscripten_fetch). The
// browser calls back between frames; the driver keeps what finished and hands it over in the frame's input
// phase, so completion happens at the same point of the frame as natively. The browser follows redirects,
// verifies TLS (there are no TLS options to set) and applies its cross-origin rules; it does not say why a
// connection failed, so every such failure reads "Cannot connect to destination host".
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestDriver.h"

namespace engine {

namespace {

std::unique_ptr<WebRequestDriver> g_driver;
// Fetches the browser has finished (successfully or not) and the frame has not yet handed over.
std::vector<void*> g_finished;

// What a fetch needs to stay alive while it runs: its header strings and when it started.
struct FetchState {
    std::vector<std::string> strings;
    std::vector<const char*> headers;  // name, value, ..., nullptr
    double startedMs = 0;
};

void OnFinished(emscripten_fetch_t* fetch) {
    // A fetch being closed by us has no user data left: nothing is reported for it.
    if (fetch->userData) g_finished.push_back(fetch);
}

void OnProgress(emscripten_fetch_t* fetch) {
    auto* request = static_cast<WebRequest*>(fetch->userData);
    if (request && fetch->totalBytes > 0)
        request->SetProgress(static_cast<float>(static_cast<double>(fetch->dataOffset + fetch->numBytes) /
                                                static_cast<double>(fetch->totalBytes)));
}

// http and https only; an address without a scheme is the page's own (relative to it).
bool SpokenScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || url.find_first_of("/?#") < colon) return true;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

}  // namespace

void WebRequest::StartTransfer(WebRequestDriver& driver) {
    if (!SpokenScheme(url_)) {
        Finish(Result::ConnectionError, "Unsupported Protocol");
        return;
    }
    auto state = std::make_unique<FetchState>();
    state->startedMs = emscripten_get_now();
    auto header = [&](const std::string& name, const std::string& value) {
        state->strings.push_back(name);
        state->strings.push_back(value);
    };
    if (method_ == "POST" && GetRequestHeader("Content-Type").empty())
        header("Content-Type", "application/x-www-form-urlencoded");
    for (const auto& [name, value] : requestHeaders_) header(name, value);
    for (const std::string& s : state->strings) state->headers.push_back(s.c_str());
    state->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, method_.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.userData = this;
    attr.onsuccess = OnFinished;
    attr.onerror = OnFinished;
    attr.onprogress = OnProgress;
    attr.requestHeaders = state->headers.data();
    if (timeoutSeconds_ > 0)
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, std::lround(timeoutSeconds_ * 1000.0f)));
    if (method_ == "POST") {
        attr.requestData = requestBody_.data();
        attr.requestDataSize = requestBody_.size();
    }
    headerList_ = state.release();
    curl_ = emscripten_fetch(&attr, url_.c_str());
    if (!curl_ || !driver.Start(this)) Finish(Result::ConnectionError, "Cannot start the request");
}

void WebRequest::TransferDone(int) {
    auto* fetch = static_cast<emscripten_fetch_t*>(curl_);
    responseCode_ = fetch->status;
    if (fetch->status == 0) {
        const auto* state = static_cast<const FetchState*>(headerList_);
        const bool late = timeoutSeconds_ > 0 && state &&
                          emscripten_get_now() - state->startedMs >= timeoutSeconds_ * 1000.0;
        Finish(Result::ConnectionError, late ? "Request timeout" : "Cannot connect to destination host");
        return;
    }
    std::string head(emscripten_fetch_get_response_headers_length(fetch) + 1, '\0');
    head.resize(emscripten_fetch_get_response_headers(fetch, head.data(), head.size()));
    for (size_t start = 0; start < head.size();) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos) end = head.size();
        ReadHeaderLine(std::string_view(head).substr(start, end - start));
        start = end + 1;
    }
    body_.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
    FinishResponse();
}

void WebRequest::ReleaseHandle() {
    if (curl_) {
        auto* fetch = static_cast<emscripten_fetch_t*>(curl_);
        fetch->userData = nullptr;
        emscripten_fetch_close(fetch);
        curl_ = nullptr;
    }
    delete static_cast<FetchState*>(headerList_);
    headerList_ = nullptr;
}

WebRequestDriver* WebRequestDriver::ForCurrentEngine() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    if (g_driver && g_driver->engine_ != engine) g_driver.reset();
    if (!g_driver) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            Engine::AddResetHook([] { g_driver.reset(); });
        }
        g_driver.reset(new WebRequestDriver(engine));
    }
    return g_driver.get();
}

WebRequestDriver* WebRequestDriver::Existing() {
    return g_driver.get();
}

WebRequestDriver::WebRequestDriver(Engine* engine) : multi_(&g_finished), engine_(engine) {
    engine->AddFrameHook(FramePhase::Input, [] {
        if (g_driver) g_driver->Poll();
    });
}

WebRequestDriver::~WebRequestDriver() {
    std::vector<WebRequest*> left;
    for (auto& [handle, request] : active_) left.push_back(request);
    for (WebRequest* request : left) {
        Stop(request);
        request->completed.Clear();
        request->Finish(WebRequest::Result::ConnectionError, "Request aborted");
    }
    g_finished.clear();
}

bool WebRequestDriver::Start(WebRequest* request) {
    active_[request->curl_] = request;
    return true;
}

void WebRequestDriver::Stop(WebRequest* request) {
    active_.erase(request->curl_);
    std::erase(g_finished, request->curl_);
}

void WebRequestDriver::Poll() {
    auto& finished = *static_cast<std::vector<void*>*>(multi_);
    if (finished.empty()) return;
    std::vector<void*> done;
    done.swap(finished);
    // Completion callbacks may start, abort or drop other requests: look each one up again.
    for (void* handle : done) {
        auto it = active_.find(handle);
        if (it == active_.end()) continue;
        std::shared_ptr<WebRequest> keep = it->second->weak_from_this().lock();
        WebRequest* request = it->second;
        active_.erase(it);
        if (!keep) continue;  // its last owner is letting go right now
        request->TransferDone(0);
    }
}

}  // namespace engine
