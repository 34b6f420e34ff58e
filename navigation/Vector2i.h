#pragma once
// Vector2i: a grid cell coordinate (column x, row y).
//
//   Vector2i cell{3, 4};
//   if (cell == Vector2i{3, 4}) { ... }
#include <cstdint>

struct Vector2i {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Vector2i&, const Vector2i&) = default;
};
