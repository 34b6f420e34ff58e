#pragma once
// DataUtil: enumeration lookups by name and in-place shuffles of part of a sequence.
//
// C++ has no names of enumeration members at run time, so an enumeration that is looked up by name lists
// them once in an EnumMembers specialisation:
//
//   enum class AdsFrom { Shop, Gift };
//   template <> struct OrbKit::Utils::EnumMembers<AdsFrom> {
//       static constexpr std::pair<std::string_view, AdsFrom> members[] = {{"Shop", AdsFrom::Shop},
//                                                                          {"Gift", AdsFrom::Gift}};
//   };
//   std::optional<AdsFrom> from = DataUtil::GetEnum<AdsFrom>("shop", true);   // AdsFrom::Shop
//   DataUtil::ShuffleArray(std::span(cards), 2, 100);                          // shuffles cards[2..]
//
// The shuffles draw from DataUtil's random range, which the application points at the engine's
// generator (SetRandomRange); until then a fixed-seed generator serves, so results are reproducible.
//
// Errors: ParseEnum throws EnumParseError for a name that matches no member; a negative begin is a caller
// error (std::out_of_range).
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace OrbKit::Utils {

template <typename E>
struct EnumMembers;  // specialise with `static constexpr std::pair<std::string_view, E> members[]`

class EnumParseError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class DataUtil {
public:
    // An integer from [minInclusive, maxExclusive); minInclusive itself when the range is empty.
    using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;
    static void SetRandomRange(RandomRange range);
    static int RandomRangeValue(int minInclusive, int maxExclusive);

    // The member whose name equals value (both lower-cased first when ignoreCase is set), else none.
    template <typename E>
    static std::optional<E> GetEnum(std::string_view value, bool ignoreCase) {
        for (const auto& [name, member] : EnumMembers<E>::members) {
            if (ignoreCase ? EqualsLowerCased(name, value) : name == value) return member;
        }
        return std::nullopt;
    }

    // The member named by value, letter case ignored.
    template <typename E>
    static E ParseEnum(std::string_view value) {
        if (std::optional<E> member = GetEnum<E>(value, true)) return *member;
        throw EnumParseError("DataUtil.ParseEnum: no member named \"" + std::string(value) + "\"");
    }

    // Shuffles the elements begin..end (end lowered to the last index) in place: element i, for i from
    // begin to end, trades places with one drawn from [begin, end), so the element at end only moves on the
    // last step. Nothing happens for fewer than 2 elements or a begin at or past the end.
    template <typename T>
    static void ShuffleArray(std::span<T> array, int begin, int end) {
        if (array.size() < 2 || begin >= static_cast<int>(array.size())) return;
        if (begin < 0) throw std::out_of_range("DataUtil.ShuffleArray: negative begin");
        if (end > static_cast<int>(array.size()) - 1) end = static_cast<int>(array.size()) - 1;
        for (int i = begin; i <= end; ++i) {
            const int other = RandomRangeValue(begin, end);
            std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(other)]);
        }
    }
    template <typename T>
    static void ShuffleList(std::vector<T>& list, int begin, int end) {
        ShuffleArray(std::span<T>(list), begin, end);
    }

private:
    static bool EqualsLowerCased(std::string_view a, std::string_view b);
};

}  // namespace OrbKit::Utils
