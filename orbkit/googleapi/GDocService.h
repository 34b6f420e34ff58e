#pragma once
// An authorized connection to the spreadsheet service: it holds the access token that the refresh token
// buys, sends it as a bearer token with each request, and when the service answers 401 (the token expired
// or was revoked) refreshes it once and retries the request once.
//
//   auto service = GDocHelper::GetService(params);       // refreshes the access token
//   std::string json = service->GetText(url);             // GoogleApiError on failure
#include <memory>
#include <string>

#include "orbkit/googleapi/GoogleParams.h"

namespace OrbKit::GoogleAPI {

class GDocService {
public:
    // The application name the connection and its request factory announce.
    static constexpr const char* kApplicationName = "VuvUrorev";

    explicit GDocService(GoogleParams params);

    // Buys a new access token with the refresh token. Throws GoogleApiError.
    void RefreshAccessToken();
    // The body of a GET answered 200. Throws GoogleApiError for any other answer or none.
    std::string GetText(const std::string& url);

    const GoogleParams& params() const { return params_; }
    bool authorized() const { return !accessToken_.empty(); }
    int requestCount() const { return requestCount_; }  // requests sent, token refreshes included

private:
    GoogleParams params_;
    std::string accessToken_;
    int requestCount_ = 0;
};

}  // namespace OrbKit::GoogleAPI
