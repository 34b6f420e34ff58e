#include "orbkit/utils/OrbJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace OrbKit::Utils {
namespace {

using Kind = OrbJSONObject::Kind;

TEST(OrbJSONReader, ObjectWithArrayReadsToTypedTreeAndWritesBackCompact) {
    const auto root = OrbJSON::Deserialize(R"( { "a" : 1, "b" : [ true, null, "x" ] } )");
    ASSERT_TRUE(root && root->isDict());
    ASSERT_EQ(root->count(), 2);
    EXPECT_EQ(root->Get("a")->kind(), Kind::Int);
    EXPECT_EQ(std::get<std::int64_t>(root->Get("a")->o()), 1);
    const auto b = root->Get("b");
    ASSERT_TRUE(b->isList());
    ASSERT_EQ(b->count(), 3);
    EXPECT_EQ(b->Get(0)->kind(), Kind::Bool);
    EXPECT_EQ(b->Get(1), nullptr);
    EXPECT_EQ(b->Get(2)->s(), "x");
    EXPECT_EQ(OrbJSON::Serialize(root), R"({"a":1,"b":[true,null,"x"]})");
}

TEST(OrbJSONReader, EmptyAndBlankTextAndTrailingWords) {
    EXPECT_EQ(OrbJSON::Deserialize("   \n\t"), nullptr);
    EXPECT_EQ(OrbJSON::Deserialize(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_THROW(OrbJSON::Deserialize(""), OrbJSONParseError);
    const auto empty = OrbJSON::Deserialize("{} and more words [");
    ASSERT_TRUE(empty && empty->isDict());
    EXPECT_EQ(empty->count(), 0);
}

// Texts that read to a value; the expectation is the value written back by the writer ("null" for a null
// result), which pins the forgiving grammar down member by member.
struct ReadCase {
    const char* json;
    const char* written;
};

class OrbJSONReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(OrbJSONReadTable, ReadsAsTheFrameworkAlwaysHas) {
    EXPECT_EQ(OrbJSON::Serialize(OrbJSON::Deserialize(GetParam().json)), GetParam().written)
        << GetParam().json;
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, OrbJSONReadTable,
    ::testing::Values(
        // escapes: \u, unknown ones vanish, \/ is a slash
        ReadCase{R"("\u0041\q\/")", R"("A/")"}, ReadCase{R"("\"\\\b\f\n\r\t")", R"("\"\\\b\f\n\r\t")"},
        ReadCase{"\"tab\there\x01\"", R"("tab\there\u0001")"},  // raw control characters are kept
        ReadCase{R"("unterminated)", R"("unterminated")"},
        ReadCase{"\"ends in backslash\\", R"("ends in backslash")"},
        // commas optional, repeated, trailing
        ReadCase{"[1,2,]", "[1,2]"}, ReadCase{"[1 2]", "[1,2]"}, ReadCase{"[,,,]", "[]"},
        ReadCase{"[1 2,,3,]", "[1,2,3]"}, ReadCase{R"({"a":1 "b":2,})", R"({"a":1,"b":2})"},
        // a missing value is null; a closing brace there is the missing value, not the end of the object
        ReadCase{R"({"a":,"b":1})", R"({"a":null,"b":1})"},
        ReadCase{R"({"a":}, "b":1})", R"({"a":null,"b":1})"},
        // a key's first character is skipped whatever it is
        ReadCase{R"({1a":2})", R"({"a":2})"},
        // a repeated key replaces the value where it first stood
        ReadCase{R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        // comments run to the end of the line, before members and elements
        ReadCase{"{# note\n\"a\":1, // other\n\"b\":2}", R"({"a":1,"b":2})"},
        ReadCase{"[1,\n/* x */\n2]", "[1,2]"},
        // numbers
        ReadCase{"[1.5, 15, .5, -0.25, 007, 1.5e3, 2.]", "[1.5,15,0.5,-0.25,7,1500,2]"},
        ReadCase{"[-9223372036854775808, 9223372036854775807]", "[-9223372036854775808,9223372036854775807]"},
        ReadCase{"[1.0e-999]", "[0]"},
        ReadCase{"[999999999999999999, -999999999999999999, 1000000000000000000, -0, -007]",
                 "[999999999999999999,-999999999999999999,1000000000000000000,0,-7]"},
        // quotes and backslashes on either side of an eight-character boundary
        ReadCase{R"("0123456\"89abcdefg\\h01234567\\")", R"("0123456\"89abcdefg\\h01234567\\")"},
        // literals are case-sensitive words; unknown words fail their container
        ReadCase{"[true,false,null]", "[true,false,null]"}, ReadCase{"[True]", "null"},
        ReadCase{"[tru]", "null"}, ReadCase{"nul", "null"}, ReadCase{"true", "true"},
        // a failed inner container is null, and reading resumes where it stopped
        ReadCase{R"([{"a" 1}, 2])", "[null,1,null,2]"},
        // a colon where an element belongs fails the array
        ReadCase{"[1:2]", "null"},
        // unclosed containers followed by white space fail softly
        ReadCase{R"({"a":1 )", "null"}, ReadCase{"[1, ", "null"},
        // \u escapes are UTF-16 code units: pairs join, lone halves survive
        ReadCase{R"("\ud83d\ude00")", R"("\ud83d\ude00")"}, ReadCase{R"("\ud800x")", R"("\ud800x")"},
        ReadCase{"\"\xC3\xA9\"", R"("\u00e9")"},
        // an unknown escape of a character of two, three or four bytes drops the whole character
        ReadCase{"\"a\\\xC3\xA9"
                 "b\"",
                 R"("ab")"},
        ReadCase{"\"a\\\xE2\x82\xAC"
                 "b\"",
                 R"("ab")"},
        ReadCase{"\"a\\\xF0\x9F\x98\x80"
                 "b\"",
                 R"("ab")"},
        ReadCase{"\"\\\xC3\xA9\xC3\xA9\"", R"("\u00e9")"}));  // and only that one

TEST(OrbJSONReader, SurrogatePairBecomesOneUtf8Character) {
    EXPECT_EQ(OrbJSON::Deserialize(R"("\ud83d\ude00")")->s(), "\xF0\x9F\x98\x80");
}

TEST(OrbJSONReader, NumberKinds) {
    const auto root = OrbJSON::Deserialize(R"({"a":1.5,"b":15,"c":.5})");
    EXPECT_EQ(root->Get("a")->kind(), Kind::Double);
    EXPECT_EQ(root->Get("b")->kind(), Kind::Int);
    EXPECT_EQ(root->Get("c")->kind(), Kind::Double);
    EXPECT_EQ(root->Get("c")->d(), 0.5);
}

TEST(OrbJSONReader, ErrorsAreThrownNotReturnedAsNull) {
    for (const char* json :
         {"", R"({"a":1)", "[1,", R"({"a":})", "[1 #c", R"("\u12)", R"("\u00zz")", "1e5", "12ab", "-",
          "1.2.3", "[9223372036854775808]", "[-9223372036854775809]", "[1.5e999]", "{true"}) {
        EXPECT_THROW(OrbJSON::Deserialize(json), OrbJSONParseError) << json;
        std::string error;
        EXPECT_FALSE(OrbJSON::TryDeserialize(json, &error).has_value()) << json;
        EXPECT_FALSE(error.empty());
    }
    const auto nullResult = OrbJSON::TryDeserialize("null");
    ASSERT_TRUE(nullResult.has_value());
    EXPECT_EQ(*nullResult, nullptr);
}

TEST(OrbJSONReader, DeepNestingIsRefusedInsteadOfOverflowingTheStack) {
    const int limit = OrbJSON::kMaxDepth;
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(OrbJSON::Deserialize(deepest)->isList());
    EXPECT_THROW(OrbJSON::Deserialize(std::string(limit + 1, '[') + std::string(limit + 1, ']')),
                 OrbJSONParseError);
    EXPECT_THROW(OrbJSON::Deserialize(std::string(1'000'000, '[')), OrbJSONParseError);
    std::string objects;
    for (int i = 0; i < 100'000; ++i) objects += R"({"a":)";
    EXPECT_THROW(OrbJSON::Deserialize(objects), OrbJSONParseError);
}

TEST(OrbJSONWriter, StringsEscapeEveryNonAsciiUnitInLowerCaseHex) {
    EXPECT_EQ(OrbJSON::Serialize(OrbJSONObject::Make("\xC3\xA9\x01/")), R"("\u00e9\u0001/")");
    EXPECT_EQ(OrbJSON::Serialize(OrbJSONObject::Make("\x7F\"\\")), R"("\u007f\"\\")");
    EXPECT_EQ(OrbJSON::Serialize(OrbJSONObject::Make("\xE4\xB8\xAD")), R"("\u4e2d")");
    // bytes that are not UTF-8 are written as the replacement character
    EXPECT_EQ(OrbJSON::Serialize(OrbJSONObject::Make("a\xFF")), R"("a\ufffd")");
}

struct NumberCase {
    OrbJSONObject::Value value;
    const char* written;
};

class OrbJSONNumberTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(OrbJSONNumberTable, WritesTheFrameworkNumberFormat) {
    EXPECT_EQ(OrbJSON::Serialize(GetParam().value), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, OrbJSONNumberTable,
    ::testing::Values(NumberCase{0.1, "0.1"}, NumberCase{0.0000001, "1E-07"}, NumberCase{0.0001, "0.0001"},
                      NumberCase{0.00001, "1E-05"}, NumberCase{1e20, "1E+20"}, NumberCase{1e15, "1E+15"},
                      NumberCase{123456789012345.0, "123456789012345"},
                      NumberCase{1.0 / 3, "0.333333333333333"}, NumberCase{2.0 / 3, "0.666666666666667"},
                      NumberCase{-2.5, "-2.5"}, NumberCase{100.0, "100"}, NumberCase{1.5e300, "1.5E+300"},
                      NumberCase{5e-324, "4.94065645841247E-324"}, NumberCase{0.0, "0"},
                      NumberCase{0.1f, "0.1"}, NumberCase{1.0f / 3, "0.3333333"}, NumberCase{1e7f, "1E+07"},
                      NumberCase{1234567.0f, "1234567"}, NumberCase{16777216.0f, "1.677722E+07"},
                      NumberCase{true, "true"},
                      NumberCase{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
                      NumberCase{std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
                      // JSON has no NaN or infinity: they are written as null
                      NumberCase{std::nan(""), "null"}, NumberCase{-HUGE_VAL, "null"}));

TEST(OrbJSONWriter, WrappersUnwrapOneLevelOnly) {
    const auto inner = OrbJSONObject::Make(std::int64_t{5});
    const auto outer = OrbJSONObject::Make(inner);
    auto list = OrbJSONObject::CreateList();
    list->Add(outer);
    // the outer wrapper stands for the inner one, which is then written as its text form
    EXPECT_EQ(OrbJSON::Serialize(list), R"(["5"])");
    EXPECT_THROW(OrbJSON::Serialize(OrbJSONObject::Make()), OrbJSONUsageError);
    EXPECT_EQ(OrbJSON::Serialize(OrbJSONObjectPtr{}), "null");
}

TEST(OrbJSONWriter, ContainerThatHoldsItselfFailsInsteadOfRecursingForever) {
    auto list = OrbJSONObject::CreateList();
    list->Add(list);
    EXPECT_THROW(OrbJSON::Serialize(list), OrbJSONUsageError);
    list->RemoveAt(0);  // break the cycle so the test does not leak
}

}  // namespace
}  // namespace OrbKit::Utils
