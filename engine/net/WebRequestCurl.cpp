// The libcurl side of WebRequest: the easy handle of a transfer and what it reports.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Config.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestDriver.h"

namespace engine {

namespace {

constexpr long kRedirectLimit = 32;
constexpr const char* kAllowedProtocols = "http,https";
// 32 * 2^20 = 33,554,432 bytes.
constexpr long long kDefaultMaxResponseBytes = 32ll << 20;

// The words callers see for a failed transfer; libcurl's own text goes to curlError_.
const char* ConnectionErrorText(CURLcode code) {
    // Null means there is no fixed wording for the code, and TransferDone() then falls back to
    // libcurl's text.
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
        // The count runs over headers and body together: with a limit of 100, 60 header bytes and
        // 40 body bytes still pass, and one more byte fails. The flag lets TransferDone() tell
        // this from other write errors.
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

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        if (!Admit(r, size * count)) return 0;
        const std::string_view line(data, size * count);
        r->ReadHeaderLine(line);
        // The blank line ends a response's head; curl follows a redirect only after it, so refusing here
        // sends nothing to the new address.
        if (!r->crossOriginRedirects_ && (line == "\r\n" || line == "\n") && !RedirectStaysInOrigin(r))
            return 0;
        return size * count;
    }

    // Whether the response just read is no redirect, or one within the request's origin. Otherwise the
    // target's origin goes to refusedOrigin_ (never its path or query, which may carry anything).
    static bool RedirectStaysInOrigin(WebRequest* r) {
        const long status = StatusOf(r->statusLine_);
        const std::string location = r->GetResponseHeader("Location");
        if (status < 300 || status > 399 || status == 304 || location.empty()) return true;
        char* current = nullptr;
        curl_easy_getinfo(static_cast<CURL*>(r->curl_), CURLINFO_EFFECTIVE_URL, &current);
        CURLU* from = curl_url();
        CURLU* to = curl_url();
        std::string here, there;
        if (current && curl_url_set(from, CURLUPART_URL, current, 0) == CURLUE_OK &&
            curl_url_set(to, CURLUPART_URL, current, 0) == CURLUE_OK &&
            curl_url_set(to, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK) {
            here = OriginOf(from);
            there = OriginOf(to);
        }
        curl_url_cleanup(from);
        curl_url_cleanup(to);
        if (!here.empty() && here == there) return true;
        r->refusedOrigin_ = there.empty() ? "an unreadable address" : there;
        return false;
    }

    static long StatusOf(const std::string& statusLine) {
        // "HTTP/1.1 307 Temporary Redirect", "HTTP/2 308"
        const size_t space = statusLine.find(' ');
        if (space == std::string::npos) return 0;
        return std::strtol(statusLine.c_str() + space + 1, nullptr, 10);
    }

    // "scheme://host:port" in lower case, the port spelled out; "" when a part is missing.
    static std::string OriginOf(CURLU* url) {
        std::string out;
        const CURLUPart parts[] = {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT};
        const char* separators[] = {"://", ":", ""};
        for (int i = 0; i < 3; ++i) {
            char* part = nullptr;
            if (curl_url_get(url, parts[i], &part, CURLU_DEFAULT_PORT) != CURLUE_OK || !part) return {};
            out += part;
            out += separators[i];
            curl_free(part);
        }
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    }
};

// Every option and the header list must be in place before driver.Start(), which registers the
// request under its handle. Whatever fails on the way ends in Finish(), so an awaiting routine is
// not left hanging.
void WebRequest::StartTransfer(WebRequestDriver& driver) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        Finish(Result::ConnectionError, "Cannot create the request");
        return;
    }
    // Stored at once so that ReleaseHandle() frees it however the request ends.
    curl_ = curl;
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PRIVATE, this);
    // libcurl writes into this buffer for as long as the handle lives, so it is a member and not a
    // local.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError_);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kRedirectLimit);
    // Never relaxed: a peer that cannot prove who it is gets no request.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name in the URL.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caFile = Config::Get("net.ca_file");
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    // Zero means no limit to libcurl, so a timeout of 0.0004 s, which rounds to 0 ms, has to be
    // raised to 1 ms to remain a timeout.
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
    // Acts on a length the server declares; responses that declare none are caught by Admit() as
    // they arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseBytes_));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WebRequestHeaderSink::OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WebRequestHeaderSink::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);

    curl_slist* headers = nullptr;
    if (method_ == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so requestBody_ must stay unchanged until
        // the handle is released. The explicit size lets the body contain NUL bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, requestBody_.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        if (GetRequestHeader("Content-Type").empty())
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        // Bodies go out at once; waiting for "100 Continue" only costs a round trip (or a second).
        headers = curl_slist_append(headers, "Expect:");
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // "Name;" is libcurl's notation for a header sent with an empty value; "Name:" would remove
    // the header instead, as "Expect:" does above.
    for (const auto& [name, value] : requestHeaders_)
        headers = curl_slist_append(headers, (name + (value.empty() ? ";" : ": " + value)).c_str());
    // libcurl does not copy the list, so the request owns it until ReleaseHandle().
    headerList_ = headers;
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    if (!driver.Start(this)) Finish(Result::ConnectionError, "Cannot start the request");
}

void WebRequest::TransferDone(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_RESPONSE_CODE, &responseCode_);
    if (!refusedOrigin_.empty()) {
        body_.clear();
        Finish(Result::ConnectionError, "Redirect to another origin refused (" + refusedOrigin_ + ")");
    } else if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        body_.clear();
        body_.shrink_to_fit();
        Finish(Result::ConnectionError,
               "Response larger than " + std::to_string(maxResponseBytes_) + " bytes");
    } else if (code != CURLE_OK) {
        const char* text = ConnectionErrorText(code);
        std::string error = text ? text : (curlError_[0] ? curlError_ : curl_easy_strerror(code));
        Finish(Result::ConnectionError, std::move(error));
    } else {
        FinishResponse();
    }
}

// Both Finish() and the destructor call this, so the pointers are nulled to make a second call do
// nothing. The easy handle goes first because it still refers to the header list.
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
