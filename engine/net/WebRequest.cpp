#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequestDriver.h"

namespace engine {

namespace {

constexpr long kRedirectLimit = 32;
constexpr const char* kAllowedProtocols = "http,https";
constexpr long long kDefaultMaxResponseBytes = 32ll << 20;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

const char* ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Range Not Satisfiable";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Unknown HTTP Error";
    }
}

// The words callers see for a failed transfer; libcurl's own text goes to curlError_.
const char* ConnectionErrorText(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "Cannot resolve destination host";
        case CURLE_COULDNT_CONNECT:
            return "Cannot connect to destination host";
        case CURLE_OPERATION_TIMEDOUT:
            return "Request timeout";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return "Unable to complete SSL connection";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Unsupported Protocol";
        case CURLE_URL_MALFORMAT:
            return "Malformed URL";
        case CURLE_TOO_MANY_REDIRECTS:
            return "Redirect limit exceeded";
        case CURLE_SEND_ERROR:
            return "Failed to send data";
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return "Failed to receive data";
        case CURLE_BAD_CONTENT_ENCODING:
            return "Failed to decode received data";
        default:
            return nullptr;
    }
}

}  // namespace

struct WebRequestHeaderSink {
    // Beyond the response limit the transfer stops: returning less than was given makes curl fail it.
    static bool Admit(WebRequest* r, size_t bytes) {
        r->receivedBytes_ += bytes;
        if (r->receivedBytes_ <= r->maxResponseBytes_) return true;
        r->tooLarge_ = true;
        return false;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        if (!Admit(r, size * count)) return 0;
        r->body_.append(data, size * count);
        return size * count;
    }

    // A new status line starts a new response (a redirect, or "100 Continue"): keep only the final one.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        if (!Admit(r, size * count)) return 0;
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            r->statusLine_ = Trim(line);
            r->responseHeaders_.clear();
            r->body_.clear();
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            r->responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
    return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), std::move(body)));
}

WebRequest::WebRequest(std::string method, std::string url, std::string body)
    : method_(std::move(method)), url_(std::move(url)), requestBody_(std::move(body)) {}

WebRequest::~WebRequest() {
    if (WebRequestDriver* driver = WebRequestDriver::Existing()) driver->Stop(this);
    ReleaseHandle();
}

void WebRequest::CheckNotSent(const char* what) const {
    if (sent_) throw WebRequestError(std::string(what) + " after Send() on " + url_);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    CheckNotSent("SetRequestHeader");
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar))
        throw WebRequestError("bad header name '" + std::string(name) + "'");
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw WebRequestError("header " + std::string(name) + " has a line break or NUL in its value");
    for (auto& [n, v] : requestHeaders_)
        if (SameName(n, name)) {
            v = std::string(value);
            return;
        }
    requestHeaders_.emplace_back(std::string(name), std::string(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [n, v] : requestHeaders_)
        if (SameName(n, name)) return v;
    return {};
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [n, v] : responseHeaders_)
        if (SameName(n, name)) return v;
    return {};
}

void WebRequest::SetTimeout(float seconds) {
    CheckNotSent("SetTimeout");
    if (!(seconds >= 0)) throw WebRequestError("timeout must be zero or more seconds");
    timeoutSeconds_ = seconds;
}

size_t WebRequest::inFlightCount() {
    WebRequestDriver* driver = WebRequestDriver::Existing();
    return driver ? driver->inFlight() : 0;
}

std::shared_ptr<WebRequest> WebRequest::Send() {
    CheckNotSent("Send");
    sent_ = true;
    std::shared_ptr<WebRequest> self = shared_from_this();
    WebRequestDriver* driver = WebRequestDriver::ForCurrentEngine();
    if (!driver) {
        Log::Error("WebRequest " + url_ + ": no engine is running");
        Finish(Result::ConnectionError, "No engine is running");
        return self;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        Finish(Result::ConnectionError, "Cannot create the request");
        return self;
    }
    curl_ = curl;
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PRIVATE, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError_);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kRedirectLimit);
    // Never relaxed: a peer that cannot prove who it is gets no request.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = Config::Get("net.ca_file");
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    if (timeoutSeconds_ > 0) {
        // Whole milliseconds, at least 1; a timeout beyond what curl can count is no timeout at all.
        const double ms = std::max(1.0, std::round(static_cast<double>(timeoutSeconds_) * 1000.0));
        if (ms < static_cast<double>(std::numeric_limits<int32_t>::max()))
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
    }
    const std::string agent =
        Config::Get("app.product_name", "Crossroads") + "/" + Config::Get("app.version", "1.0.0");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    // Everything received (headers of every response and the body) counts against the limit; a declared
    // length beyond it fails before the body comes.
    maxResponseBytes_ = static_cast<size_t>(Config::GetInt("net.max_response_bytes", kDefaultMaxResponseBytes,
                                                           1, std::numeric_limits<curl_off_t>::max()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes_));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WebRequestHeaderSink::OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WebRequestHeaderSink::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);

    curl_slist* headers = nullptr;
    if (method_ == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, requestBody_.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        if (GetRequestHeader("Content-Type").empty())
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // Bodies go out at once; waiting for "100 Continue" only costs a round trip (or a second).
        headers = curl_slist_append(headers, "Expect:");
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    for (const auto& [name, value] : requestHeaders_)
        headers = curl_slist_append(headers, (name + (value.empty() ? ";" : ": " + value)).c_str());
    headerList_ = headers;
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    if (!driver->Start(this)) Finish(Result::ConnectionError, "Cannot start the request");
    return self;
}

void WebRequest::Abort() {
    if (!curl_ || isDone()) return;
    if (WebRequestDriver* driver = WebRequestDriver::Existing()) driver->Stop(this);
    Finish(Result::ConnectionError, "Request aborted");
}

void WebRequest::TransferDone(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_RESPONSE_CODE, &responseCode_);
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        body_.clear();
        body_.shrink_to_fit();
        Finish(Result::ConnectionError,
               "Response larger than " + std::to_string(maxResponseBytes_) + " bytes");
    } else if (code != CURLE_OK) {
        const char* text = ConnectionErrorText(code);
        std::string error = text ? text : (curlError_[0] ? curlError_ : curl_easy_strerror(code));
        Finish(Result::ConnectionError, std::move(error));
    } else if (responseCode_ >= 400) {
        Finish(Result::ProtocolError,
               "HTTP/1.1 " + std::to_string(responseCode_) + " " + ReasonPhrase(responseCode_));
    } else {
        Finish(Result::Success, {});
    }
}

void WebRequest::Finish(Result result, std::string error) {
    if (isDone()) return;
    result_ = result;
    error_ = std::move(error);
    ReleaseHandle();
    Complete();
}

void WebRequest::ReleaseHandle() {
    if (curl_) {
        curl_easy_cleanup(static_cast<CURL*>(curl_));
        curl_ = nullptr;
    }
    if (headerList_) {
        curl_slist_free_all(static_cast<curl_slist*>(headerList_));
        headerList_ = nullptr;
    }
}

}  // namespace engine
