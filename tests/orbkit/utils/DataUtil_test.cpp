/*
 * Checks enum lookup by name, array shuffling and conversion between enums and integers. The
 * lookups work on a small enum whose names are supplied by a specialisation of EnumMembers. The
 * shuffle tests replace the process-wide random source with one that records each requested range
 * and returns its lower bound, so both the draws and the resulting order can be compared exactly.
 */
#include "orbkit/utils/DataUtil.h"

#include <gtest/gtest.h>

#include <numeric>

#include "orbkit/utils/EnumCast.h"

// The values have a gap, so a lookup that confused a member's value with its position would be
// noticed.
enum class Fruit { Apple = 1, Pear = 5 };

template <>
struct OrbKit::Utils::EnumMembers<Fruit> {
    static constexpr std::pair<std::string_view, Fruit> members[] = {{"Apple", Fruit::Apple},
                                                                     {"Pear", Fruit::Pear}};
};

namespace OrbKit::Utils {
namespace {

TEST(DataUtil, EnumLookups) {
    EXPECT_EQ(DataUtil::GetEnum<Fruit>("Pear", false), Fruit::Pear);
    EXPECT_EQ(DataUtil::GetEnum<Fruit>("pear", false), std::nullopt);
    EXPECT_EQ(DataUtil::GetEnum<Fruit>("pEAR", true), Fruit::Pear);
    EXPECT_EQ(DataUtil::ParseEnum<Fruit>("APPLE"), Fruit::Apple);
    EXPECT_THROW(DataUtil::ParseEnum<Fruit>("Plum"), EnumParseError);
}

class DataUtilShuffle : public ::testing::Test {
protected:
    void SetUp() override {
        // Record every draw; always pick the lowest index so the outcome is known.
        DataUtil::SetRandomRange([this](int minInclusive, int maxExclusive) {
            draws.emplace_back(minInclusive, maxExclusive);
            return minInclusive;
        });
    }
    void TearDown() override {
        // The recording function captures this fixture, which is destroyed after the test, so it
        // is replaced by one that captures nothing.
        DataUtil::SetRandomRange([](int minInclusive, int) { return minInclusive; });
    }
    std::vector<std::pair<int, int>> draws;
};

TEST_F(DataUtilShuffle, EndBeyondTheArrayIsLoweredAndTheHeadStays) {
    std::vector<int> values(10);
    std::iota(values.begin(), values.end(), 0);
    DataUtil::ShuffleArray(std::span<int>(values), 2, 100);
    ASSERT_EQ(draws.size(), 8u);  // i = 2 .. 9
    // The end of 100 is lowered to the last index, 9, and the same 9 is passed as the upper bound
    // of each of the eight draws.
    for (const auto& draw : draws) EXPECT_EQ(draw, std::make_pair(2, 9));
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 1);
    // swapping each of 2..9 with index 2 rotates them: 9, 2, 3, ..., 8
    EXPECT_EQ(values, (std::vector<int>{0, 1, 9, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DataUtilShuffle, NothingHappensForShortOrOutOfRangeInput) {
    std::vector<int> one = {1};
    DataUtil::ShuffleList(one, 0, 5);
    std::vector<int> values = {1, 2, 3};
    DataUtil::ShuffleList(values, 3, 5);
    EXPECT_TRUE(draws.empty());
    DataUtil::ShuffleList(values, 1, 1);  // begin = end: the element trades places with itself
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
}

TEST(EnumCast, ToIntAndBack) {
    EXPECT_EQ(EnumCast::ToInt(Fruit::Pear), 5);
    EXPECT_EQ(EnumCast::ToEnum(1, Fruit::Pear), Fruit::Apple);
    // With int in place of an enum, the second argument comes back and the 3 is ignored.
    EXPECT_EQ(EnumCast::ToEnum(3, 9), 9);
    try {
        EnumCast::ToInt(3);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "T must be an enumerated type");
    }
}

}  // namespace
}  // namespace OrbKit::Utils
