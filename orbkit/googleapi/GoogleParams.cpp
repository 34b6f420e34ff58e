#include "orbkit/googleapi/GoogleParams.h"

#include "engine/core/Config.h"

namespace OrbKit::GoogleAPI {

GoogleParams GoogleParams::FromConfig() {
    using engine::Config;
    GoogleParams p;
    p.clientId = Config::Get("googleapi.client_id");
    p.clientSecret = Config::Get("googleapi.client_secret");
    p.refreshToken = Config::Get("googleapi.refresh_token");
    p.scope = Config::Get("googleapi.scope");
    p.redirectUri = Config::Get("googleapi.redirect_uri");
    p.endpoints.authUrl = Config::Get("googleapi.auth_url");
    p.endpoints.tokenUrl = Config::Get("googleapi.token_url");
    p.endpoints.sheetsUrl = Config::Get("googleapi.sheets_url");
    p.endpoints.driveUrl = Config::Get("googleapi.drive_url");
    // Beyond a day is a typing error (0 waits without limit), refused with a warning like any range.
    p.timeoutSeconds = static_cast<float>(Config::GetDouble("googleapi.timeout", 30, 0, 86400));
    return p;
}

}  // namespace OrbKit::GoogleAPI
