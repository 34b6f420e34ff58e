/*
 * Obtains a refresh token through a console dialogue. GetRefreshToken prints the URL built by
 * AuthorizationUrl, waits for one line of input and hands it to ExchangeCode, which asks the token
 * endpoint through detail::RequestToken. No state is kept between the steps, so the same
 * GoogleParams must serve both halves: its redirect URI goes into the page's URL and again into
 * the exchange.
 */
#include "orbkit/googleapi/GDocAccessGrant.h"

#include <istream>
#include <ostream>

#include "orbkit/googleapi/GDocHttp.h"
#include "orbkit/googleapi/GDocToken.h"
#include "orbkit/googleapi/GoogleApiError.h"

namespace OrbKit::GoogleAPI {

std::string GDocAccessGrant::AuthorizationUrl(const GoogleParams& params) {
    if (params.endpoints.authUrl.empty()) throw GoogleApiError("googleapi.auth_url is not set");
    // The configured URL may already carry a query: "page?x=1" is continued with '&', a plain
    // "page" with '?'.
    const char separator = params.endpoints.authUrl.find('?') == std::string::npos ? '?' : '&';
    return params.endpoints.authUrl + separator +
           detail::FormEncode({{"response_type", "code"},
                               {"client_id", params.clientId},
                               {"redirect_uri", params.redirectUri},
                               {"scope", params.scope},
                               {"access_type", "offline"},
                               {"prompt", "consent"}});
}

std::string GDocAccessGrant::ExchangeCode(const GoogleParams& params, const std::string& code) {
    const detail::TokenReply reply = detail::RequestToken(
        params, {{"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", params.redirectUri}});
    if (reply.refreshToken.empty()) throw GoogleApiError("the token endpoint handed out no refresh token");
    return reply.refreshToken;
}

std::string GDocAccessGrant::GetRefreshToken(const GoogleParams& params, std::istream& in,
                                             std::ostream& out) {
    out << AuthorizationUrl(params) << '\n';
    out << "Please visit the URL above to authorize your OAuth request token.  Once that is complete, type "
           "in "
           "your access code to continue..."
        << '\n';
    out.flush();
    std::string code;
    // getline removes only the '\n', so the '\r' of CRLF input and trailing spaces are cut off
    // below; they would otherwise be sent as part of the code.
    if (!std::getline(in, code)) throw GoogleApiError("no access code was typed in");
    while (!code.empty() && (code.back() == '\r' || code.back() == ' ')) code.pop_back();
    const std::string refreshToken = ExchangeCode(params, code);
    out << "OAuth Refresh Token: " << '\n' << refreshToken << '\n';
    return refreshToken;
}

}  // namespace OrbKit::GoogleAPI
