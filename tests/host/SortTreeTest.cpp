/*
 * Checks the order that `SortTree` gives to numbered items when some must come before others.
 * Small cases show how little a relation may move, random relations test the rule on a larger
 * scale, and one huge cycle tests the depth it can follow.
 */
#include "kzcore/SortTree.h"

#include <gmock/gmock.h>

#include <numeric>
#include <random>

namespace {

using kz::renderer::SortTree;
using Order = std::vector<unsigned>;
using Relations = std::vector<std::pair<unsigned, unsigned>>; // earlier, later

// The pairs name the earlier item first, while `addRelation` takes the later one first, hence the
// swap.
Order sort(std::size_t numItems, const Relations& relations) {
    SortTree tree(numItems);
    for (const auto& [earlier, later] : relations)
        tree.addRelation(later, earlier);
    return tree.generateIndexVector();
}

TEST(SortTree, MovesOnlyWhatARelationMoves) {
    // Items without a reason to move keep their numerical order. In the first cycle, 1 before 3
    // and 3 before 2 hold, and 2 before 1 is given up.
    const struct {
        const char* name;
        Relations relations;
        Order expected;
    } cases[] = {
        {"no relations", {}, {0, 1, 2, 3, 4}},
        {"one against the order", {{2, 1}}, {0, 2, 1, 3, 4}},
        {"several before one", {{4, 1}, {2, 1}, {3, 1}}, {0, 2, 3, 4, 1}},
        {"repeated, and with itself", {{1, 0}, {1, 0}, {3, 3}}, {1, 0, 2, 3, 4}},
        {"a cycle loses one relation", {{1, 3}, {3, 2}, {2, 1}}, {0, 1, 3, 2, 4}},
        {"a cycle keeps its place among the others",
         {{1, 2}, {2, 3}, {3, 1}, {4, 3}, {2, 0}},
         {4, 1, 2, 3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sort(5, c.relations), c.expected) << c.name;
    EXPECT_EQ(sort(0, {}), Order{});
    // Two items are numbered 0 and 1, so 2 is out of range.
    EXPECT_THROW(sort(2, {{0, 2}}), std::out_of_range);
}

TEST(SortTree, KeepsEveryRelationOutsideCyclesAndEveryItem) {
    // Relations run from group to group in one direction only, so all cycles lie within a group.
    constexpr unsigned numItems = 300;
    // Scatters the groups over the numbers: item 5 is in group 5 but item 1 in group 7, so 5 may
    // have to precede 1.
    const auto groupOf = [](unsigned item) { return item * 7 % 30; };
    // The fixed seed gives the same relations on each run.
    std::mt19937 random(1);
    Relations relations;
    while (relations.size() < 20000)
        if (const unsigned a = random() % numItems, b = random() % numItems; groupOf(a) <= groupOf(b))
            relations.emplace_back(a, b);

    const Order order = sort(numItems, relations);
    ASSERT_EQ(order.size(), numItems);
    ASSERT_EQ(std::set(order.begin(), order.end()).size(), numItems);
    // The inverse of the order: the position at which each item stands.
    Order place(numItems);
    for (unsigned i = 0; i < numItems; ++i)
        place[order[i]] = i;
    for (const auto& [earlier, later] : relations)
        ASSERT_TRUE(groupOf(earlier) == groupOf(later) || place[earlier] < place[later]);
}

TEST(SortTree, FollowsAVeryLongCycleWithoutRecursing) {
    constexpr unsigned numItems = 300000;
    Relations relations;
    for (unsigned i = 0; i < numItems; ++i)
        relations.emplace_back((i + 1) % numItems, i);
    Order expected(numItems);
    // Fills from the back and leaves the first entry 0. Four items would give 0, 3, 2, 1, which
    // breaks only the relation that puts 1 before 0.
    std::iota(expected.rbegin(), expected.rend() - 1, 1);
    EXPECT_TRUE(sort(numItems, relations) == expected);
}

} // namespace
