#pragma once
// Internal to engine/net: the one libcurl multi handle of the running engine, polled by a frame hook in the
// input phase. Made on the first Send() of an engine's life and torn down with the engine (a reset hook),
// so every engine starts with no connections and no transfers.
#include <chrono>
#include <cstddef>
#include <unordered_map>

namespace engine {

class Engine;
class WebRequest;

class WebRequestDriver {
public:
    // The driver of the running engine, made on first use; nullptr when no engine runs.
    static WebRequestDriver* ForCurrentEngine();
    // The driver if one exists (no engine needed).
    static WebRequestDriver* Existing();

    // Hands the request's easy handle to the multi handle; false when curl refuses it.
    bool Start(WebRequest* request);
    // Takes the request's handle back, without any callback.
    void Stop(WebRequest* request);
    size_t inFlight() const { return active_.size(); }

    ~WebRequestDriver();

private:
    explicit WebRequestDriver(Engine* engine);
    void Poll();

    void* multi_ = nullptr;  // CURLM*
    Engine* engine_ = nullptr;
    std::unordered_map<void*, WebRequest*> active_;    // easy handle -> request
    std::chrono::steady_clock::time_point nextTimer_;  // when curl wants to run even without socket events
};

}  // namespace engine
