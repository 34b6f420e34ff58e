#pragma once
// Internal to orbkit/googleapi: a request to the token endpoint (RFC 6749 section 4.1.3 and 6) and its
// answer. The grant's fields travel in a form body, never in a URL; errors name the service's error code,
// never a token or the secret.
#include <string>
#include <utility>
#include <vector>

#include "orbkit/googleapi/GoogleParams.h"

namespace OrbKit::GoogleAPI::detail {

struct TokenReply {
    std::string accessToken;
    std::string refreshToken;  // only the code exchange hands one out
    int expiresIn = 0;
};

// Posts the grant (grant_type and its fields; client id and secret are added) and reads the answer.
TokenReply RequestToken(const GoogleParams& params, std::vector<std::pair<std::string, std::string>> grant);

}  // namespace OrbKit::GoogleAPI::detail
