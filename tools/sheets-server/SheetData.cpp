/*
 * Reads JSON and CSV into the same rows of cells, each with its shown text and, for a number, its
 * value. The two formats work in opposite directions: JSON has typed values, and FormatNumber
 * makes the text from the number, while CSV has only text, and PlainNumber looks for a number in
 * it. Unreadable or malformed input is reported by exception, so a caller never gets a half-filled
 * sheet.
 */
#include "tools/sheets-server/SheetData.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sheetsserver {

namespace {

constexpr int kDefaultRowCount = 1000;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole text must be consumed: "12" is a number, but "3,5" stops at the comma and "12 " at the
// space, so both stay text. from_chars also accepts "inf" and "nan", which the isfinite test turns
// away.
std::optional<double> PlainNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

// 3 rows give 1000, 1200 rows give 1200.
int Worksheet::rowCount() const {
    return std::max<int>(kDefaultRowCount, static_cast<int>(rows.size()));
}

std::string FormatNumber(double v) {
    // The limit is 2 to the 53rd, well inside int64_t; without it a whole value such as 1e300
    // would overflow the cast. So 12.0 becomes "12", while 3.5 goes on to to_chars.
    if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
        return std::to_string(static_cast<int64_t>(v));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

Spreadsheet LoadSpreadsheetJson(const std::string& path) {
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
    // ends in the same error as a wrong shape.
    const auto json = nlohmann::json::parse(ReadFile(path), nullptr, false);
    if (!json.is_object() || !json.contains("title") || !json["title"].is_string())
        throw std::runtime_error(path +
                                 ": not a spreadsheet (an object with a \"title\" and \"worksheets\")");
    Spreadsheet sheet;
    sheet.title = json["title"].get<std::string>();
    if (json.contains("id") && json["id"].is_string()) sheet.id = json["id"].get<std::string>();
    for (const auto& w : json.value("worksheets", nlohmann::json::array())) {
        if (!w.is_object() || !w.contains("title") || !w["title"].is_string())
            throw std::runtime_error(path + ": a worksheet without a \"title\"");
        Worksheet worksheet{w["title"].get<std::string>(), {}};
        for (const auto& row : w.value("rows", nlohmann::json::array())) {
            if (!row.is_array())
                throw std::runtime_error(path + ": rows of " + worksheet.title + " must be arrays");
            auto& cells = worksheet.rows.emplace_back();
            for (const auto& value : row) {
                // A null leaves this cell as it is, but it is still pushed, so the values after it
                // keep their columns. A string never gets a number here, even "12".
                Cell cell;
                if (value.is_string())
                    cell.text = value.get<std::string>();
                else if (value.is_number())
                    cell.number = value.get<double>(), cell.text = FormatNumber(*cell.number);
                else if (value.is_boolean())
                    cell.text = value.get<bool>() ? "TRUE" : "FALSE";
                else if (!value.is_null())
                    throw std::runtime_error(path + ": a cell must be text, a number or null");
                cells.push_back(std::move(cell));
            }
        }
        sheet.worksheets.push_back(std::move(worksheet));
    }
    return sheet;
}

Worksheet ParseWorksheetCsv(const std::string& text, const std::string& title) {
    Worksheet sheet{title, {}};
    std::vector<Cell> row;
    std::string field;
    // any is true once the current line has a character, which tells an unfinished last row from
    // the end of a text that closes with a line break.
    bool quoted = false, any = false;
    const auto endField = [&] {
        Cell cell;
        // The number must be read before the text is moved out of field.
        cell.number = PlainNumber(field);
        cell.text = std::move(field);
        field.clear();
        row.push_back(std::move(cell));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the extra ++i skips its second
            // half; commas and line breaks are plain text here.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"' && field.empty()) {
            // A quote opens a quoted field only at its start; in 5" it is an ordinary character.
            quoted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            // Takes CR LF as one break; otherwise the LF would add a row with one empty cell.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endField();
            sheet.rows.push_back(std::move(row));
            row.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (quoted) throw std::runtime_error("an unterminated quoted field");
    // "a,b" gets its row here, while "a,b\n" already has it and gains no empty one.
    if (any) {
        endField();
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

Worksheet LoadWorksheetCsv(const std::string& path, const std::string& title) {
    const std::string text = ReadFile(path);
    try {
        return ParseWorksheetCsv(text, title);
    } catch (const std::runtime_error& e) {
        // The parser knows no path, so it is put in front here.
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace sheetsserver
