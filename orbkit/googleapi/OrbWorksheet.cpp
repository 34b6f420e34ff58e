/*
 * Loads the cells of one worksheet and serves them by row and column or by A1 address, as text,
 * integers or floats. Both constructors end in Index, which stores the cells in cells_ and fills
 * two maps of pointers to them; the getters then work on that snapshot and send no requests.
 * Integers are parsed from the text the sheet displays, floats from the underlying number. A
 * missing cell or unparsable value is logged and read as an empty string or 0, so a caller that
 * must tell a missing cell from a real 0 asks HasCell first.
 */
#include "orbkit/googleapi/OrbWorksheet.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "orbkit/googleapi/GDocHttp.h"
#include "orbkit/googleapi/GDocService.h"
#include "orbkit/googleapi/GoogleApiError.h"
#include "orbkit/utils/UriEscape.h"

namespace OrbKit::GoogleAPI {

namespace {

using nlohmann::json;

std::string Where(uint32_t row, uint32_t col) {
    return std::to_string(row) + "," + std::to_string(col);
}

// The numeric value as the shortest decimal text that reads back to it; whole numbers without a fraction.
std::string NumberText(double v) {
    // Below 2^53 a whole double converts to int64_t exactly, so 1000000 gives "1000000" where
    // to_chars would pick the shorter "1e+06". NaN, infinities and larger values take the to_chars
    // path.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
        return std::to_string(static_cast<int64_t>(v));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// The invariant number rules: white space around the number is allowed, and one leading sign.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Reads the sign apart from the digits, so that the range can be tested before the value is
// narrowed to T. Returns false, with out untouched, for empty text, anything left after the digits
// or a value out of range: "1,234" and "12.0" both fail.
template <typename T>
bool ParseInteger(std::string_view text, T& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_signed_v<T>) {
        // A negative int32_t may have the magnitude 2147483648, one more than the positive limit.
        // Negating in int64_t first keeps that case from overflowing.
        const uint64_t limit =
            negative ? uint64_t(std::numeric_limits<T>::max()) + 1 : std::numeric_limits<T>::max();
        if (magnitude > limit) return false;
        out = negative ? static_cast<T>(-static_cast<int64_t>(magnitude)) : static_cast<T>(magnitude);
    } else {
        if (negative && magnitude != 0) return false;  // "-0" is zero; any other negative is out of range
        out = static_cast<T>(magnitude);
    }
    return true;
}

}  // namespace

OrbWorksheet::OrbWorksheet(WorksheetEntry entry, GDocService& service) : sheet(std::move(entry)) {
    // A sheet name in a range is quoted and its own quotes are doubled: Bob's becomes 'Bob''s'.
    // The quotes also keep a sheet titled like a cell, such as A1, from being read as that cell.
    const std::string range = "'" + [&] {
        std::string quoted;
        for (char c : sheet.title) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted;
    }() + "'";
    const std::string url =
        service.params().endpoints.sheetsUrl + "/v4/spreadsheets/" +
        Utils::EscapeDataString(sheet.spreadsheetId) +
        "?includeGridData=true&ranges=" + Utils::EscapeDataString(range) + "&fields=" +
        Utils::EscapeDataString(
            "sheets(data(startRow,startColumn,rowData(values(formattedValue,effectiveValue))))");
    Index(service.GetText(url));
}

// Builds the sheet from grid JSON already at hand, without a connection; the text must have the
// same shape as the service's answer.
OrbWorksheet::OrbWorksheet(WorksheetEntry entry, const std::string& gridJson) : sheet(std::move(entry)) {
    Index(gridJson);
}

void OrbWorksheet::Index(const std::string& gridJson) {
    const json grid = json::parse(gridJson, nullptr, false);
    if (!grid.is_object()) throw GoogleApiError("the cells of sheet " + sheet.title + " are not JSON");
    const json& sheets = grid.value("sheets", json::array());
    for (const json& s : sheets) {
        if (!s.is_object() || !s.contains("data")) continue;
        for (const json& block : s["data"]) {
            const uint32_t startRow = block.value("startRow", 0u), startCol = block.value("startColumn", 0u);
            const json& rows = block.value("rowData", json::array());
            for (size_t r = 0; r < rows.size(); ++r) {
                const json& values = rows[r].value("values", json::array());
                for (size_t c = 0; c < values.size(); ++c) {
                    const json& v = values[c];
                    // Cells without displayed text are skipped while c still advances, so the
                    // cells after them keep their columns.
                    if (!v.is_object() || !v.contains("formattedValue") || !v["formattedValue"].is_string())
                        continue;  // an empty cell: the service lists no value for it
                    OrbCell cell;
                    // Positions in the answer count from 0 and are relative to the block: startRow
                    // 4 with r = 0 and startCol 1 with c = 2 give row 5, column 4, address D5 and
                    // key R5C4.
                    cell.row = startRow + static_cast<uint32_t>(r) + 1;
                    cell.col = startCol + static_cast<uint32_t>(c) + 1;
                    cell.address = A1Address(cell.row, cell.col);
                    cell.key = RowColKey(cell.row, cell.col);
                    cell.value = v["formattedValue"].get<std::string>();
                    // A text cell that merely looks like a number gets no numericValue, so
                    // ParseFloat later reports it and returns 0.
                    if (v.contains("effectiveValue") && v["effectiveValue"].is_object() &&
                        v["effectiveValue"].contains("numberValue") &&
                        v["effectiveValue"]["numberValue"].is_number())
                        cell.numericValue = NumberText(v["effectiveValue"]["numberValue"].get<double>());
                    // The maps hold pointers into cells_, so its elements must stay where they are
                    // as it grows; a container that moves them would leave the pointers dangling.
                    // If blocks overlap, the later cell wins in both maps while cells_ keeps both.
                    const OrbCell& kept = cells_.emplace_back(std::move(cell));
                    _cellsRC[kept.key] = &kept;
                    _cellsA1[kept.address] = &kept;
                }
            }
        }
    }
}

std::string OrbWorksheet::RowColKey(uint32_t row, uint32_t col) {
    return "R" + std::to_string(row) + "C" + std::to_string(col);
}

std::string OrbWorksheet::A1Address(uint32_t row, uint32_t col) {
    std::string letters;
    // Letters come out last first, and n - 1 is used because this numbering has no zero digit.
    // Column 28 gives 'B' from 27 % 26, then n = 27 / 26 = 1 gives 'A', hence "AB".
    for (uint32_t n = col; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters + std::to_string(row);
}

std::vector<const OrbCell*> OrbWorksheet::Cells() const {
    std::vector<const OrbCell*> cells;
    cells.reserve(cells_.size());
    for (const OrbCell& cell : cells_) cells.push_back(&cell);
    return cells;
}

bool OrbWorksheet::HasCell(uint32_t row, uint32_t col) const {
    return _cellsRC.contains(RowColKey(row, col));
}
// The lookup is literal: A1Address writes capitals, so "b3" does not find cell B3.
bool OrbWorksheet::HasCell(const std::string& address) const {
    return _cellsA1.contains(address);
}

const OrbCell* OrbWorksheet::Find(const std::unordered_map<std::string, const OrbCell*>& cells,
                                  const std::string& key, const std::string& where) const {
    if (auto it = cells.find(key); it != cells.end()) return it->second;
    engine::Log::Info("Cannot find cell at " + where + " of sheet " + sheet.title + "!");
    return nullptr;
}

const OrbCell* OrbWorksheet::GetCell(uint32_t row, uint32_t col) const {
    return Find(_cellsRC, RowColKey(row, col), Where(row, col));
}
const OrbCell* OrbWorksheet::GetCell(const std::string& address) const {
    return Find(_cellsA1, address, address);
}

std::string OrbWorksheet::GetStringValue(uint32_t row, uint32_t col) const {
    const OrbCell* cell = GetCell(row, col);
    return cell ? cell->value : "";
}
std::string OrbWorksheet::GetStringValue(const std::string& address) const {
    const OrbCell* cell = GetCell(address);
    return cell ? cell->value : "";
}

// A missing cell arrives here as "", so it is logged twice, once by Find and once below.
int32_t OrbWorksheet::ParseInt(const std::string& text, const std::string& where) const {
    int32_t value = 0;
    if (ParseInteger(text, value)) return value;
    engine::Log::Info("Cannot parse int value (" + text + ") at " + where + " of sheet " + sheet.title + "!");
    return 0;
}

uint64_t OrbWorksheet::ParseULong(const std::string& text, const std::string& where) const {
    uint64_t value = 0;
    if (ParseInteger(text, value)) return value;
    engine::Log::Info("Cannot parse ulong value (" + text + ") at " + where + " of sheet " + sheet.title +
                      "!");
    return 0;
}

// Reads numericValue and not the displayed text, so a number shown as "1,234.50" still yields
// 1234.5. A null cell returns without a message because Find has already logged it.
float OrbWorksheet::ParseFloat(const OrbCell* cell, const std::string& where) const {
    if (!cell) return 0;
    std::string_view text = Trim(cell->numericValue);
    // from_chars takes no leading '+'. It does take "inf" and "nan", which the isfinite test below
    // turns away.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        engine::Log::Info("Cannot parse float value (" + cell->numericValue + ") at " + where + " of sheet " +
                          sheet.title + "!");
        return 0;
    }
    return static_cast<float>(value);
}

int32_t OrbWorksheet::GetIntValue(uint32_t row, uint32_t col) const {
    return ParseInt(GetStringValue(row, col), Where(row, col));
}
int32_t OrbWorksheet::GetIntValue(const std::string& address) const {
    return ParseInt(GetStringValue(address), address);
}
uint64_t OrbWorksheet::GetULongtValue(uint32_t row, uint32_t col) const {
    return ParseULong(GetStringValue(row, col), Where(row, col));
}
uint64_t OrbWorksheet::GetULongtValue(const std::string& address) const {
    return ParseULong(GetStringValue(address), address);
}
float OrbWorksheet::GetFloatValue(uint32_t row, uint32_t col) const {
    return ParseFloat(GetCell(row, col), Where(row, col));
}
float OrbWorksheet::GetFloatValue(const std::string& address) const {
    return ParseFloat(GetCell(address), address);
}

}  // namespace OrbKit::GoogleAPI
