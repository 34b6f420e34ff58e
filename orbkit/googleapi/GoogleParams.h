#pragma once
// The OAuth 2 settings of the spreadsheet reader and the service's endpoints. Every value is a deployment
// setting (section [googleapi] of the configuration); nothing is built in.
//
//   auto params = OrbKit::GoogleAPI::GoogleParams::FromConfig();   // the running engine's settings
//   auto sheet = OrbKit::GoogleAPI::GDocHelper::GetSpreadsheet("Levels", params);
#include <string>

namespace OrbKit::GoogleAPI {

// Where the service lives. The defaults of the configuration name the public service; tests and the local
// stand-in (tools/sheets-server) point all four at 127.0.0.1.
struct GoogleEndpoints {
    std::string authUrl;    // the authorization page of the console flow
    std::string tokenUrl;   // the token endpoint (code exchange and refresh)
    std::string sheetsUrl;  // base of the spreadsheet API ("/v4/spreadsheets/...")
    std::string driveUrl;   // base of the file list used to find spreadsheets by title ("/drive/v3/files")
};

struct GoogleParams {
    std::string clientId;
    std::string clientSecret;  // a secret: never logged, never put into a URL
    std::string refreshToken;  // a secret, from the console flow (GDocAccessGrant)
    std::string scope;
    std::string redirectUri;
    GoogleEndpoints endpoints;
    float timeoutSeconds = 30;  // real seconds one request may take

    // The running engine's [googleapi] settings: client_id, client_secret, refresh_token, scope,
    // redirect_uri, auth_url, token_url, sheets_url, drive_url, timeout.
    static GoogleParams FromConfig();
};

}  // namespace OrbKit::GoogleAPI
