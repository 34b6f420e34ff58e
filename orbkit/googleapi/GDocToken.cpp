/*
 * Sends one grant to the token endpoint and turns the JSON answer into a TokenReply. The code
 * exchange and the refresh both go through RequestToken and differ only in the fields they pass;
 * the client credentials are added here. Only the access token is required of the answer, so a
 * caller that needs a refresh token must check for an empty one itself.
 */
#include "orbkit/googleapi/GDocToken.h"

#include <nlohmann/json.hpp>

#include "orbkit/googleapi/GDocHttp.h"
#include "orbkit/googleapi/GoogleApiError.h"

namespace OrbKit::GoogleAPI::detail {

TokenReply RequestToken(const GoogleParams& params, std::vector<std::pair<std::string, std::string>> grant) {
    if (params.endpoints.tokenUrl.empty()) throw GoogleApiError("googleapi.token_url is not set");
    grant.emplace_back("client_id", params.clientId);
    grant.emplace_back("client_secret", params.clientSecret);
    const HttpReply reply =
        Fetch(params.endpoints.tokenUrl, {{"Content-Type", "application/x-www-form-urlencoded"}},
              params.timeoutSeconds, true, FormEncode(grant));
    if (!reply.error.empty()) throw GoogleApiError("token request failed: " + reply.error);
    // Parsed without exceptions, and before the status check, so that a refusal can name its
    // cause: status 400 with {"error":"invalid_grant"} gives "HTTP 400 (invalid_grant)". If the
    // body is not JSON, the message has the status alone.
    const auto json = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.status != 200) {
        std::string code = "HTTP " + std::to_string(reply.status);
        if (json.is_object() && json.contains("error") && json["error"].is_string())
            code += " (" + json["error"].get<std::string>() + ")";
        throw GoogleApiError("token request refused: " + code);
    }
    if (!json.is_object() || !json.contains("access_token") || !json["access_token"].is_string())
        throw GoogleApiError("token endpoint answered without an access token");
    TokenReply out;
    out.accessToken = json["access_token"].get<std::string>();
    if (json.contains("refresh_token") && json["refresh_token"].is_string())
        out.refreshToken = json["refresh_token"].get<std::string>();
    if (json.contains("expires_in") && json["expires_in"].is_number_integer())
        out.expiresIn = json["expires_in"].get<int>();
    return out;
}

}  // namespace OrbKit::GoogleAPI::detail
