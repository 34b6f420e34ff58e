#pragma once
// The eight grid directions and their unit steps (diagonals are (+-1, +-1), not normalized).
//
//   Direction d = DirectionUtil::v2ToDir({0, 1});               // Up
//   Vector2 step = DirectionUtil::dirToV2(Direction::LeftDown);  // (-1, -1)
//   bool straight = DirectionUtil::isSameLine(Direction::Up, Direction::Down);
#include "engine/math/Vector2.h"

namespace OrbKit::Utils {

enum class Direction {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    LeftUp = 5,
    RightUp = 6,
    LeftDown = 7,
    RightDown = 8
};

class DirectionUtil {
public:
    static engine::Vector2 v2None() { return {0, 0}; }
    static engine::Vector2 v2LeftUp() { return {-1, 1}; }
    static engine::Vector2 v2RightUp() { return {1, 1}; }
    static engine::Vector2 v2LeftDown() { return {-1, -1}; }
    static engine::Vector2 v2RightDown() { return {1, -1}; }

    static engine::Vector2 dirToV2(Direction d);
    // The direction whose step is within a squared distance below 9.9999994e-11; None otherwise.
    static Direction v2ToDir(engine::Vector2 v);
    static Direction intToDir(int n);
    static engine::Vector2 intToV2(int n) { return dirToV2(intToDir(n)); }
    static int dirToInt(Direction d) { return static_cast<int>(d); }
    static int v2ToInt(engine::Vector2 v) { return dirToInt(v2ToDir(v)); }
    static Direction GetOppositeDiretion(Direction d);
    static bool isSameLine(Direction d1, Direction d2) { return d1 == d2 || d1 == GetOppositeDiretion(d2); }
};

}  // namespace OrbKit::Utils
