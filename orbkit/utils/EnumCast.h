#pragma once
// EnumCast: enumeration members to and from their integer values, for code that stores them as numbers.
//
//   int stored = EnumCast::ToInt(AdsFrom::Gift);            // 1
//   AdsFrom from = EnumCast::ToEnum(stored, AdsFrom::Shop);  // AdsFrom::Gift
//
// Errors: ToInt of a type that is not an enumeration throws std::invalid_argument with the message
// "T must be an enumerated type".
#include <stdexcept>
#include <type_traits>

namespace OrbKit::Utils {

class EnumCast {
public:
    template <typename T>
    static int ToInt(T value) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<int>(value);
        } else {
            (void)value;
            throw std::invalid_argument("T must be an enumerated type");
        }
    }

    // The member with that integer value when T is an enumeration, else backup.
    template <typename T>
    static T ToEnum(int value, T backup) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(value);
        } else {
            (void)value;
            return backup;
        }
    }
};

}  // namespace OrbKit::Utils
