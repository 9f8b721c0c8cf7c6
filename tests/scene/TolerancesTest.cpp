/*
 * Pins down the edges of the comparisons and of the segment test: a difference equal to the
 * tolerance counts as unequal, and touching ends do not count as crossing.
 */
#include "scene/Tolerances.h"

#include <gtest/gtest.h>

using namespace kz::openscenegraph;

TEST(Tolerances, NearEqualityIsStrict) {
    EXPECT_TRUE(isNearlyEqualFloat(1.0, 1.000001));
    EXPECT_FALSE(isNearlyEqualFloat(1.0, 1.000002));
    EXPECT_TRUE(isNearlyEqualDouble(0.1 + 0.2, 0.3));
    EXPECT_FALSE(isNearlyEqualWithin(1, 1.5, 0.5));
}

TEST(Tolerances, SegmentsCrossOnlyInTheirInteriors) {
    double s = 0, t = 0;
    // The segments meet at (1, 0), which is 1/4 along the first and 3/4 up the second, from y = -3
    // to 1.
    ASSERT_TRUE(segmentsIntersect(0, 0, 4, 0, 1, -3, 1, 1, s, t));
    EXPECT_DOUBLE_EQ(s, 0.25);
    EXPECT_DOUBLE_EQ(t, 0.75);
    EXPECT_FALSE(segmentsIntersect(0, 0, 1, 0, 1, 0, 1, 1, s, t)) << "they share an end";
    EXPECT_FALSE(segmentsIntersect(0, 0, 2, 0, 1, 0, 3, 0, s, t)) << "they are parallel";
}
