/*
 * Opens a connection and finds a spreadsheet by title on it. GetService buys an access token up
 * front, so unusable credentials fail there and not at the first read. GetSpreadsheet then runs
 * one file query over that connection and passes both the entry found and the connection to the
 * OrbSpreadsheet, which goes on using it for its worksheets.
 */
#include "orbkit/googleapi/GDocHelper.h"

#include <nlohmann/json.hpp>

#include "orbkit/googleapi/GDocHttp.h"
#include "orbkit/googleapi/GDocService.h"
#include "orbkit/googleapi/GoogleApiError.h"
#include "orbkit/googleapi/OrbSpreadsheet.h"
#include "orbkit/utils/UriEscape.h"

namespace OrbKit::GoogleAPI {

namespace {

constexpr const char* kSpreadsheetType = "application/vnd.google-apps.spreadsheet";

// A string literal of the file query language: backslash and quote escaped, so no title can add a clause.
std::string QueryLiteral(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // The backslash goes in before the character it escapes: Bob's becomes 'Bob\'s', outer
        // quotes included.
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace

std::shared_ptr<GDocService> GDocHelper::GetService(const GoogleParams& params) {
    auto service = std::make_shared<GDocService>(params);
    service->RefreshAccessToken();
    return service;
}

std::shared_ptr<OrbSpreadsheet> GDocHelper::GetSpreadsheet(const std::string& title,
                                                           const GoogleParams& params) {
    auto service = GetService(params);
    const std::string query =
        "name = " + QueryLiteral(title) + " and mimeType = '" + kSpreadsheetType + "' and trashed = false";
    const std::string url = params.endpoints.driveUrl +
                            "/drive/v3/files?q=" + Utils::EscapeDataString(query) +
                            "&fields=" + Utils::EscapeDataString("files(id,name)");
    const auto listing = nlohmann::json::parse(service->GetText(url), nullptr, false);
    if (!listing.is_object()) throw GoogleApiError("the spreadsheet list is not JSON");
    const auto& files = listing.value("files", nlohmann::json::array());
    // A missing "files" list counts as empty, so it too ends as a title not found. When several
    // spreadsheets match, the first one listed is used.
    if (files.empty() || !files[0].is_object() || !files[0].contains("id"))
        throw SpreadsheetNotFoundError(title);
    SpreadsheetEntry entry{files[0]["id"].get<std::string>(), files[0].value("name", title)};
    return std::make_shared<OrbSpreadsheet>(std::move(entry), std::move(service));
}

}  // namespace OrbKit::GoogleAPI
