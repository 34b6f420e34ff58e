#include "navigation/PathFind.h"

#include <gtest/gtest.h>

#include <random>

#include "bench/utils/ReferencePathFind.h"

namespace {

using Grid = PathFind::Grid;

Grid Open(int width, int height) {
    return Grid(static_cast<std::size_t>(width), std::vector<int>(static_cast<std::size_t>(height), 1));
}

std::vector<Vector2i> Cells(std::initializer_list<std::pair<int, int>> cells) {
    std::vector<Vector2i> list;
    for (const auto& [x, y] : cells) list.push_back({x, y});
    return list;
}

TEST(PathFind, OpenThreeByThreeTakesTheFixedShortestPath) {
    PathFind finder;
    const Grid map = Open(3, 3);
    ASSERT_TRUE(finder.AStarSearch(map, 0, 0, 2, 2));
    EXPECT_EQ(finder.astarPathCount, 5);
    EXPECT_EQ(finder.astarPathList, Cells({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST(PathFind, WallWithOneGapIsPassedThroughTheGap) {
    Grid map = Open(7, 5);
    for (int y = 0; y < 5; ++y) map[3][static_cast<std::size_t>(y)] = y == 1 ? 1 : 0;
    PathFind finder;
    ASSERT_TRUE(finder.AStarSearch(map, 0, 4, 6, 4));
    EXPECT_NE(std::find(finder.astarPathList.begin(), finder.astarPathList.end(), Vector2i{3, 1}),
              finder.astarPathList.end());
    EXPECT_EQ(finder.astarPathCount, 13);  // 6 across plus 3 up and 3 down to the gap
    for (const Vector2i& cell : finder.astarPathList) EXPECT_FALSE(finder.AstarIsBlock(cell.x, cell.y));
}

TEST(PathFind, StartAndGoalEdgeCases) {
    Grid map = Open(4, 4);
    map[1][1] = 0;
    PathFind finder;
    EXPECT_TRUE(finder.AStarSearch(map, 2, 2, 2, 2));
    EXPECT_EQ(finder.astarPathList, Cells({{2, 2}}));
    EXPECT_EQ(finder.astarPathCount, 1);
    EXPECT_TRUE(finder.AStarSearch(map, -3, 9, -3, 9));  // outside the grid counts as not blocked
    EXPECT_EQ(finder.astarPathCount, 1);
    EXPECT_FALSE(finder.AStarSearch(map, 1, 1, 1, 1));  // a blocked goal fails first, even as the start
    EXPECT_FALSE(finder.AStarSearch(map, 0, 0, 1, 1));
    EXPECT_FALSE(finder.AStarSearch(map, 0, 0, 4, 0));  // outside: fails once the grid is used up
    EXPECT_EQ(finder.astarPathCount, 0);
    EXPECT_TRUE(finder.astarPathList.empty());
    // The start is not tested: a blocked start or one just outside the grid still leads out.
    ASSERT_TRUE(finder.AStarSearch(map, 1, 1, 1, 3));
    EXPECT_EQ(finder.astarPathList.front(), (Vector2i{1, 1}));
    ASSERT_TRUE(finder.AStarSearch(map, -1, 0, 0, 2));
    EXPECT_EQ(finder.astarPathList, Cells({{-1, 0}, {0, 0}, {0, 1}, {0, 2}}));
    EXPECT_FALSE(finder.AStarSearch(map, -2, 0, 0, 2));  // two cells out: no neighbour inside
}

TEST(PathFind, EachSearchReplacesTheLastResult) {
    Grid map = Open(5, 5);
    PathFind finder;
    ASSERT_TRUE(finder.AStarSearch(map, 0, 0, 4, 4));
    ASSERT_EQ(finder.astarPathCount, 9);
    ASSERT_TRUE(finder.AStarSearch(map, 1, 0, 2, 0));
    EXPECT_EQ(finder.astarPathList, Cells({{1, 0}, {2, 0}}));
    map[2][0] = 0;
    EXPECT_FALSE(finder.AStarSearch(map, 1, 0, 2, 0));
    EXPECT_EQ(finder.astarPathCount, 0);
    EXPECT_TRUE(finder.astarPathList.empty());
}

TEST(PathFind, GridShapes) {
    PathFind finder;
    EXPECT_FALSE(finder.AStarSearch(Grid{}, 0, 0, 1, 1));
    EXPECT_TRUE(finder.AStarSearch(Grid{}, 0, 0, 0, 0));
    Grid ragged = Open(3, 3);
    ragged[2].pop_back();
    EXPECT_THROW(finder.AStarSearch(ragged, 0, 0, 1, 1), InvalidGridError);
    EXPECT_FALSE(finder.AstarIsBlock(-1, 0));
    EXPECT_FALSE(finder.AstarIsBlock(3, 0));
}

// The queue-based search must return exactly the path of the list algorithm it replaces: same neighbour
// order, same earliest-first choice among equal costs, over many grids of every density.
TEST(PathFind, SamePathsAsTheListAlgorithmOnRandomGrids) {
    std::mt19937 random(2024);
    PathFind fast;
    ReferencePathFind reference;
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        const int width = 1 + static_cast<int>(random() % (round < 2800 ? 24 : 60));
        const int height = 1 + static_cast<int>(random() % (round < 2800 ? 24 : 60));
        const double blocked = (random() % 60) / 100.0;
        Grid map(static_cast<std::size_t>(width), std::vector<int>(static_cast<std::size_t>(height)));
        for (auto& column : map) {
            for (int& cell : column)
                cell = std::uniform_real_distribution<double>(0, 1)(random) < blocked ? 0 : 1 + random() % 3;
        }
        // Mostly cells inside the grid; now and then one just outside it.
        auto coordinate = [&](int size) {
            return static_cast<int>(random() % static_cast<unsigned>(size + 2)) - 1;
        };
        const int sx = coordinate(width), sy = coordinate(height), ex = coordinate(width),
                  ey = coordinate(height);
        const bool fastFound = fast.AStarSearch(map, sx, sy, ex, ey);
        const bool referenceFound = reference.AStarSearch(map, sx, sy, ex, ey);
        ASSERT_EQ(fastFound, referenceFound) << "round " << round;
        ASSERT_EQ(fast.astarPathCount, reference.astarPathCount) << "round " << round;
        ASSERT_EQ(fast.astarPathList, reference.astarPathList) << "round " << round;
        found += fastFound ? 1 : 0;
    }
    EXPECT_GT(found, 750);  // the comparison covered plenty of real paths, not just failures
}

}  // namespace
