#pragma once
// PathFind: a shortest 4-connected path between two cells of a grid of walkable and blocked cells, by A*
// with the Manhattan estimate. The grid is a list of columns: map[x][y] is the cell in column x, row y;
// 0 is blocked, any other value walkable; every column is as long as column 0. Among equally short paths
// the one returned is fixed: neighbours are tried in the order (x, y+1), (x, y-1), (x-1, y), (x+1, y) and,
// among open cells of equal cost, the one found first is expanded first.
//
//   PathFind finder;
//   std::vector<std::vector<int>> map(3, std::vector<int>(3, 1));
//   if (finder.AStarSearch(map, 0, 0, 2, 2)) {
//       for (const Vector2i& cell : finder.astarPathList) { ... }   // (0,0) (0,1) (0,2) (1,2) (2,2)
//   }
//
// Each search replaces the previous result. The grid is not copied: it must outlive the search and later
// AstarIsBlock calls, and must not change during a search. A column shorter than column 0 is a caller
// error (InvalidGridError).
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "navigation/Vector2i.h"

class InvalidGridError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class PathFind {
public:
    using Grid = std::vector<std::vector<int>>;

    // Cells on the last path found, start and goal included; 0 when none.
    int astarPathCount = 0;
    // The last path, from the start cell to the goal cell.
    std::vector<Vector2i> astarPathList;

    // True when a path was found. The start cell is not tested (it may be blocked or outside the grid); a
    // blocked goal fails at once, a goal outside the grid once the reachable cells are used up.
    // Coordinates beyond ±kMaxCoordinate are a caller error (InvalidGridError): the distances between them
    // would not fit an int.
    static constexpr int kMaxCoordinate = 1 << 28;
    bool AStarSearch(const Grid& map, int startX, int startY, int endX, int endY);
    // True only for a cell inside the grid whose value is 0.
    bool AstarIsBlock(int x, int y) const;

private:
    const Grid* _map = nullptr;
    int _startX = 0;
    int _startY = 0;
    int _endX = 0;
    int _endY = 0;

    // Per-cell search state, reused between searches; a cell is seen in this search when its stamp matches.
    std::vector<std::uint32_t> _seenStamp;
    std::vector<std::int32_t> _cost;
    std::vector<std::int32_t> _father;
    std::vector<std::int32_t> _open;
    std::vector<std::int32_t> _openNext;
    std::uint32_t _stamp = 0;
};
