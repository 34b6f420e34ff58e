// The compact tree: handles share values through the values' own counts, keys and text change form at
// their inline limits, and tables and lists made by the reader in one block keep working when they grow
// past it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "orbkit/utils/OrbJSON.h"

namespace OrbKit::Utils {
namespace {

TEST(OrbJSONStorage, HandlesShareValuesAndContainersOutliveTheirFirstWrapper) {
    OrbJSONObjectPtr a = OrbJSONObject::Make(std::int64_t{7});
    EXPECT_EQ(a.use_count(), 1);
    OrbJSONObjectPtr b = a;
    EXPECT_EQ(a.use_count(), 2);
    EXPECT_EQ(b.get(), a.get());
    b.reset();
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(a.use_count(), 1);

    OrbJSONObject::ListPtr list;
    {
        const OrbJSONObjectPtr tree = OrbJSON::Deserialize(R"({"items":[1,"two",{"k":3}]})");
        list = std::get<OrbJSONObject::ListPtr>(tree->Get("items")->o());
    }
    const OrbJSONObjectPtr again = OrbJSONObject::Make(list);  // a second wrapper around the same list
    again->Add(4);
    EXPECT_EQ(list->size(), 4u);
    EXPECT_EQ(OrbJSON::Serialize(again), R"([1,"two",{"k":3},4])");
}

TEST(OrbJSONStorage, KeysAndTextOnBothSidesOfTheirInlineLimits) {
    // Keys of 0 to 20 bytes (inline up to 7), text of 0 to 20 bytes (inline up to 10), a key repeated in
    // each form, and escaped text that goes through the reader's buffer.
    std::string json = "{";
    for (int n = 0; n <= 20; ++n) {
        const std::string key(static_cast<std::size_t>(n), static_cast<char>('a' + n));
        json += "\"" + key + "\":\"" + std::string(static_cast<std::size_t>(n), 'x') + "\",";
    }
    json += R"("gggggg":"again","iiiiiiii":"again too","esc":"12345678\n90\u00e9"})";
    const OrbJSONObjectPtr tree = OrbJSON::Deserialize(json);
    ASSERT_EQ(tree->count(), 22);
    for (int n = 0; n <= 20; ++n) {
        const std::string key(static_cast<std::size_t>(n), static_cast<char>('a' + n));
        const std::string expected = n == 6 ? "again" : n == 8 ? "again too" : std::string(n, 'x');
        EXPECT_EQ(tree->GetString(key), expected) << n;
    }
    EXPECT_EQ(tree->GetString("esc"), "12345678\n90\xC3\xA9");
    int position = 0;
    for (const auto& [key, value] : *tree->dict()) {
        if (position <= 20) {
            EXPECT_EQ(key.size(), static_cast<std::size_t>(position));
        }
        ++position;
    }
    const std::string written = OrbJSON::Serialize(tree);
    EXPECT_EQ(OrbJSON::Serialize(tree->Clone()), written);
    EXPECT_EQ(OrbJSON::Serialize(OrbJSON::Deserialize(written)), written);
    EXPECT_EQ(OrbJSONObject(*tree->Get("esc")).text(), "12345678\n90\xC3\xA9");  // a copy owns its text
}

TEST(OrbJSONStorage, ReadContainersGrowPastTheirBlock) {
    const OrbJSONObjectPtr tree = OrbJSON::Deserialize(R"({"list":[1,2],"dict":{"a":1,"long key":2}})");
    const OrbJSONObjectPtr list = tree->Get("list");
    for (int i = 3; i <= 40; ++i) list->Add(i);
    list->RemoveAt(0);
    ASSERT_EQ(list->count(), 39);
    EXPECT_EQ(list->Get(0)->i(), 2);
    EXPECT_EQ(list->Get(38)->i(), 40);
    list->Set(44, "end");
    EXPECT_EQ(list->count(), 45);
    EXPECT_EQ(list->Get(43), nullptr);

    const OrbJSONObjectPtr dict = tree->Get("dict");
    for (int i = 0; i < 40; ++i) dict->Set("key number " + std::to_string(i), i);
    dict->Set("long key", -2);
    dict->Remove("a");
    EXPECT_EQ(dict->count(), 41);
    EXPECT_EQ(dict->GetInt("long key"), -2);
    EXPECT_EQ(dict->GetInt("key number 39"), 39);
    EXPECT_EQ(dict->Get("a"), nullptr);
    EXPECT_EQ(dict->dict()->begin()->key, "long key");  // order kept through the move

    // A large object read at once gets its index at once; a repeated key keeps its first place.
    std::string json = "{";
    for (int i = 0; i < 100; ++i) json += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    json += R"("k5":"five"})";
    const OrbJSONObjectPtr large = OrbJSON::Deserialize(json);
    EXPECT_EQ(large->count(), 100);
    EXPECT_EQ(large->GetString("k5"), "five");
    EXPECT_EQ((large->dict()->begin() + 5)->key, "k5");
}

TEST(OrbJSONStorage, ValuesSharedAcrossThreadsAreReleasedOnce) {
    const OrbJSONObjectPtr tree = OrbJSON::Deserialize(R"([{"name":"a long enough name","n":[1,2,3]}])");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([tree] {
            for (int i = 0; i < 2000; ++i) {
                OrbJSONObjectPtr record = tree->Get(0);
                OrbJSONObjectPtr copy = record;
                EXPECT_EQ(copy->Get("n")->count(), 3);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(tree.use_count(), 1);
    EXPECT_EQ(tree->Get(0).use_count(), 2);  // the list's and this temporary's
}

}  // namespace
}  // namespace OrbKit::Utils
