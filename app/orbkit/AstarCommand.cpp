/*
 * Searches a 0/1 grid file for a path and prints its cells one per line. Run reads the options,
 * ReadGrid turns the file into a map addressed column first, ParseCell reads the two end points,
 * and the finder leaves its path in its own list, which Run prints. Bad input, a rejected grid and
 * a missing path all leave as CommandError, before any cell has been printed.
 */
#include <charconv>
#include <iostream>

#include "app/orbkit/Command.h"
#include "app/orbkit/CommandGroups.h"
#include "engine/files/SafeFile.h"
#include "navigation/PathFind.h"

namespace orbkit_tool {

namespace {

// The limits are spelled out in this text: 4194304 is kMaxGridCells (1 << 22) and 64 MiB is
// CommandContext::kMaxInputBytes, so a change to either belongs here too.
constexpr const char* kHelp =
    "usage: orbkit astar --grid FILE --from X,Y --to X,Y\n\n"
    "Finds a shortest 4-connected path with the framework's grid A*. The grid file holds one row of 0/1\n"
    "digits per line (1 walkable, 0 blocked), row 0 first; X is the column, Y the row. Prints the path as\n"
    "'x,y' lines from start to goal, or fails with \"no path\". At most 4194304 cells (a grid file of at\n"
    "most 64 MiB); coordinates within +-268435456.\n";

// Both numbers have to use up their whole side of the first comma, so "3,4" gives (3, 4), while
// "3,4,5", "3, 4" and "3," are refused. A minus sign is accepted, a plus sign is not, and a number
// too large for the field fails through ec.
Vector2i ParseCell(const std::string& option, const std::string& text) {
    const std::size_t comma = text.find(',');
    Vector2i cell;
    if (comma != std::string::npos) {
        const char* first = text.data();
        const char* middle = first + comma;
        const char* last = first + text.size();
        const auto x = std::from_chars(first, middle, cell.x);
        const auto y = std::from_chars(middle + 1, last, cell.y);
        if (x.ec == std::errc{} && x.ptr == middle && y.ec == std::errc{} && y.ptr == last) return cell;
    }
    throw CommandError(option + " wants X,Y (two integers), not '" + text + "'");
}

// A grid's cells are checked before anything is made for them.
constexpr std::size_t kMaxGridCells = std::size_t{1} << 22;

PathFind::Grid ReadGrid(const std::string& path) {
    std::string error;
    std::optional<std::string> text =
        engine::SafeFile::ReadText(path, CommandContext::kMaxInputBytes, &error);
    if (!text) throw CommandError("cannot read grid file " + path + " (" + error + ")");
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    std::vector<std::string> rows;
    std::size_t start = 0;
    // The bound is <= so that text after the last newline, even empty text, still becomes a row:
    // "01\n" gives "01" and "". Blank rows at the end are dropped below; one further up stays and
    // fails the width check.
    while (start <= text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string row = text->substr(start, end - start);
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(row);
        start = end + 1;
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    if (rows.empty()) throw CommandError("grid file " + path + " holds no rows");
    const std::size_t width = rows.front().size();
    // Dividing avoids a product that could overflow, and rows is known not to be empty here. With
    // 3 rows the widest grid allowed is 4194304 / 3 = 1398101 cells.
    if (width > kMaxGridCells / rows.size())
        throw CommandError("grid of " + std::to_string(width) + " x " + std::to_string(rows.size()) +
                           " cells is larger than " + std::to_string(kMaxGridCells) +
                           " cells, the most astar searches");
    // The outer index is the column: the rows "01" and "11" give map[0][0] = 0 and map[1][0] = 1.
    PathFind::Grid map(width, std::vector<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() != width) {
            throw CommandError("grid line " + std::to_string(y + 1) + " has " +
                               std::to_string(rows[y].size()) + " cells, line 1 has " +
                               std::to_string(width));
        }
        for (std::size_t x = 0; x < width; ++x) {
            const char c = rows[y][x];
            if (c != '0' && c != '1') {
                throw CommandError("grid line " + std::to_string(y + 1) + " column " + std::to_string(x + 1) +
                                   ": expected 0 or 1");
            }
            map[x][y] = c - '0';
        }
    }
    return map;
}

int Run(CommandContext& context) {
    // Help comes before parsing, because Parse knows no --help and would refuse it.
    if (context.WantsHelp()) return context.PrintHelp(kHelp);
    const Options options = Options::Parse(context.args, {"--grid", "--from", "--to"}, {});
    if (!options.positional.empty())
        throw CommandError("unexpected argument '" + options.positional.front() + "'");
    const PathFind::Grid map = ReadGrid(options.Required("--grid"));
    const Vector2i from = ParseCell("--from", options.Required("--from"));
    const Vector2i to = ParseCell("--to", options.Required("--to"));
    PathFind finder;
    bool found = false;
    try {
        found = finder.AStarSearch(map, from.x, from.y, to.x, to.y);
    } catch (const InvalidGridError& e) {
        throw CommandError(e.what());
    }
    if (!found) throw CommandError("no path");
    for (const Vector2i& cell : finder.astarPathList) context.out << cell.x << ',' << cell.y << '\n';
    return 0;
}

}  // namespace

CommandGroup MakeAstarCommand() {
    return {"astar", "shortest path on a 0/1 grid file", &Run};
}

}  // namespace orbkit_tool
