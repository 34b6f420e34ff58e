#pragma once
// A spreadsheet found by title (GDocHelper::GetSpreadsheet), whose worksheets are looked up by name on
// first use and kept: a name that was not found stays absent for the life of this object, without asking
// the service again.
#include <map>
#include <memory>
#include <string>

namespace OrbKit::GoogleAPI {

class GDocService;
class OrbWorksheet;

// The spreadsheet's entry in the service.
struct SpreadsheetEntry {
    std::string id;
    std::string title;
};

class OrbSpreadsheet {
public:
    OrbSpreadsheet(SpreadsheetEntry sheet, std::shared_ptr<GDocService> service);

    const SpreadsheetEntry sheet;

    // The worksheet of that name, or nullptr. Throws GoogleApiError when the service fails.
    std::shared_ptr<OrbWorksheet> GetWorksheet(const std::string& name);

    GDocService& service() { return *_service; }

private:
    std::shared_ptr<GDocService> _service;
    std::map<std::string, std::shared_ptr<OrbWorksheet>> _worksheets;
};

}  // namespace OrbKit::GoogleAPI
