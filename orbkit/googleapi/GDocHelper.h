#pragma once
// Entry points of the spreadsheet reader: an authorized connection, and a spreadsheet found by title.
//
//   auto params = GoogleParams::FromConfig();
//   auto spreadsheet = GDocHelper::GetSpreadsheet("Balance", params);   // SpreadsheetNotFoundError if none
//   if (auto sheet = spreadsheet->GetWorksheet("Shop")) Log::Info(sheet->GetStringValue("A2"));
//
// These calls wait for the service: they are for tools and editors (they step the running engine until
// the answer is in). Game code reads exported configuration instead and never waits on a frame.
#include <memory>
#include <string>

#include "orbkit/googleapi/GoogleParams.h"

namespace OrbKit::GoogleAPI {

class GDocService;
class OrbSpreadsheet;

class GDocHelper {
public:
    // A connection with a fresh access token. Throws GoogleApiError.
    static std::shared_ptr<GDocService> GetService(const GoogleParams& params);
    // The first spreadsheet the service lists for exactly that title, on a new connection.
    // Throws SpreadsheetNotFoundError when there is none, GoogleApiError when the service fails.
    static std::shared_ptr<OrbSpreadsheet> GetSpreadsheet(const std::string& title,
                                                          const GoogleParams& params);
};

}  // namespace OrbKit::GoogleAPI
