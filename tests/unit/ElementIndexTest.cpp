// The element store's flat index against an ordered map, through long runs of additions,
// changes and removals, so that clusters wrap round the table's end and removals close gaps
// inside them.

#include "model/ElementIndex.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// Random Set and Erase calls go to the index and to a std::map alike, and the map then says what
// each guid must answer. Guids once added stay in a list even after their removal, so a check also
// asks for those that are gone, which must answer kNone. One generator with a fixed seed draws
// both guids and choices, so a draw more or less alters the whole run after it. The two are
// compared every 500 steps, after the last step, and again after a move and a Clear.
API_Guid GuidOf(std::mt19937_64& random)
{
    API_Guid guid{};
    const UInt64 a = random();
    const UInt64 b = random();
    guid.time_low = static_cast<UInt32>(a);
    guid.time_mid = static_cast<UInt16>(a >> 32);
    guid.time_hi_and_version = static_cast<UInt16>(a >> 48);
    for (int i = 0; i < 8; ++i)
        guid.clock_seq_and_node[i] = static_cast<UInt8>(b >> (8 * i));
    return guid;
}

void ExpectSame(const HostModel::ElementIndex& index, const std::map<API_Guid, std::size_t>& expected,
                const std::vector<API_Guid>& everSeen)
{
    // Sizes come first, as lookups of known guids would not show an entry counted twice.
    ASSERT_EQ(index.Size(), expected.size());
    for (const API_Guid& guid : everSeen) {
        const auto found = expected.find(guid);
        ASSERT_EQ(index.Find(guid), found == expected.end() ? HostModel::ElementIndex::kNone : found->second);
    }
}

TEST(ElementIndexTest, FollowsAMapThroughAdditionsChangesAndRemovals)
{
    std::mt19937_64 random(11);
    for (const std::size_t population : {3u, 40u, 700u}) {
        HostModel::ElementIndex index;
        std::map<API_Guid, std::size_t> expected;
        std::vector<API_Guid> everSeen;
        for (int step = 0; step < 6000; ++step) {
            const auto choice = random() % 10;
            // With population 40, fewer than 20 entries always means an addition. From there on,
            // five choices in ten add, two set and three erase.
            if (choice < 5 || everSeen.empty() || expected.size() < population / 2) {
                const API_Guid guid = GuidOf(random);
                everSeen.push_back(guid);
                index.Set(guid, static_cast<std::size_t>(step));
                expected[guid] = static_cast<std::size_t>(step);
            } else {
                // The reference holds because this branch adds nothing to everSeen.
                const API_Guid& guid = everSeen[random() % everSeen.size()];
                if (choice < 7) {
                    index.Set(guid, static_cast<std::size_t>(step));  // a change, or the guid back again
                    expected[guid] = static_cast<std::size_t>(step);
                } else {
                    index.Erase(guid);  // also of one already gone
                    expected.erase(guid);
                }
            }
            while (expected.size() > population) {
                // A copy, since a reference to the key would dangle once its entry is erased.
                const API_Guid guid = expected.begin()->first;
                index.Erase(guid);
                expected.erase(guid);
            }
            if (step % 500 == 0)
                ExpectSame(index, expected, everSeen);
        }
        ExpectSame(index, expected, everSeen);

        HostModel::ElementIndex moved = std::move(index);
        ExpectSame(moved, expected, everSeen);
        EXPECT_EQ(index.Size(), 0u);  // NOLINT(bugprone-use-after-move): a moved-from index is empty
        EXPECT_EQ(index.Find(everSeen.front()), HostModel::ElementIndex::kNone);
        moved.Clear();
        // The braces make an empty map, so each guid seen must now answer kNone.
        ExpectSame(moved, {}, everSeen);
    }
}

}  // namespace
