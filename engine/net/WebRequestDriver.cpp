#include "engine/net/WebRequestDriver.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {
constexpr int kDefaultHostConnections = 6;
constexpr int kMaxHostConnections = 1000;
std::unique_ptr<WebRequestDriver> g_driver;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        Engine::AddResetHook([] {
            // Engine state is being torn down: end what is in flight without calling back into it.
            if (g_driver) g_driver.reset();
        });
    });
}
}  // namespace

WebRequestDriver* WebRequestDriver::ForCurrentEngine() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    if (g_driver && g_driver->engine_ != engine) g_driver.reset();
    if (!g_driver) {
        GlobalInit();
        g_driver.reset(new WebRequestDriver(engine));
    }
    return g_driver.get();
}

WebRequestDriver* WebRequestDriver::Existing() {
    return g_driver.get();
}

WebRequestDriver::WebRequestDriver(Engine* engine) : multi_(curl_multi_init()), engine_(engine) {
    // Like a browser, open few connections per host and queue the rest of the requests on them: a burst of
    // requests must not become a burst of connection attempts against one server.
    long perHost = static_cast<long>(engine->deployment().Int(
        "net.max_host_connections", kDefaultHostConnections, 0, kMaxHostConnections));
    if (multi_ && perHost > 0)
        curl_multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, perHost);
    engine->AddFrameHook(FramePhase::Input, [] {
        if (g_driver) g_driver->Poll();
    });
}

WebRequestDriver::~WebRequestDriver() {
    std::vector<WebRequest*> left;
    for (auto& [easy, request] : active_) left.push_back(request);
    for (WebRequest* request : left) {
        Stop(request);
        request->completed.Clear();
        request->Finish(WebRequest::Result::ConnectionError, "Request aborted");
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool WebRequestDriver::Start(WebRequest* request) {
    if (!multi_ ||
        curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->curl_)) != CURLM_OK)
        return false;
    active_[request->curl_] = request;
    nextTimer_ = {};  // a new transfer starts on the next poll
    return true;
}

void WebRequestDriver::Stop(WebRequest* request) {
    auto it = active_.find(request->curl_);
    if (it == active_.end()) return;
    active_.erase(it);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->curl_));
}

void WebRequestDriver::Poll() {
    if (active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    // One non-blocking poll over every socket is far cheaper than letting curl visit each transfer; curl
    // runs only when a socket is ready or one of its timers (timeouts, retries, buffered TLS data) is due.
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTimer_) {
        int ready = 0;
        curl_multi_poll(multi, nullptr, 0, 0, &ready);
        if (ready == 0) return;
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    long timerMs = -1;
    curl_multi_timeout(multi, &timerMs);
    nextTimer_ = timerMs < 0 ? std::chrono::steady_clock::time_point::max()
                             : std::chrono::steady_clock::now() + std::chrono::milliseconds(timerMs);

    for (auto& [easy, request] : active_) {
        curl_off_t total = -1;
        curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (total > 0)
            request->SetProgress(static_cast<float>(static_cast<double>(request->body_.size()) / total));
    }

    std::vector<std::pair<void*, CURLcode>> done;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued))
        if (msg->msg == CURLMSG_DONE) done.emplace_back(msg->easy_handle, msg->data.result);

    // Completion callbacks may start, abort or drop other requests: look each one up again.
    for (auto [easy, code] : done) {
        auto it = active_.find(easy);
        if (it == active_.end()) continue;
        std::shared_ptr<WebRequest> keep = it->second->weak_from_this().lock();
        WebRequest* request = it->second;
        active_.erase(it);
        curl_multi_remove_handle(multi, static_cast<CURL*>(easy));
        if (!keep) continue;  // its last owner is letting go right now
        request->TransferDone(static_cast<int>(code));
    }
}

}  // namespace engine
