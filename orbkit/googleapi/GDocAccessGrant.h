#pragma once
// The one-time console flow that obtains a refresh token (OAuth 2 authorization code grant, RFC 6749
// section 4.1): print the authorization URL, read the code the developer pastes, exchange it, print the
// refresh token for the developer to store as the deployment setting googleapi.refresh_token.
//
//   GDocAccessGrant::GetRefreshToken(GoogleParams::FromConfig());   // prompts on standard input/output
#include <iosfwd>
#include <string>

#include "orbkit/googleapi/GoogleParams.h"

namespace OrbKit::GoogleAPI {

class GDocAccessGrant {
public:
    // The authorization page with client id, redirect URI and scope (offline access, so that the exchange
    // hands out a refresh token). The client secret is not part of it: it only travels in the exchange.
    static std::string AuthorizationUrl(const GoogleParams& params);
    // Trades an authorization code for tokens; returns the refresh token. Throws GoogleApiError.
    static std::string ExchangeCode(const GoogleParams& params, const std::string& code);
    // The console flow; returns the refresh token it printed. Throws GoogleApiError.
    static std::string GetRefreshToken(const GoogleParams& params, std::istream& in, std::ostream& out);
};

}  // namespace OrbKit::GoogleAPI
