/*
 * Holds the access token and uses it for GET requests. GetText buys a token if there is none yet,
 * sends the request, and on a first 401 calls RefreshAccessToken and goes round once more; a
 * second 401 is thrown like other answers that are not 200. requestCount_ rises before the send,
 * so failed attempts count too: an expired token costs three, the GET, the refresh and the second
 * GET.
 */
#include "orbkit/googleapi/GDocService.h"

#include "orbkit/googleapi/GDocHttp.h"
#include "orbkit/googleapi/GDocToken.h"
#include "orbkit/googleapi/GoogleApiError.h"

namespace OrbKit::GoogleAPI {

namespace {
constexpr long kUnauthorized = 401;
}

GDocService::GDocService(GoogleParams params) : params_(std::move(params)) {}

void GDocService::RefreshAccessToken() {
    if (params_.refreshToken.empty())
        throw GoogleApiError(
            "no refresh token: run 'orbkit sheet auth' and store it as googleapi.refresh_token");
    ++requestCount_;
    // Assigned only once RequestToken has returned, so a failed refresh throws and leaves the old
    // token in place.
    accessToken_ = detail::RequestToken(
                       params_, {{"grant_type", "refresh_token"}, {"refresh_token", params_.refreshToken}})
                       .accessToken;
}

std::string GDocService::GetText(const std::string& url) {
    if (!authorized()) RefreshAccessToken();
    for (int attempt = 0;; ++attempt) {
        ++requestCount_;
        const detail::HttpReply reply = detail::Fetch(url,
                                                      {{"Authorization", "Bearer " + accessToken_},
                                                       {"User-Agent", kApplicationName},
                                                       {"Accept", "application/json"}},
                                                      params_.timeoutSeconds);
        if (!reply.error.empty()) throw GoogleApiError("spreadsheet service unreachable: " + reply.error);
        if (reply.status == 200) return reply.body;
        if (reply.status == kUnauthorized && attempt == 0) {
            RefreshAccessToken();
            continue;
        }
        throw GoogleApiError("spreadsheet service answered HTTP " + std::to_string(reply.status));
    }
}

}  // namespace OrbKit::GoogleAPI
