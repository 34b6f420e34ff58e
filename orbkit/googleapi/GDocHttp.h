#pragma once
// Internal to orbkit/googleapi: one blocking HTTP exchange over the engine's web requests, and the
// encodings the protocol needs. Blocking means: the running engine is stepped (with real frame times) until
// the request is done. That is what a tool wants; game code never calls the reader from a frame.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OrbKit::GoogleAPI::detail {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
    long status = 0;    // the HTTP status, 0 when no answer came
    std::string body;   // also for error statuses
    std::string error;  // "" when an answer came (whatever its status); else why none did
};

// GET when body is empty and post is false, else POST. Throws GoogleApiError when no engine runs.
HttpReply Fetch(const std::string& url, const Headers& headers, float timeoutSeconds, bool post = false,
                const std::string& body = "");

// "k1=v1&k2=v2" with both sides escaped as data (OrbKit::Utils::EscapeDataString: every byte but
// A-Z a-z 0-9 - . _ ~ as %XX), so no value can change the form (application/x-www-form-urlencoded).
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace OrbKit::GoogleAPI::detail
