/*
 * Looks up the worksheets of one spreadsheet by name and caches the results. GetWorksheet answers
 * from _worksheets when it can; otherwise it lists the spreadsheet's sheets and, for a match,
 * builds an OrbWorksheet, whose constructor fetches the cells over the same service. A new name
 * that exists thus costs two reads, one that does not exist costs one.
 */
#include "orbkit/googleapi/OrbSpreadsheet.h"

#include <nlohmann/json.hpp>

#include "orbkit/googleapi/GDocHttp.h"
#include "orbkit/googleapi/GDocService.h"
#include "orbkit/googleapi/GoogleApiError.h"
#include "orbkit/googleapi/OrbWorksheet.h"
#include "orbkit/utils/UriEscape.h"

namespace OrbKit::GoogleAPI {

OrbSpreadsheet::OrbSpreadsheet(SpreadsheetEntry entry, std::shared_ptr<GDocService> service)
    : sheet(std::move(entry)), _service(std::move(service)) {}

std::shared_ptr<OrbWorksheet> OrbSpreadsheet::GetWorksheet(const std::string& name) {
    if (auto it = _worksheets.find(name); it != _worksheets.end()) return it->second;
    const std::string url =
        _service->params().endpoints.sheetsUrl + "/v4/spreadsheets/" + Utils::EscapeDataString(sheet.id) +
        "?fields=" + Utils::EscapeDataString("sheets.properties(sheetId,title,gridProperties(rowCount))");
    const auto listing = nlohmann::json::parse(_service->GetText(url), nullptr, false);
    if (!listing.is_object()) throw GoogleApiError("the worksheets of " + sheet.title + " are not JSON");
    std::shared_ptr<OrbWorksheet> found;
    for (const auto& s : listing.value("sheets", nlohmann::json::array())) {
        const auto& properties = s.value("properties", nlohmann::json::object());
        // The title must match exactly, including case.
        if (properties.value("title", std::string()) != name) continue;
        WorksheetEntry entry{sheet.id, name, 0};
        if (properties.contains("gridProperties"))
            entry.rowCount = properties["gridProperties"].value("rowCount", 0u);
        found = std::make_shared<OrbWorksheet>(std::move(entry), *_service);
        break;
    }
    // Reached only if nothing threw, so after a failed request the name is not cached and the next
    // call asks again.
    _worksheets[name] = found;  // also an absent one: it is not asked for again
    return found;
}

}  // namespace OrbKit::GoogleAPI
