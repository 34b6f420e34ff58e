#pragma once
// One worksheet of a spreadsheet, with all its cells read at once (when it is made) and indexed both by A1
// address ("B12") and by row/column key ("R12C2", 1-based). Later changes in the online sheet are not seen.
// A cell that cannot be found or parsed is written to the log and gives a neutral value, so that a
// half-filled sheet still loads.
//
//   auto levels = spreadsheet->GetWorksheet("Levels");
//   int coins = levels->GetIntValue(3, 2);        // the same cell as GetIntValue("B3")
//   float speed = levels->GetFloatValue("C3");
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace OrbKit::GoogleAPI {

class GDocService;

struct OrbCell {
    uint32_t row = 0, col = 0;  // 1-based
    std::string address;        // A1 form: "B12"
    std::string key;            // row/column form: "R12C2"
    std::string value;          // the value text as the sheet shows it
    std::string numericValue;   // the numeric value as decimal text; "" for a cell that holds no number
};

// The worksheet's entry in the service.
struct WorksheetEntry {
    std::string spreadsheetId;
    std::string title;
    uint32_t rowCount = 0;
};

class OrbWorksheet {
public:
    // Reads every cell of the worksheet through the service. Throws GoogleApiError.
    OrbWorksheet(WorksheetEntry sheet, GDocService& service);
    // A worksheet over cells already at hand (the service's answer, as JSON text).
    OrbWorksheet(WorksheetEntry sheet, const std::string& gridJson);

    const WorksheetEntry sheet;

    uint32_t RowCount() const { return sheet.rowCount; }
    bool HasCell(uint32_t row, uint32_t col) const;
    bool HasCell(const std::string& address) const;
    // The cell, or nullptr after logging "Cannot find cell at <where> of sheet <title>!".
    const OrbCell* GetCell(uint32_t row, uint32_t col) const;
    const OrbCell* GetCell(const std::string& address) const;

    // The value text; "" for a missing cell.
    std::string GetStringValue(uint32_t row, uint32_t col) const;
    std::string GetStringValue(const std::string& address) const;
    // The value text as a 32-bit signed / 64-bit unsigned integer; 0 (and a log line) when it is not one,
    // also when it lies beyond the type's range.
    int32_t GetIntValue(uint32_t row, uint32_t col) const;
    int32_t GetIntValue(const std::string& address) const;
    uint64_t GetULongtValue(uint32_t row, uint32_t col) const;
    uint64_t GetULongtValue(const std::string& address) const;
    // The numeric value text as a double, returned as a float; 0 for a missing cell or a cell without a
    // number.
    float GetFloatValue(uint32_t row, uint32_t col) const;
    float GetFloatValue(const std::string& address) const;

    size_t cellCount() const { return cells_.size(); }
    // Every loaded cell, in the order the service listed them (row by row).
    std::vector<const OrbCell*> Cells() const;

    // "R<row>C<col>" and the A1 address of a cell.
    static std::string RowColKey(uint32_t row, uint32_t col);
    static std::string A1Address(uint32_t row, uint32_t col);

private:
    void Index(const std::string& gridJson);
    const OrbCell* Find(const std::unordered_map<std::string, const OrbCell*>& cells, const std::string& key,
                        const std::string& where) const;
    int32_t ParseInt(const std::string& text, const std::string& where) const;
    uint64_t ParseULong(const std::string& text, const std::string& where) const;
    float ParseFloat(const OrbCell* cell, const std::string& where) const;

    std::deque<OrbCell> cells_;  // each cell once; both indexes point into it
    std::unordered_map<std::string, const OrbCell*> _cellsA1;
    std::unordered_map<std::string, const OrbCell*> _cellsRC;
};

}  // namespace OrbKit::GoogleAPI
