// Grid A*: PathFind against the list algorithm it replaces (ReferencePathFind), corner to corner on open
// grids (the worst case: every cell has the same estimated total) and on mazes, 50 x 50 to 400 x 400.
// The list algorithm costs the square of the visited cells, so its large runs take one iteration.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/utils/ReferencePathFind.h"
#include "navigation/PathFind.h"

namespace {

using Grid = PathFind::Grid;

Grid OpenGrid(int size) {
    return Grid(static_cast<std::size_t>(size), std::vector<int>(static_cast<std::size_t>(size), 1));
}

// A perfect maze carved by a depth-first walk over the even cells; corridors one cell wide.
Grid Maze(int size) {
    Grid map(static_cast<std::size_t>(size), std::vector<int>(static_cast<std::size_t>(size), 0));
    std::mt19937 random(static_cast<unsigned>(size));
    std::vector<std::pair<int, int>> stack = {{0, 0}};
    map[0][0] = 1;
    const int steps[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        int options[4], count = 0;
        for (int i = 0; i < 4; ++i) {
            const int nx = x + steps[i][0], ny = y + steps[i][1];
            if (nx >= 0 && ny >= 0 && nx < size - 1 && ny < size - 1 && map[nx][ny] == 0)
                options[count++] = i;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int i = options[random() % static_cast<unsigned>(count)];
        map[x + steps[i][0] / 2][y + steps[i][1] / 2] = 1;
        map[x + steps[i][0]][y + steps[i][1]] = 1;
        stack.emplace_back(x + steps[i][0], y + steps[i][1]);
    }
    return map;
}

template <typename Finder>
void Search(benchmark::State& state, bool maze) {
    const int size = static_cast<int>(state.range(0));
    const Grid map = maze ? Maze(size) : OpenGrid(size);
    const int goal = maze ? (size - 2) / 2 * 2 : size - 1;
    Finder finder;
    for (auto _ : state) benchmark::DoNotOptimize(finder.AStarSearch(map, 0, 0, goal, goal));
    if (finder.astarPathCount == 0) state.SkipWithError("no path");
    state.counters["path"] = finder.astarPathCount;
}

void BM_AStarOpen_PathFind(benchmark::State& state) {
    Search<PathFind>(state, false);
}
void BM_AStarOpen_ListReference(benchmark::State& state) {
    Search<ReferencePathFind>(state, false);
}
void BM_AStarMaze_PathFind(benchmark::State& state) {
    Search<PathFind>(state, true);
}
void BM_AStarMaze_ListReference(benchmark::State& state) {
    Search<ReferencePathFind>(state, true);
}

BENCHMARK(BM_AStarOpen_PathFind)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarOpen_ListReference)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarOpen_ListReference)->Arg(200)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AStarMaze_PathFind)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarMaze_ListReference)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarMaze_ListReference)->Arg(200)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
