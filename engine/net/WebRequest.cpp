/*
 * Holds the part of a request that does not depend on the transport: its setup, its state changes
 * and the parsing of response heads. Get or Post creates it, setters work until Send(), and Send()
 * passes it to StartTransfer with the current driver. The transport then feeds header lines to
 * ReadHeaderLine and reports the end. Every ending decided here goes through Finish, which stores
 * the outcome, releases the handle and completes the operation.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequestDriver.h"

namespace engine {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts to unsigned char matter, since std::tolower is undefined for negative values other
    // than EOF.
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
    // [b, e) shrinks from both ends; text made only of blanks ends with b == e and gives "".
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

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, so std::make_shared cannot reach it. The shared_ptr made here is
    // also what shared_from_this() in Send() relies on.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
    return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), std::move(body)));
}

WebRequest::WebRequest(std::string method, std::string url, std::string body)
    : method_(std::move(method)), url_(std::move(url)), requestBody_(std::move(body)) {}

WebRequest::~WebRequest() {
    // Stop comes before ReleaseHandle because libcurl requires an easy handle to leave its multi
    // handle before it is cleaned up. After Finish the handle pointers are already null and the
    // release does nothing.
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
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    // A line break in a value would otherwise start another header line.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw WebRequestError("header " + std::string(name) + " has a line break or NUL in its value");
    for (auto& [n, v] : requestHeaders_)
        if (SameName(n, name)) {
            // Overwriting in place keeps the header's position and leaves one entry per name,
            // whatever its case.
            v = std::string(value);
            return;
        }
    requestHeaders_.emplace_back(std::string(name), std::string(value));
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [n, v] : requestHeaders_)
        if (SameName(n, name)) return v;
    // An absent header and one with an empty value both read as "".
    return {};
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [n, v] : responseHeaders_)
        if (SameName(n, name)) return v;
    return {};
}

void WebRequest::SetTimeout(float seconds) {
    CheckNotSent("SetTimeout");
    // Written as a negated >= so that NaN is refused too; seconds < 0 would let it pass.
    if (!(seconds >= 0)) throw WebRequestError("timeout must be zero or more seconds");
    timeoutSeconds_ = seconds;
}

void WebRequest::SetCrossOriginRedirects(bool allowed) {
    CheckNotSent("SetCrossOriginRedirects");
    crossOriginRedirects_ = allowed;
}

size_t WebRequest::inFlightCount() {
    WebRequestDriver* driver = WebRequestDriver::Existing();
    return driver ? driver->inFlight() : 0;
}

std::shared_ptr<WebRequest> WebRequest::Send() {
    CheckNotSent("Send");
    // Set before anything can fail, so a request that could not start still refuses changes and a
    // second Send().
    sent_ = true;
    // Keeps the request alive through this call even if finishing it makes other holders drop
    // their references.
    std::shared_ptr<WebRequest> self = shared_from_this();
    WebRequestDriver* driver = WebRequestDriver::ForCurrentEngine();
    if (!driver) {
        Log::Error("WebRequest " + url_ + ": no engine is running");
        Finish(Result::ConnectionError, "No engine is running");
        return self;
    }
    // A failure to start finishes the request inside this call, so Send() may return one that is
    // already done.
    StartTransfer(*driver);
    return self;
}

void WebRequest::Abort() {
    // curl_ is null before the transfer starts and after it ends, so aborting then has no effect.
    if (!curl_ || isDone()) return;
    // The driver must let go first, as Finish releases the handle.
    if (WebRequestDriver* driver = WebRequestDriver::Existing()) driver->Stop(this);
    Finish(Result::ConnectionError, "Request aborted");
}

// A new status line starts a new response (a redirect, or "100 Continue"): keep only the final one.
void WebRequest::ReadHeaderLine(std::string_view line) {
    // rfind with position 0 tests only the start of the line, which makes it a prefix check.
    if (line.rfind("HTTP/", 0) == 0) {
        statusLine_ = Trim(line);
        responseHeaders_.clear();
        body_.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

void WebRequest::FinishResponse() {
    // Needs responseCode_ to be set beforehand. Any status below 400 is a success, including a
    // 304. The error text is built from the code and the table above, not from the server's status
    // line: 418 gives "HTTP/1.1 418 Unknown HTTP Error".
    if (responseCode_ >= 400) {
        Finish(Result::ProtocolError,
               "HTTP/1.1 " + std::to_string(responseCode_) + " " + ReasonPhrase(responseCode_));
    } else {
        Finish(Result::Success, {});
    }
}

void WebRequest::Finish(Result result, std::string error) {
    // The first outcome stands; a later call changes nothing.
    if (isDone()) return;
    result_ = result;
    error_ = std::move(error);
    ReleaseHandle();
    // Comes last, so that code reacting to completion sees the final result and error, with the
    // handle already released.
    Complete();
}

}  // namespace engine
