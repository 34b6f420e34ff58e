/*
 * Maps directions to unit steps, codes and opposites. dirToV2 holds the table of steps, and
 * v2ToDir inverts it by trying codes 1 to 8, so a new direction needs a switch case as well as a
 * wider range there and in intToDir. Input that matches nothing ends as None or the zero vector.
 */
#include "orbkit/utils/DirectionUtil.h"

namespace OrbKit::Utils {

engine::Vector2 DirectionUtil::dirToV2(Direction d) {
    switch (d) {
        case Direction::Up:
            return {0, 1};
        case Direction::Down:
            return {0, -1};
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
        case Direction::LeftUp:
            return v2LeftUp();
        case Direction::RightUp:
            return v2RightUp();
        case Direction::LeftDown:
            return v2LeftDown();
        case Direction::RightDown:
            return v2RightDown();
        case Direction::None:
            break;
    }
    return v2None();
}

Direction DirectionUtil::v2ToDir(engine::Vector2 v) {
    for (int n = 1; n <= 8; ++n) {
        const Direction d = static_cast<Direction>(n);
        // The limit on the squared distance is about 0.00001 in length: (0, 1) gives Up, while (0,
        // 2) is a full unit away from Up and gives None.
        if ((v - dirToV2(d)).sqrMagnitude() < 9.9999994e-11f) return d;
    }
    return Direction::None;
}

Direction DirectionUtil::intToDir(int n) {
    // The range is tested before the cast, so 0, 9 and -1 give None.
    return n >= 1 && n <= 8 ? static_cast<Direction>(n) : Direction::None;
}

Direction DirectionUtil::GetOppositeDiretion(Direction d) {
    switch (d) {
        case Direction::Up:
            return Direction::Down;
        case Direction::Down:
            return Direction::Up;
        case Direction::Left:
            return Direction::Right;
        case Direction::Right:
            return Direction::Left;
        case Direction::LeftUp:
            return Direction::RightDown;
        case Direction::RightDown:
            return Direction::LeftUp;
        case Direction::RightUp:
            return Direction::LeftDown;
        case Direction::LeftDown:
            return Direction::RightUp;
        case Direction::None:
            break;
    }
    return Direction::None;
}

}  // namespace OrbKit::Utils
