#include "orbkit/googleapi/GDocHttp.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"
#include "orbkit/googleapi/GoogleApiError.h"
#include "orbkit/utils/UriEscape.h"

namespace OrbKit::GoogleAPI::detail {

HttpReply Fetch(const std::string& url, const Headers& headers, float timeoutSeconds, bool post,
                const std::string& body) {
    engine::Engine* running = engine::Engine::currentOrNull();
    if (!running) throw GoogleApiError("the spreadsheet reader needs a running engine for its web requests");
    auto request = post ? engine::WebRequest::Post(url, body) : engine::WebRequest::Get(url);
    for (const auto& [name, value] : headers) request->SetRequestHeader(name, value);
    // Every request here carries a secret: the client secret and refresh token (or code) in a token
    // request's form, an access token in the others' Authorization header. A redirect to another origin
    // would hand it to whoever the redirect names, so it fails the request instead.
    request->SetCrossOriginRedirects(false);
    request->SetTimeout(timeoutSeconds);
    request->Send();
    auto last = std::chrono::steady_clock::now();
    while (!request->isDone()) {
        // Each step polls the transfer once; a short sleep keeps the wait from spinning a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = std::chrono::steady_clock::now();
        running->Step(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    HttpReply reply;
    reply.status = request->responseCode();
    reply.body = request->text();
    if (request->isNetworkError() || request->result() == engine::WebRequest::Result::DataProcessingError) {
        reply.error = request->error();
        reply.status = 0;
    }
    return reply;
}

// The fields {"a", "x y"} and {"b", "1&2"} give "a=x%20y&b=1%262".
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += Utils::EscapeDataString(name) + '=' + Utils::EscapeDataString(value);
    }
    return out;
}

}  // namespace OrbKit::GoogleAPI::detail
