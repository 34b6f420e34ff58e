/*
 * Exercises the memory pool behind JSON trees, first through whole trees and then through raw
 * blocks. Records builds numbered text, Deserialize turns it into a tree, and ExpectRecord
 * recomputes the expected members from the same seed and index, so a node overwritten by another
 * tree shows up as a wrong number. The tree tests vary lifetime and releasing thread; the last one
 * calls Allocate and Release directly.
 */
#include "orbkit/utils/OrbJSONNodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orbkit/utils/OrbJSON.h"

namespace OrbKit::Utils {
namespace {

// Enough records that a tree spans many pool chunks.
std::string Records(int count, int seed) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        // Counts stay below 100000, so trees with different seeds share no id: seed 1, index 2500
        // gives 102500.
        const std::string n = std::to_string(seed * 100000 + i);
        text += R"({"id":)" + n + R"(,"name":"record number )" + n + R"(","tags":["a","b"],"pos":{"x":1.5}})";
    }
    return text + "]";
}

void ExpectRecord(const OrbJSONObjectPtr& record, int seed, int i) {
    // A failed ASSERT leaves this helper but not the calling test, which carries on.
    ASSERT_TRUE(record && record->isDict());
    const std::string n = std::to_string(seed * 100000 + i);
    EXPECT_EQ(record->GetString("name"), "record number " + n);
    EXPECT_EQ(record->GetLong("id"), std::stoll(n));
    EXPECT_EQ(record->Get("tags")->count(), 2);
}

TEST(OrbJSONNodePool, ValuesKeptFromATreeOutliveItWhileLaterTreesReuseItsMemory) {
    OrbJSONObjectPtr kept;
    {
        const OrbJSONObjectPtr tree = OrbJSON::Deserialize(Records(5000, 1));
        kept = tree->Get(2500);
    }
    // Each round builds and drops a tree of the same size, giving the pool reason to hand out the
    // first tree's memory again while one of its records is still held.
    for (int round = 0; round < 4; ++round) {
        const OrbJSONObjectPtr other = OrbJSON::Deserialize(Records(5000, 2 + round));
        ExpectRecord(other->Get(4999), 2 + round, 4999);
    }
    ExpectRecord(kept, 1, 2500);
}

TEST(OrbJSONNodePool, TreesReadOnOneThreadAreReleasedOnAnother) {
    constexpr int kThreads = 4;
    std::vector<OrbJSONObjectPtr> trees(kThreads);
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t)
        readers.emplace_back(
            [&trees, t] { trees[static_cast<std::size_t>(t)] = OrbJSON::Deserialize(Records(3000, t)); });
    // Each reader writes its own slot of a presized vector, so no lock is needed; joining makes
    // the trees visible to the threads started next.
    for (std::thread& reader : readers) reader.join();
    // Each releasing thread also reads, so releases and new chunks interleave across threads.
    std::vector<std::thread> releasers;
    for (int t = 0; t < kThreads; ++t) {
        releasers.emplace_back([&trees, t] {
            // Moving empties the shared slot, so the reset below drops the tree on this thread and
            // not on the one that read it.
            OrbJSONObjectPtr tree = std::move(trees[static_cast<std::size_t>(t)]);
            ExpectRecord(tree->Get(2999), t, 2999);
            tree.reset();
            const OrbJSONObjectPtr fresh = OrbJSON::Deserialize(Records(1000, 10 + t));
            ExpectRecord(fresh->Get(999), 10 + t, 999);
        });
    }
    for (std::thread& releaser : releasers) releaser.join();
}

TEST(OrbJSONNodePool, BlocksHaveTheirAlignmentWhateverTheirSize) {
    const std::pair<std::size_t, std::size_t> requests[] = {
        {24, 8}, {56, 8}, {64, 16}, {OrbJSONNodePool::kMaxBlockBytes + 1, 8}, {64, 64}, {32, 4096}};
    for (const auto& [bytes, alignment] : requests) {
        std::vector<void*> blocks;
        for (int i = 0; i < 3; ++i) blocks.push_back(OrbJSONNodePool::Allocate(bytes, alignment));
        for (void* block : blocks) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << bytes << " " << alignment;
            std::memset(block, 0xAB, bytes);
        }
        // Release is given the same size and alignment as the matching Allocate.
        for (void* block : blocks) OrbJSONNodePool::Release(block, bytes, alignment);
    }
}

}  // namespace
}  // namespace OrbKit::Utils
