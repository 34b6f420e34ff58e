#include "orbkit/utils/OrbJSONObject.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>

#include "orbkit/utils/OrbJSON.h"

namespace OrbKit::Utils {
namespace {

using Kind = OrbJSONObject::Kind;

OrbJSONObjectPtr Wrap(OrbJSONObject::Value value) {
    return OrbJSONObject::Make(std::move(value));
}

TEST(OrbJSONObjectGetters, DefaultsForNullAndMissingMembersAndRoundingOfDoubles) {
    const auto root = OrbJSON::Deserialize(R"({"null":null,"a":2.5,"b":3.5,"c":"12","d":-2.5})");
    EXPECT_EQ(root->GetInt("null", 7), 7);
    EXPECT_EQ(root->GetInt("missing", 7), 7);
    EXPECT_EQ(root->GetInt("a", 7), 2);
    EXPECT_EQ(root->GetInt("b", 7), 4);
    EXPECT_EQ(root->GetInt("c", 7), 12);
    EXPECT_EQ(root->GetInt("d", 7), -2);
    EXPECT_EQ(root->GetString("missing", "none"), "none");
    EXPECT_EQ(root->GetString("a", "none"), "2.5");
    EXPECT_EQ(root->GetBool("null", true), true);
    // A member that is a wrapper holding nothing (Set would wrap it once more, so it goes in directly).
    root->dict()->Set("nothing", OrbJSONObject::Make());
    EXPECT_EQ(root->GetDouble("nothing", 1.25), 1.25);
}

// One row of the conversion table: a stored value, the getter to apply to it, and either the
// number it must give or the fact that it must throw.
struct ConversionCase {
    const char* name;
    OrbJSONObject::Value value;
    // Results are widened to 64 bits so that getters of different types, bool included, fit one
    // table.
    std::function<std::int64_t(const OrbJSONObject&)> get;
    std::int64_t expected;  // ignored when throws
    bool throws;
};

class OrbJSONObjectConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(OrbJSONObjectConversions, ConvertLikeThePlatform) {
    const ConversionCase& c = GetParam();
    const OrbJSONObject object(c.value);
    if (c.throws) {
        EXPECT_THROW(c.get(object), OrbJSONConversionError) << c.name;
    } else {
        EXPECT_EQ(c.get(object), c.expected) << c.name;
    }
}

// The getter does its own range check before the result is widened, so an overflow still throws
// instead of showing up as a large number.
const auto I = [](const OrbJSONObject& o) -> std::int64_t { return o.i(); };
const auto L = [](const OrbJSONObject& o) -> std::int64_t { return o.l(); };
const auto SI = [](const OrbJSONObject& o) -> std::int64_t { return o.si(); };
const auto B = [](const OrbJSONObject& o) -> std::int64_t { return o.b() ? 1 : 0; };

INSTANTIATE_TEST_SUITE_P(
    Table, OrbJSONObjectConversions,
    ::testing::Values(ConversionCase{"half to even up", 0.5, I, 0, false},
                      ConversionCase{"half to even", 1.5, I, 2, false},
                      ConversionCase{"int max + half overflows", 2147483647.5, I, 0, true},
                      ConversionCase{"int min - half rounds in", -2147483648.5, I, -2147483648LL, false},
                      ConversionCase{"long beyond int", std::int64_t{3'000'000'000}, I, 0, true},
                      ConversionCase{"long keeps it", std::int64_t{3'000'000'000}, L, 3'000'000'000, false},
                      ConversionCase{"2^63 overflows long", 9223372036854775808.0, L, 0, true},
                      ConversionCase{"NaN overflows", std::nan(""), I, 0, true},
                      ConversionCase{"short range", std::int64_t{40000}, SI, 0, true},
                      ConversionCase{"short min", std::int64_t{-32768}, SI, -32768, false},
                      ConversionCase{"bool to int", true, I, 1, false},
                      ConversionCase{"text with spaces and sign", std::string(" +42 "), I, 42, false},
                      ConversionCase{"text with decimals", std::string("2.5"), I, 0, true},
                      ConversionCase{"text beyond int", std::string("2147483648"), I, 0, true},
                      ConversionCase{"text bool any case", std::string("TRUE"), B, 1, false},
                      ConversionCase{"text bool other word", std::string("yes"), B, 0, true},
                      ConversionCase{"number to bool", 0.25, B, 1, false},
                      ConversionCase{"zero to bool", std::int64_t{0}, B, 0, false},
                      ConversionCase{"nothing is zero", std::monostate{}, I, 0, false},
                      ConversionCase{"dictionary", OrbJSONObject::Dict::Make(), I, 0, true},
                      ConversionCase{"list to bool", OrbJSONObject::List::Make(), B, 0, true}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(OrbJSONObjectGetters, RealsAndTextForms) {
    EXPECT_EQ(OrbJSONObject(std::string("1,234.5")).d(), 1234.5);
    EXPECT_THROW(OrbJSONObject(std::string("abc")).d(), OrbJSONConversionError);
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38, and must throw instead
    // of turning into infinity.
    EXPECT_THROW(OrbJSONObject(std::string("1e39")).f(), OrbJSONConversionError);
    EXPECT_FLOAT_EQ(OrbJSONObject(std::int64_t{3}).f(), 3.0f);
    EXPECT_EQ(OrbJSONObject(true).s(), "True");
    EXPECT_EQ(OrbJSONObject(1.5).s(), "1.5");
    EXPECT_EQ(OrbJSONObject(std::int64_t{-7}).s(), "-7");
    // For a container s() gives a fixed type name, not its content; ToString is the call that
    // writes JSON.
    EXPECT_EQ(OrbJSONObject::CreateList()->s(),
              "System.Collections.Generic.List`1[OrbKit.Utils.OrbJSONObject]");
    EXPECT_EQ(OrbJSONObject::CreateList()->ToString(), "[]");
    // Asking for text is stricter than asking for a number: a holder with nothing converts to 0
    // but throws here.
    EXPECT_THROW(OrbJSONObject().s(), OrbJSONUsageError);
    EXPECT_THROW(OrbJSONObject().ToString(), OrbJSONUsageError);
    // A count of -1 marks a value that is no container, which keeps it distinct from an empty one.
    EXPECT_EQ(OrbJSONObject(std::int64_t{1}).count(), -1);
}

TEST(OrbJSONObjectEditing, SetAtIndexPadsWithNullsAndNegativeIndexDoesNothing) {
    auto list = OrbJSONObject::CreateList();
    // Storing at index 3 of an empty list fills 0, 1 and 2 with nulls, so the count becomes 4.
    list->Set(3, "x");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->Get(0), nullptr);
    EXPECT_EQ(list->Get(2), nullptr);
    EXPECT_EQ(list->Get(3)->s(), "x");
    list->Set(-1, "y");
    list->RemoveAt(9);
    list->RemoveAt(-1);
    EXPECT_EQ(list->count(), 4);
    // The 5 replaces the null at index 1, and removing index 0 then moves it down to the front.
    list->Set(1, 5);
    list->RemoveAt(0);
    EXPECT_EQ(list->Get(0)->i(), 5);
    EXPECT_EQ(list->Get(-1), nullptr);
    // Three elements remain, so index 3 is just past the end. Get returns null there as it does
    // for a stored null; a caller needing the difference has to compare with count().
    EXPECT_EQ(list->Get(3), nullptr);
}

TEST(OrbJSONObjectEditing, WrappingRuleOfStores) {
    auto dict = OrbJSONObject::CreateDict();
    const auto holder = Wrap(std::int64_t{1});
    dict->Set("shared", holder);
    EXPECT_EQ(dict->Get("shared"), holder);  // stored itself, not copied
    dict->Set("null", nullptr);
    EXPECT_EQ(dict->count(), 2);
    EXPECT_EQ(dict->Get("null"), nullptr);

    const auto nothing = OrbJSONObject::Make();
    auto list = OrbJSONObject::CreateList();
    list->Add(nothing);
    const auto stored = list->Get(0);
    ASSERT_NE(stored, nothing);
    ASSERT_EQ(stored->kind(), Kind::Wrapper);
    EXPECT_EQ(std::get<OrbJSONObjectPtr>(stored->o()), nothing);

    dict->Add("b", "text");
    dict->Set("shared", 2);  // replaces in place
    EXPECT_EQ(OrbJSON::Serialize(dict), R"({"shared":2,"null":null,"b":"text"})");
    dict->Remove("shared");
    dict->Remove("absent");
    EXPECT_EQ(OrbJSON::Serialize(dict), R"({"null":null,"b":"text"})");
}

TEST(OrbJSONObjectEditing, KeyAndIndexOperationsNeedTheRightContainer) {
    const auto list = OrbJSONObject::CreateList();
    const auto dict = OrbJSONObject::CreateDict();
    // A wrong container throws even where a default was passed, so GetInt's default covers missing
    // and null members but not misuse.
    EXPECT_THROW(list->Get("a"), OrbJSONUsageError);
    EXPECT_THROW(list->GetInt("a", 1), OrbJSONUsageError);
    EXPECT_THROW(list->Set("a", 1), OrbJSONUsageError);
    EXPECT_THROW(dict->Get(0), OrbJSONUsageError);
    EXPECT_THROW(dict->Add(1), OrbJSONUsageError);
    EXPECT_THROW(Wrap(std::string("s"))->RemoveAt(0), OrbJSONUsageError);
}

TEST(OrbJSONObjectEditing, ManyMembersKeepOrderThroughTheIndex) {
    auto dict = OrbJSONObject::CreateDict();
    for (int i = 0; i < 1000; ++i) dict->Set("k" + std::to_string(i), i);
    dict->Set("k10", -1);
    // Removing from the middle shifts the later members, so k999 must still be found by key
    // afterwards.
    dict->Remove("k500");
    EXPECT_EQ(dict->count(), 999);
    EXPECT_EQ(dict->GetInt("k10", 0), -1);
    EXPECT_EQ(dict->Get("k500"), nullptr);
    EXPECT_EQ(dict->GetInt("k999", 0), 999);
    int expected = 0;
    for (const auto& [key, value] : *dict->dict()) {
        // The removed k500 leaves a gap in the sequence; k10 must still stand at its first
        // position although its value was replaced.
        if (expected == 500) ++expected;
        EXPECT_EQ(key, "k" + std::to_string(expected));
        ++expected;
    }
}

TEST(OrbJSONObjectClone, ContainersCopyDeeplyAsWritingAndReadingBackWould) {
    auto root = OrbJSONObject::CreateDict();
    auto inner = OrbJSONObject::CreateList();
    inner->Add(2.0);
    inner->Add(0.1f);
    inner->Add(0.0000001);
    inner->Add("text");
    root->Set("list", inner);
    root->Set("u", std::uint64_t{5});
    const auto copy = root->Clone();
    EXPECT_EQ(OrbJSON::Serialize(copy), OrbJSON::Serialize(root));
    const auto copiedList = copy->Get("list");
    ASSERT_NE(copiedList, inner);
    EXPECT_EQ(copiedList->Get(0)->kind(), Kind::Int);     // "2" reads back as an integer
    EXPECT_EQ(copiedList->Get(1)->kind(), Kind::Double);  // floats come back as doubles
    EXPECT_EQ(copiedList->Get(1)->d(), 0.1);
    EXPECT_EQ(copiedList->Get(2)->kind(), Kind::Double);  // "1E-07" would not read back; kept a double
    EXPECT_EQ(copy->Get("u")->kind(), Kind::Int);
    inner->Add(1);
    EXPECT_EQ(copiedList->count(), 4);

    const auto scalar = Wrap(std::string("same"));
    const auto scalarCopy = scalar->Clone();
    EXPECT_NE(scalarCopy, scalar);
    EXPECT_TRUE(OrbJSONObject::IsSame(scalar, scalarCopy));

    auto withNothing = OrbJSONObject::CreateList();
    withNothing->list()->push_back(OrbJSONObject::Make());
    EXPECT_THROW(withNothing->Clone(), OrbJSONUsageError);
}

TEST(OrbJSONObjectEquality, EqualsAndIsSame) {
    const auto nothing = OrbJSONObject::Make();
    const auto list = OrbJSONObject::CreateList();
    const auto sameList = OrbJSONObject::Make(std::get<OrbJSONObject::ListPtr>(list->o()));
    EXPECT_TRUE(nothing->Equals(nullptr));
    EXPECT_TRUE(nothing->Equals(OrbJSONObject::Make()));
    EXPECT_FALSE(nothing->Equals(Wrap(std::int64_t{0})));
    EXPECT_TRUE(Wrap(std::int64_t{3})->Equals(Wrap(std::int64_t{3})));
    EXPECT_FALSE(Wrap(std::int64_t{3})->Equals(Wrap(3.0)));  // different kinds of number
    EXPECT_TRUE(Wrap(std::nan(""))->Equals(Wrap(std::nan(""))));
    EXPECT_TRUE(list->Equals(sameList));
    EXPECT_FALSE(list->Equals(OrbJSONObject::CreateList()));  // containers compare by identity
    EXPECT_EQ(list->GetHashCode(), sameList->GetHashCode());

    EXPECT_TRUE(OrbJSONObject::IsSame(nullptr, nothing));
    EXPECT_TRUE(OrbJSONObject::IsSame(nothing, nullptr));
    EXPECT_TRUE(OrbJSONObject::IsSame(list, sameList));
    EXPECT_FALSE(OrbJSONObject::IsSame(list, OrbJSONObject::CreateList()));
    EXPECT_FALSE(OrbJSONObject::IsSame(nullptr, list));
}

}  // namespace
}  // namespace OrbKit::Utils
