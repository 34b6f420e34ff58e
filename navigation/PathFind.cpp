#include "navigation/PathFind.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

// The list form of this search takes the open cell of least cost, the earliest added on a tie, and never
// revisits or re-parents a cell. With unit steps and the Manhattan estimate a new cell costs either the
// same as the one being expanded or two more, so all open cells cost the current least or two more. Two
// first-in-first-out queues, one per cost, hand out cells in exactly the list's order, without its scans.

bool PathFind::AstarIsBlock(int x, int y) const {
    if (_map == nullptr || x < 0 || y < 0) return false;
    const Grid& map = *_map;
    if (static_cast<std::size_t>(x) >= map.size() || static_cast<std::size_t>(y) >= map[0].size())
        return false;
    return map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == 0;
}

bool PathFind::AStarSearch(const Grid& map, int startX, int startY, int endX, int endY) {
    astarPathCount = 0;
    astarPathList.clear();
    for (const int coordinate : {startX, startY, endX, endY}) {
        if (coordinate < -kMaxCoordinate || coordinate > kMaxCoordinate) {
            throw InvalidGridError("PathFind: coordinate " + std::to_string(coordinate) + " beyond ±" +
                                   std::to_string(kMaxCoordinate));
        }
    }
    _map = &map;
    _startX = startX;
    _startY = startY;
    _endX = endX;
    _endY = endY;

    if (AstarIsBlock(endX, endY)) return false;

    const int width = static_cast<int>(map.size());
    const int height = width > 0 ? static_cast<int>(map[0].size()) : 0;
    for (const auto& column : map) {
        if (column.size() < static_cast<std::size_t>(height)) {
            throw InvalidGridError("PathFind: a column is shorter than column 0");
        }
    }
    const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (_seenStamp.size() < cells + 1) {
        _seenStamp.assign(cells + 1, 0);
        _cost.resize(cells + 1);
        _father.resize(cells + 1);
        _stamp = 0;
    }
    if (++_stamp == 0) {  // the stamps wrapped around: start afresh
        std::fill(_seenStamp.begin(), _seenStamp.end(), 0);
        _stamp = 1;
    }

    // Cells are numbered x * height + y; the start, which may lie outside the grid, has its own number.
    const auto startInside = startX >= 0 && startY >= 0 && startX < width && startY < height;
    const auto startNode = startInside ? startX * height + startY : static_cast<int>(cells);
    auto cellX = [&](int node) { return node == static_cast<int>(cells) ? startX : node / height; };
    auto cellY = [&](int node) { return node == static_cast<int>(cells) ? startY : node % height; };
    auto estimate = [&](int x, int y) { return std::abs(endX - x) + std::abs(endY - y); };

    _seenStamp[static_cast<std::size_t>(startNode)] = _stamp;
    _cost[static_cast<std::size_t>(startNode)] = 0;
    _father[static_cast<std::size_t>(startNode)] = -1;
    _open.clear();
    _openNext.clear();
    _open.push_back(startNode);
    std::size_t head = 0;
    int leastTotal = estimate(startX, startY);
    int goalNode = -1;

    static constexpr int kSteps[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    while (true) {
        if (head == _open.size()) {
            if (_openNext.empty()) break;
            std::swap(_open, _openNext);
            _openNext.clear();
            head = 0;
            leastTotal += 2;
        }
        const int node = _open[head++];
        const int x = cellX(node);
        const int y = cellY(node);
        if (x == endX && y == endY) {
            goalNode = node;
            break;
        }
        const int cost = _cost[static_cast<std::size_t>(node)] + 1;
        for (const auto& step : kSteps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int next = nx * height + ny;
            if (_seenStamp[static_cast<std::size_t>(next)] == _stamp) continue;
            if (map[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)] == 0) continue;
            _seenStamp[static_cast<std::size_t>(next)] = _stamp;
            _cost[static_cast<std::size_t>(next)] = cost;
            _father[static_cast<std::size_t>(next)] = node;
            (cost + estimate(nx, ny) == leastTotal ? _open : _openNext).push_back(next);
        }
    }
    if (goalNode < 0) return false;

    for (int node = goalNode; node >= 0; node = _father[static_cast<std::size_t>(node)]) {
        astarPathList.push_back({cellX(node), cellY(node)});
    }
    std::reverse(astarPathList.begin(), astarPathList.end());
    astarPathCount = static_cast<int>(astarPathList.size());
    return true;
}
