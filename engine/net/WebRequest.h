#pragma once
// HTTP requests driven by the frame loop: libcurl's multi interface is polled once per frame (in the input
// phase, before routines resume), so nothing blocks and no thread is started. A request is an
// AsyncOperation that a routine awaits.
//
//   Routine Upload(std::string body) {
//       auto request = WebRequest::Post(url, body);
//       request->SetRequestHeader("Content-Type", "application/json");
//       request->SetTimeout(10);
//       co_await request->Send();
//       if (request->error().empty()) Log::Info("Form upload complete!");
//       else Log::Warning(request->error());
//   }
//
// Rules:
// - A request lives while someone holds it. Dropping the last reference (for instance when the routine
//   that awaits it is stopped and its frame destroyed) cancels the transfer at once and frees its handle;
//   nothing is called back afterwards.
// - TLS peers and host names are always verified, against the system's trust store or, when the
//   deployment setting "net.ca_file" names a PEM bundle, against that one. Only http and https are
//   spoken, also on redirects.
// - Redirects are followed (up to 32), unless SetCrossOriginRedirects(false) keeps them in the origin.
// - A response may hold at most "net.max_response_bytes" (default 32 MiB, headers included); a larger one
//   fails with "Response larger than N bytes" as soon as it passes the limit, and nothing of it is kept.
// - `completed` (from AsyncOperation) is raised on the main thread inside the frame's poll. When the engine
//   shuts down, requests still in flight end with the error "Request aborted", without raising `completed`.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class WebRequestDriver;

// Thrown for a request used against its contract: a header that cannot be sent (empty name, a name with
// separators, CR/LF/NUL in a value), a change after Send(), or Send() twice.
class WebRequestError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static std::shared_ptr<WebRequest> Get(std::string url);
    // The body goes out as given (no escaping), with "Content-Type: application/x-www-form-urlencoded"
    // unless another Content-Type header is set.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Replaces an earlier value of the same header (names compare case-insensitively).
    void SetRequestHeader(std::string_view name, std::string_view value);
    std::string GetRequestHeader(std::string_view name) const;
    // Whether a redirect may take the request to another origin (scheme, host and port). A request that
    // carries a secret (a client secret or refresh token in its body, a token in a header) turns this off:
    // a redirect elsewhere then fails it with "Redirect to another origin refused (http://host:port)" before
    // anything is sent there; redirects within the origin are still followed. (In the browser the page's
    // fetch follows redirects under its own cross-origin rules; see app/web/README.md.)
    void SetCrossOriginRedirects(bool allowed);
    bool crossOriginRedirects() const { return crossOriginRedirects_; }
    // Seconds of real time for the whole transfer; 0 (the default) waits as long as the server takes.
    void SetTimeout(float seconds);
    float timeout() const { return timeoutSeconds_; }

    // Starts the transfer and returns this request, to be awaited.
    std::shared_ptr<WebRequest> Send();
    // Stops a transfer in flight: it ends with the error "Request aborted".
    void Abort();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    Result result() const { return result_; }
    bool isNetworkError() const { return result_ == Result::ConnectionError; }
    bool isHttpError() const { return result_ == Result::ProtocolError; }
    // "" on success; otherwise why it failed: "Cannot connect to destination host", "Request timeout",
    // "HTTP/1.1 404 Not Found", ...
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    // The response body (also for error statuses).
    const std::string& text() const { return body_; }
    std::span<const uint8_t> data() const {
        return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
    }
    // The final response's headers (after redirects), in arrival order; lookup is case-insensitive.
    std::string GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const {
        return responseHeaders_;
    }
    size_t downloadedBytes() const { return body_.size(); }

    // Requests in flight right now (tests and tools).
    static size_t inFlightCount();

private:
    friend class WebRequestDriver;
    friend struct WebRequestHeaderSink;
    WebRequest(std::string method, std::string url, std::string body);

    void CheckNotSent(const char* what) const;
    void Finish(Result result, std::string error);
    // Success, or a protocol error for a status of 400 and above.
    // The transport's half of Send(): hands the request to the network (WebRequestCurl.cpp natively,
    // WebRequestFetch.cpp in the browser); a failure to start finishes the request.
    void StartTransfer(WebRequestDriver& driver);
    void FinishResponse();
    // One line of the response head (a status line starts over: only the final response is kept).
    void ReadHeaderLine(std::string_view line);
    // The transport's end of the transfer (libcurl's result code, or the browser's).
    void TransferDone(int code);
    void ReleaseHandle();

    std::string method_, url_, requestBody_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    float timeoutSeconds_ = 0;
    bool crossOriginRedirects_ = true;
    bool sent_ = false;

    Result result_ = Result::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::string body_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    std::string statusLine_;
    size_t maxResponseBytes_ = 0;  // net.max_response_bytes
    size_t receivedBytes_ = 0;     // headers and body so far
    bool tooLarge_ = false;
    std::string refusedOrigin_;  // where a refused redirect pointed (its origin only)

    void* curl_ = nullptr;        // the transfer's handle while in flight: CURL*, or emscripten_fetch_t*
    void* headerList_ = nullptr;  // curl_slist*, or the browser's header list
    char curlError_[256] = {0};   // libcurl's own words, for the log
};

}  // namespace engine
