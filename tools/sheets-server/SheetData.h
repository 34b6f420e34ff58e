#pragma once
// The spreadsheets the local stand-in serves, read from files:
//   JSON: {"title": "Balance", "id": "optional-id",
//          "worksheets": [{"title": "Shop", "rows": [["Item", "Price"], ["Hat", 12], [null, "3,5"]]}]}
//         strings are text cells, numbers are number cells, null (or "") leaves the cell empty.
//   CSV:  one worksheet (RFC 4180 quoting); a cell whose text is a plain decimal number is a number cell.
#include <optional>
#include <string>
#include <vector>

namespace sheetsserver {

struct Cell {
    std::string text;              // the formatted value; "" = empty cell
    std::optional<double> number;  // the numeric value of a number cell
};

struct Worksheet {
    std::string title;
    std::vector<std::vector<Cell>> rows;
    int rowCount() const;  // at least the rows given, and the service's 1000 by default
};

struct Spreadsheet {
    std::string id;
    std::string title;
    std::vector<Worksheet> worksheets;
};

// Throw std::runtime_error with the file name and the reason.
Spreadsheet LoadSpreadsheetJson(const std::string& path);
Worksheet LoadWorksheetCsv(const std::string& path, const std::string& title);
Worksheet ParseWorksheetCsv(const std::string& text, const std::string& title);

// The formatted text of a number: whole numbers without a fraction, others as the shortest decimal text.
std::string FormatNumber(double value);

}  // namespace sheetsserver
